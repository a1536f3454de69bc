// The main window's view commands open the right document in the viewer.
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"
#include "viewer/frmTxtView.h"

#include <QAction>
#include <QFile>

#include <gtest/gtest.h>

using testsupport::child;
using testsupport::TempHome;

namespace {

// Members are constructed in declaration order, so CORVATUNE_HOME already points at the temporary
// folder when the settings and both windows are made.
struct MainViewFixture : ::testing::Test {
    TempHome home;
    AppSettings settings;
    FrmMain main{settings};
    FrmTxtView viewer{settings, &main};
    MainViewFixture()
    {
        // Only the viewer is registered; every other window entry keeps its default.
        FrmMain::Windows windows;
        windows.viewer = &viewer;
        main.setWindows(windows);
    }
    QAction* action(const char* name) { return child<QAction>(&main, name); }
};

} // namespace

TEST_F(MainViewFixture, MenuCommandsOpenTheirDocuments)
{
    // The documents are written into the temporary home, where the commands look for them.
    testsupport::writeFile(home.file("CVT help.rtf"), "{\\rtf1 Help}");
    testsupport::writeFile(home.file("CVT version.rtf"), "{\\rtf1 Notes}");
    testsupport::writeFile(home.file("CVT Copyright.txt"), "KEY");
    testsupport::writeFile(home.file("index.lst"), "a.mid");
    const struct { const char* action; const char* kind; const char* caption; } cases[] = {
        {"menAboutHelp", "help", "How to use Corvatune"},
        {"menAboutDevelopment", "viewer", "About Program Development"},
        {"menCopyrightSignatures", "copyright", "Copyright Signature Keys"},
        {"menErrorView", "error", "Error Log"},
        {"menMainIndexView", "index", nullptr},
    };
    for (const auto& c : cases) {
        // Hiding the viewer first means the visibility check proves that this command showed it.
        viewer.hide();
        action(c.action)->trigger();
        EXPECT_TRUE(viewer.isVisible()) << c.kind;
        EXPECT_EQ(viewer.viewKind(), c.kind);
        // The index caption includes a path, so it is checked after the loop; this relies on the
        // index case being the last one.
        if (c.caption) {
            EXPECT_EQ(viewer.windowTitle(), c.caption);
        }
    }
    EXPECT_EQ(viewer.windowTitle(), "Main index: " + home.file("index.lst"));
}

TEST_F(MainViewFixture, ToolDocumentsOpenAsKvViews)
{
    testsupport::writeFile(home.file("ZARUVOZ.DOC"), "Repairs MIDI files.\r\n");
    action("menAboutKVP_3")->trigger();
    EXPECT_EQ(viewer.viewKind(), "KV");
    EXPECT_EQ(viewer.windowTitle(), "About Kesto Varns' MIDI Tools: ZARUVOZ.DOC");
    EXPECT_EQ(viewer.documentPath(), home.file("ZARUVOZ.DOC"));
    action("menAboutKVP_1")->trigger(); // not supplied: an empty page, no failure
    EXPECT_EQ(viewer.windowTitle(), "About Kesto Varns' MIDI Tools: DORU0ZI1.DOC");
    EXPECT_TRUE(viewer.isVisible());
}

TEST_F(MainViewFixture, DeleteErrorLogDeletesSilentlyAndShowsTheLog)
{
    const QString log = home.file("CVT Errors.txt");
    testsupport::writeFile(log, "01/01/26 Can't read MIDI: /a.mid\r\n");
    action("menErrorView")->trigger();
    EXPECT_FALSE(viewer.documentPath().isEmpty());
    // Hidden so that the later visibility check shows that clearing the log opens the viewer
    // again.
    viewer.hide();

    action("menErrorClear")->trigger();
    // The log is gone without the test answering any dialog.
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.viewKind(), "error");
    EXPECT_EQ(viewer.windowTitle(), "Error Log");

    // Again, with no log left: no question, no failure, the viewer shows it.
    viewer.hide();
    action("menErrorClear")->trigger();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.viewKind(), "error");
}
