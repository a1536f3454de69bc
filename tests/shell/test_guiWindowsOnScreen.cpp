// Windows open on the screen: the whole program's windows on the test
// platform's small screen, also when the settings file remembers them off
// it or larger than it.
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "shell/guiStartProgram.h"
#include "support/testSupport.h"
#include "viewer/frmTxtView.h"
#include "widgets/guiTwips.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>

using testsupport::TempHome;
using testsupport::writeFile;

namespace {

class ScreenFitProgram : public ::testing::Test {
protected:
    void TearDown() override { testProgramStop(); }
    TempHome home;
};

void expectInside(const QWidget* w, const char* name)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(w->frameGeometry())) << name << ": " << w->frameGeometry().x() << ","
                                                   << w->frameGeometry().y() << " " << w->frameGeometry().width()
                                                   << "x" << w->frameGeometry().height() << " in " << area.width()
                                                   << "x" << area.height();
}

} // namespace

TEST_F(ScreenFitProgram, WindowsRememberedOffTheScreenOpenOnIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(area.width(), 1200) << "the test needs a screen smaller than the windows below";
    // The viewer half off the right edge, the main window larger than the
    // screen and off its top left.
    const auto tw = [](int px) { return std::to_string(int(twips::fromPixelsX(px))); };
    const auto th = [](int px) { return std::to_string(int(twips::fromPixelsY(px))); };
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")),
                          "[Main]\r\nViewerPositionX = " + tw(area.width() - 200) + "\r\nViewerPositionY = " + th(40)
                              + "\r\nViewerSizeX = " + tw(500) + "\r\nViewerSizeY = " + th(300)
                              + "\r\nWindowPositionX = " + tw(-300) + "\r\nWindowPositionY = " + th(-100)
                              + "\r\nWindowSizeX = " + tw(area.width() + 200) + "\r\nWindowSizeY = " + th(400)
                              + "\r\n"));
    testProgramStart();
    QApplication::processEvents();
    expectInside(forms().main, "main window");

    FrmTxtView* viewer = forms().txtView;
    viewer->show();
    QApplication::processEvents();
    expectInside(viewer, "viewer");
    EXPECT_EQ(viewer->width(), std::max(500, viewer->minimumWidth())) << "a window that fits keeps its size";

    // A dialog moved off the screen by its owner opens on it too.
    forms().preferences->move(area.right() + 100, area.bottom() + 100);
    forms().preferences->show();
    QApplication::processEvents();
    expectInside(forms().preferences, "preferences");
    forms().preferences->hide();

    // A window moved off the screen while hidden comes back on it when it
    // shows again.
    viewer->move(-400, 10);
    viewer->hide();
    viewer->show();
    QApplication::processEvents();
    expectInside(viewer, "viewer shown again");
}
