// Windows open on the screen: the fitting rule, and the whole program's
// windows on the test platform's small screen (800 x 600 pixels offscreen),
// also when the settings file remembers them off it.
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "shell/guiScreenFit.h"
#include "shell/guiStartProgram.h"
#include "shell/guiTwips.h"
#include "support/testSupport.h"
#include "viewer/frmTxtView.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>

using testsupport::TempHome;
using testsupport::writeFile;

TEST(ScreenFit, FramesAreShrunkThenMovedInside)
{
    const QRect area(0, 0, 1280, 1000);   // a 1280-wide screen, a task bar below
    const struct {
        const char* label;
        QRect frame;
        QSize minimum;
        QRect fitted;
    } rows[] = {
        {"inside stays", QRect(100, 100, 400, 300), {}, QRect(100, 100, 400, 300)},
        {"past the right edge moves left", QRect(641, 0, 692, 500), {}, QRect(588, 0, 692, 500)},
        {"past the bottom moves up", QRect(10, 900, 300, 200), {}, QRect(10, 800, 300, 200)},
        {"off to the left and above", QRect(-500, -40, 300, 200), {}, QRect(0, 0, 300, 200)},
        {"on a screen no longer there", QRect(3000, 2000, 300, 200), {}, QRect(980, 800, 300, 200)},
        {"wider than the screen shrinks", QRect(200, 10, 1500, 300), {}, QRect(0, 10, 1280, 300)},
        {"taller than the screen shrinks", QRect(10, 50, 300, 1200), {}, QRect(10, 0, 300, 1000)},
        {"not below its minimum", QRect(200, 10, 1500, 300), QSize(1400, 100), QRect(0, 10, 1400, 300)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(fittedFrame(row.frame, area, row.minimum), row.fitted) << row.label;
    // An area that does not start at 0 (a second screen, a panel on top).
    EXPECT_EQ(fittedFrame(QRect(0, 0, 300, 200), QRect(1280, 30, 800, 570)), QRect(1280, 30, 300, 200));
}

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
