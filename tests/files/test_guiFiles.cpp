// The file and directory commands as the user drives them: the menu items
// and file buttons of the main window, the move/rename dialog, the delete
// confirmation and the new-directory window, on real temporary folders.
#include "files/frmDelete.h"
#include "files/frmMoveRename.h"
#include "files/frmDirNew.h"
#include "player/guiPlayerPanel.h"
#include "player/playerDevice.h"
#include "settings/appSettings.h"
#include "shell/frmMain.h"
#include "widgets/guiBrowser.h"
#include "shell/guiStartProgram.h"
#include "support/guiTestSupport.h"
#include "support/testSupport.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// One quarter note of middle C: a file the summary and the player accept.
std::string song(uint32_t quarters = 1)
{
    // Made of a header and one track; quarters changes only the delay before the note ends, so
    // song(2) and song(40) differ in bytes and length from song().
    return smfHeader(0, 1, 0x01, 0xE0)
        + smfTrack(vlq(0) + "\x90\x3C\x64" + vlq(quarters * 480) + "\x80\x3C\x40" + endOfTrack());
}

class GuiFiles : public ::testing::Test {
protected:
    // TempHome is declared first, so it is destroyed last, after the members that use its folder.
    TempHome home;
    QString songs;   // the main window's folder
    FrmMain* w = nullptr;

    // The old XDG_DATA_HOME, put back in TearDown.
    QByteArray m_dataHome;

    void SetUp() override
    {
        // Set before the program starts and unset again in TearDown.
        qputenv("CORVATUNE_AUDIO_DRIVER", "none");
        // The desktop's trash, in the test's own folder.
        m_dataHome = qgetenv("XDG_DATA_HOME");
        // Deletes made through the window go to a trash inside the test's folder, where the tests
        // can find them.
        qputenv("XDG_DATA_HOME", home.file(QStringLiteral("data")).toLocal8Bit());
        songs = home.file(QStringLiteral("songs"));
        ASSERT_TRUE(QDir().mkpath(songs));
        // The three songs sort as Blues.KAR, Song.mid, Zed.mid; the row positions in the tests
        // rely on that order.
        for (const char* name : {"Blues.KAR", "Song.mid", "Zed.mid"})
            ASSERT_TRUE(writeFile(in(name), song()));
        testProgramStart();
        w = forms().main;
        ASSERT_NE(w, nullptr);
        child<QCheckBox>(w, "chkMoreInfo")->setChecked(false);
        child<QCheckBox>(w, "chkAutoPlay")->setChecked(false);
        // Setting the folder fills the main file list with the three songs.
        ASSERT_TRUE(child<DirListBox>(w, "Dir1")->setPath(songs));
    }
    void TearDown() override
    {
        testProgramStop();
        qunsetenv("CORVATUNE_AUDIO_DRIVER");
        qputenv("XDG_DATA_HOME", m_dataHome);
    }

    QString in(const char* name) const { return songs + '/' + QString::fromUtf8(name); }
    FileListBox* files() const { return child<FileListBox>(w, "File1"); }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < files()->count(); ++i)
            out << files()->item(i)->text();
        return out;
    }
    void select(const char* name)
    {
        // A failed ASSERT inside a helper returns only from the helper, so the test goes on after
        // a missing name.
        const int row = int(names().indexOf(QString::fromUtf8(name)));
        ASSERT_GE(row, 0) << name;
        files()->setListIndex(row);
    }
    QString selected() const { return files()->fileName(); }
    QString info() const { return QString::fromStdString(w->infoBytes()); }
    void click(const char* button) const { child<QPushButton>(w, button)->click(); }
    QAction* action(const char* name) const { return child<QAction>(w, name); }
    void deleteWarning(int on)
    {
        // 1 makes a delete ask first; 0 deletes at once without showing the window.
        testProgram().settings().change([on](SettingsStore& s) { s.preferences.deleteAlert = on; });
    }
};

// The move/rename dialog and its controls.
struct Dialog {
    // Members are initialised in declaration order, so d is set before each child lookup uses it.
    // A Dialog must be made after SetUp has started the program.
    MoveRenameDialog* d = forms().moveRenameDialog;
    QLineEdit* txtFile = child<QLineEdit>(d, "txtFile");
    QCheckBox* chkExt = child<QCheckBox>(d, "chkExt");
    QCheckBox* chkFilter = child<QCheckBox>(d, "chkFilter");
    QLabel* lblInfo = child<QLabel>(d, "lblInfo");
    QPushButton* cmdOk = child<QPushButton>(d, "cmdOk");
    DirListBox* Dir1 = child<DirListBox>(d, "Dir1");
    FileListBox* File1 = child<FileListBox>(d, "File1");
    // What is shown in the information label, "" when it is hidden.
    QString refusal() const { return lblInfo->isVisible() ? lblInfo->text() : QString(); }
};

// The exact refusal text, checked whole, line break included.
const QString kRenameRefusal = QStringLiteral("You can't name the file like this...\nA file with the same name already exists!");
const QString kMoveRefusal = QStringLiteral("You can't move the file to the selected directory...\nA file with the same name already exists!");

} // namespace

TEST_F(GuiFiles, CopySelectsTheCopyAndAsksBeforeAnExistingFileIsReplaced)
{
    select("Song.mid");
    // The copy button; the menu item does the same.
    click("cmdFile_3");
    EXPECT_EQ(names(), QStringList({"Blues.KAR", "Song-Copy.mid", "Song.mid", "Zed.mid"}));
    EXPECT_EQ(readFile(in("Song-Copy.mid")), song());
    // The copy sorts before its original, and it is the copy that is selected.
    EXPECT_EQ(selected(), QStringLiteral("Song-Copy.mid"));
    EXPECT_TRUE(w->selection().selectedPath().endsWith(QStringLiteral("/Song-Copy.mid")));
    EXPECT_EQ(child<QLabel>(w, "lblFileCount")->text(), QStringLiteral("4 files in directory"));

    // A copy name that is taken (by another song) is asked about.
    ASSERT_TRUE(writeFile(in("Song.mid"), song(2)));
    const struct {
        const char* answer;
        QStringList names;
        std::string copy;           // Song-Copy.mid afterwards
        const char* selected;
    } rows[] = {
        {"cmdCancel", {"Blues.KAR", "Song-Copy.mid", "Song.mid", "Zed.mid"}, song(), "Song.mid"},
        {"cmdKeepBoth", {"Blues.KAR", "Song-Copy (2).mid", "Song-Copy.mid", "Song.mid", "Zed.mid"}, song(),
         "Song-Copy (2).mid"},
        {"cmdReplace", {"Blues.KAR", "Song-Copy (2).mid", "Song-Copy.mid", "Song.mid", "Zed.mid"}, song(2),
         "Song-Copy.mid"},
    };
    // Cancel keeps Song.mid selected; KeepBoth selects the new (2); Replace selects the copy it
    // wrote over.
    for (const auto& row : rows) {
        select("Song.mid");
        QString asked;
        // Arranges for the next "msgReplace" box to be answered with the named button, and stores
        // its text in asked.
        answerModal("msgReplace", row.answer, &asked);
        action("menFileCopy")->trigger();
        EXPECT_TRUE(asked.contains(in("Song-Copy.mid"))) << row.answer << asked.toStdString();
        EXPECT_EQ(names(), row.names) << row.answer;
        EXPECT_EQ(readFile(in("Song-Copy.mid")), row.copy) << row.answer;
        EXPECT_EQ(selected(), QString::fromUtf8(row.selected)) << row.answer;
    }
    // The KeepBoth copy was made from the rewritten source.
    EXPECT_EQ(readFile(in("Song-Copy (2).mid")), song(2));

    // A copy that cannot be written is reported; the selection stays.
    ASSERT_TRUE(QDir(songs).mkdir(QStringLiteral("Blues-Copy.KAR")));
    select("Blues.KAR");
    answerModal("msgReplace", "cmdReplace");
    click("cmdFile_3");
    // The selection stays on the source, and the info text names the copy that failed.
    EXPECT_EQ(selected(), QStringLiteral("Blues.KAR"));
    EXPECT_TRUE(info().contains(QStringLiteral("Blues-Copy.KAR"))) << info().toStdString();
    EXPECT_TRUE(QFileInfo(in("Blues-Copy.KAR")).isDir());
}

TEST_F(GuiFiles, DeleteWithAndWithoutConfirmation)
{
    FrmDelete* del = forms().del;
    const QString trash = home.file(QStringLiteral("data/Trash"));
    deleteWarning(1);
    select("Zed.mid");
    click("cmdFile_2");
    ASSERT_TRUE(del->isVisible());
    EXPECT_EQ(del->windowTitle(), QStringLiteral("Think before you answer!!!"));
    EXPECT_EQ(child<QLabel>(del, "Label1")->text(), in("Zed.mid"));
    EXPECT_EQ(child<QPushButton>(del, "cmdOk")->text(), QStringLiteral("&Delete!"));

    // Cancelling closes the window and deletes nothing.
    child<QPushButton>(del, "cmdCancel")->click();   // "&Forget it..."
    EXPECT_FALSE(del->isVisible());
    EXPECT_TRUE(QFileInfo::exists(in("Zed.mid")));

    action("menFileDelete")->trigger();
    ASSERT_TRUE(del->isVisible());
    EXPECT_EQ(child<QLabel>(del, "lblTrash")->text(), QStringLiteral("It will be moved to the trash."));
    child<QPushButton>(del, "cmdOk")->click();
    EXPECT_FALSE(del->isVisible());
    EXPECT_FALSE(QFileInfo::exists(in("Zed.mid")));
    EXPECT_EQ(readFile(trash + QStringLiteral("/files/Zed.mid")), song());   // it can be brought back
    EXPECT_TRUE(info().contains(QStringLiteral("moved to the trash"))) << info().toStdString();
    // Zed.mid was the last of three rows; with two left, the new last row, Song.mid, is selected.
    EXPECT_EQ(selected(), QStringLiteral("Song.mid"));   // the new last row

    // After a confirmed delete the safe answer is still the default: Return
    // forgets it.
    action("menFileDelete")->trigger();
    ASSERT_TRUE(del->isVisible());
    // Cancel stays the default button even after a confirmed delete.
    EXPECT_TRUE(child<QPushButton>(del, "cmdCancel")->isDefault());
    EXPECT_FALSE(child<QPushButton>(del, "cmdOk")->isDefault());
    // Return goes to the focused widget, or to the window itself when none has focus.
    QTest::keyClick(del->focusWidget() ? del->focusWidget() : del, Qt::Key_Return);
    EXPECT_FALSE(del->isVisible());
    EXPECT_TRUE(QFileInfo::exists(in("Song.mid")));

    // Without the warning: at once, nothing shown; a read-only file too.
    deleteWarning(0);
    // Read-only for the owner; it is deleted all the same.
    ASSERT_TRUE(QFile::setPermissions(in("Blues.KAR"), QFileDevice::ReadOwner));
    select("Blues.KAR");
    click("cmdFile_2");
    EXPECT_FALSE(del->isVisible());
    EXPECT_FALSE(QFileInfo::exists(in("Blues.KAR")));
    // Blues.KAR was row 0, so Song.mid, now at row 0, is selected.
    EXPECT_EQ(selected(), QStringLiteral("Song.mid"));   // position 0 again

    // The only file: an empty list, the file commands off, the folder can go.
    click("cmdFile_2");
    // Deleting the last file empties the list; the file commands turn off and folder delete turns
    // on.
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(w->selection().selectedPath().isEmpty());
    for (const char* b : {"cmdFile_0", "cmdFile_1", "cmdFile_2", "cmdFile_3"})
        EXPECT_FALSE(child<QPushButton>(w, b)->isEnabled()) << b;
    EXPECT_FALSE(action("menConvertRepair")->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvatune 2.0"));
    EXPECT_TRUE(action("menDirDelete")->isEnabled());

    action("menDirDelete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(songs));
    // After the folder is deleted, the list shows its parent.
    EXPECT_EQ(child<DirListBox>(w, "Dir1")->path(), home.path());
}

TEST_F(GuiFiles, DirectoryThatCannotBeDeletedSaysSoAndTheListGoesToTheParent)
{
    const QString empty = home.file(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(child<DirListBox>(w, "Dir1")->setPath(empty));
    ASSERT_TRUE(action("menDirDelete")->isEnabled());
    // A file the list does not show arrives after the folder was opened.
    ASSERT_TRUE(writeFile(empty + QStringLiteral("/notes.txt"), "x"));
    action("menDirDelete")->trigger();
    EXPECT_TRUE(QFileInfo::exists(empty + QStringLiteral("/notes.txt")));
    // The info text carries the line break as "\r\n", where dirDel's message has "\n".
    EXPECT_TRUE(info().startsWith(
        QStringLiteral("The directory could not be deleted. There might still be files in it...\r\n")))
        << info().toStdString();
    EXPECT_EQ(child<DirListBox>(w, "Dir1")->path(), home.path());
}

TEST_F(GuiFiles, RenameSwitchesTheExtensionAndRefusesTakenNames)
{
    Dialog dlg;
    select("Song.mid");
    click("cmdFile_1");
    ASSERT_TRUE(dlg.d->isVisible());
    EXPECT_EQ(dlg.d->windowTitle(), QStringLiteral("Rename MIDI File : Song.mid"));
    EXPECT_EQ(dlg.txtFile->text(), QStringLiteral("Song.mid"));
    // Only the base name is selected, so typing replaces the name and keeps the extension.
    EXPECT_EQ(dlg.txtFile->selectedText(), QStringLiteral("Song"));
    EXPECT_EQ(dlg.d->focusWidget(), dlg.txtFile);
    EXPECT_FALSE(dlg.txtFile->isReadOnly());
    EXPECT_TRUE(child<QWidget>(dlg.d, "Dir1")->isHidden());
    EXPECT_TRUE(child<QWidget>(dlg.d, "Drive1")->isHidden());
    EXPECT_EQ(dlg.chkExt->text(), QStringLiteral("Change to *.KAR file"));
    EXPECT_EQ(dlg.refusal(), QString());
    EXPECT_TRUE(dlg.cmdOk->isEnabled());

    // Forbidden characters become "_" as they are typed.
    dlg.txtFile->selectAll();
    // Typing over the selection, "?" becomes "_" at once, and the caret stays at the end, 5.
    QTest::keyClicks(dlg.txtFile, "Tu?ne");
    EXPECT_EQ(dlg.txtFile->text(), QStringLiteral("Tu_ne"));
    EXPECT_EQ(dlg.txtFile->cursorPosition(), 5);

    dlg.txtFile->setText(QStringLiteral("Tune"));
    // The switch turns .mid into .kar; the new file gets the lower-case extension.
    dlg.chkExt->setChecked(true);
    QTest::keyClick(dlg.txtFile, Qt::Key_Return);
    EXPECT_FALSE(dlg.d->isVisible());
    EXPECT_EQ(names(), QStringList({"Blues.KAR", "Tune.kar", "Zed.mid"}));
    // Tune.kar takes row 1, where Song.mid was.
    EXPECT_EQ(selected(), QStringLiteral("Tune.kar"));   // position 1 again

    // A typed extension gives way to the file's own.
    select("Zed.mid");
    action("menFileRename")->trigger();
    dlg.chkExt->setChecked(false);
    // The typed ".MID" gives way to the file's own extension, so the result is Tune.mid.
    dlg.txtFile->setText(QStringLiteral("Tune.MID"));
    dlg.cmdOk->click();
    EXPECT_EQ(names(), QStringList({"Blues.KAR", "Tune.kar", "Tune.mid"}));

    // Taken names, with and without the switch, in any case.
    select("Blues.KAR");
    action("menFileRename")->trigger();
    EXPECT_EQ(dlg.chkExt->text(), QStringLiteral("Change to *.MID file"));
    // Blues.KAR's switch goes to .mid. "tune" without the switch gives Tune.kar and with it
    // Tune.mid, both taken whatever the case.
    const struct { const char* typed; bool switchExt; bool refused; } cases[] = {
        {"tune", false, true},    // Tune.kar
        {"tune", true, true},     // Tune.mid
        {"Blues", false, false},  // its own name: nothing to do, OK closes
        {"Blues", true, false},   // Blues.mid
        {"", false, false},
    };
    for (const auto& c : cases) {
        dlg.chkExt->setChecked(c.switchExt);
        dlg.txtFile->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(dlg.refusal(), c.refused ? kRenameRefusal : QString()) << c.typed << c.switchExt;
        // OK is on only when the name is not refused and not empty: "" is not refused but still
        // leaves OK off.
        EXPECT_EQ(dlg.cmdOk->isEnabled(), !c.refused && *c.typed) << c.typed << c.switchExt;
    }
    dlg.txtFile->setText(QStringLiteral("tune"));
    // With OK off, Return does not close the window.
    QTest::keyClick(dlg.txtFile, Qt::Key_Return);   // OK is off: nothing happens
    EXPECT_TRUE(dlg.d->isVisible());
    QTest::keyClick(dlg.d, Qt::Key_Escape);
    EXPECT_FALSE(dlg.d->isVisible());
    EXPECT_EQ(names(), QStringList({"Blues.KAR", "Tune.kar", "Tune.mid"}));

    // The filter shows the files that start like the name to be written.
    action("menFileRename")->trigger();
    dlg.chkExt->setChecked(true);
    dlg.chkFilter->setChecked(true);
    dlg.txtFile->setText(QStringLiteral("Tu"));
    // The pattern is the typed text, "*", and the extension the file will get; the switch gives
    // .mid for Blues.KAR.
    EXPECT_EQ(dlg.File1->pattern(), QStringLiteral("Tu*.mid"));
    EXPECT_EQ(dlg.File1->count(), 1);
    // The filter box is saved to the settings as soon as it changes.
    EXPECT_EQ(testProgram().settings().values().main.dialogUseFileFilter, 1);
    dlg.chkFilter->setChecked(false);
    EXPECT_EQ(dlg.File1->pattern(), QStringLiteral("*.mid;*.midi;*.kar"));
    EXPECT_EQ(testProgram().settings().values().main.dialogUseFileFilter, 0);
    dlg.d->reject();
}

TEST_F(GuiFiles, RenameNeverHidesTheFileAndThePlayerFollowsRenamesAndMoves)
{
    Dialog dlg;
    select("Song.mid");
    click("cmdFile_1");
    ASSERT_TRUE(dlg.d->isVisible());
    const QString hidden = QStringLiteral("You can't name the file like this...\nA name that begins with \".\" would hide the file!");
    // Any name beginning with "." is refused, including one that leads out of the folder.
    for (const char* typed : {"../escaped", ".hidden", ".."}) {
        dlg.txtFile->setText(QString::fromUtf8(typed));
        EXPECT_EQ(dlg.refusal(), hidden) << typed;
        EXPECT_FALSE(dlg.cmdOk->isEnabled()) << typed;
    }
    // Clicking a disabled OK does nothing.
    dlg.cmdOk->click();
    EXPECT_TRUE(dlg.d->isVisible());
    EXPECT_EQ(names(), QStringList({"Blues.KAR", "Song.mid", "Zed.mid"}));

    // A new name that sorts elsewhere: the renamed file stays selected, and
    // it is what the player plays.
    dlg.txtFile->setText(QStringLiteral("Aaa"));
    dlg.cmdOk->click();
    EXPECT_EQ(names(), QStringList({"Aaa.mid", "Blues.KAR", "Zed.mid"}));
    EXPECT_EQ(selected(), QStringLiteral("Aaa.mid"));
    EXPECT_EQ(w->selection().selectedPath(), in("Aaa.mid"));
    // Play stays enabled for the file under its new name.
    EXPECT_TRUE(child<QPushButton>(w, "cmdPlay")->isEnabled());

    // The first file moved away: nothing is selected, and Play has nothing
    // to play any more.
    const QString target = home.file(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    // The move button, with the move dialog's folder set to the target.
    click("cmdFile_0");
    ASSERT_TRUE(dlg.Dir1->setPath(target));
    dlg.cmdOk->click();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Aaa.mid")));
    // Aaa.mid was row 0, and a move selects the row before it, so nothing is selected.
    EXPECT_EQ(selected(), QString());
    EXPECT_FALSE(child<QPushButton>(w, "cmdPlay")->isEnabled());
    // Playing with nothing selected must not report that something could not be made.
    w->playerPanel().playFile();
    EXPECT_FALSE(info().contains(QStringLiteral("could not be made"))) << info().toStdString();
}

TEST_F(GuiFiles, MoveKeepsItsTargetAndRefusesTakenNames)
{
    Dialog dlg;
    const QString taken = home.file(QStringLiteral("taken"));
    const QString target = home.file(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(taken));
    ASSERT_TRUE(QDir().mkpath(target));
    // song.MID differs from Song.mid only in case, and it still counts as taken.
    ASSERT_TRUE(writeFile(taken + QStringLiteral("/song.MID"), "other"));

    select("Song.mid");
    click("cmdFile_0");
    ASSERT_TRUE(dlg.d->isVisible());
    EXPECT_EQ(dlg.d->windowTitle(), QStringLiteral("Move MIDI File : Song.mid"));
    // A move keeps the name fixed; only the folder and the extension switch can change.
    EXPECT_TRUE(dlg.txtFile->isReadOnly());
    EXPECT_FALSE(dlg.Dir1->isHidden());

    ASSERT_TRUE(dlg.Dir1->setPath(taken));
    EXPECT_EQ(dlg.refusal(), kMoveRefusal);
    EXPECT_FALSE(dlg.cmdOk->isEnabled());

    // OK checks again: a file that appeared meanwhile keeps the window open.
    ASSERT_TRUE(dlg.Dir1->setPath(target));
    EXPECT_EQ(dlg.refusal(), QString());
    // Written after the check, so OK checks the target again before moving.
    ASSERT_TRUE(writeFile(target + QStringLiteral("/Song.mid"), "late"));
    dlg.cmdOk->click();
    EXPECT_TRUE(dlg.d->isVisible());
    EXPECT_EQ(dlg.refusal(), kMoveRefusal);
    EXPECT_EQ(readFile(in("Song.mid")), song());
    ASSERT_TRUE(QFile::remove(target + QStringLiteral("/Song.mid")));

    // The switch moves the file as Song.kar, so the late Song.mid would not matter.
    dlg.chkExt->setChecked(true);   // moved as Song.kar
    ASSERT_TRUE(dlg.cmdOk->isEnabled());
    dlg.cmdOk->click();
    EXPECT_FALSE(dlg.d->isVisible());
    EXPECT_EQ(readFile(target + QStringLiteral("/Song.kar")), song());
    EXPECT_FALSE(QFileInfo::exists(in("Song.mid")));
    // Song.mid was row 1, and the move selects row 0, Blues.KAR.
    EXPECT_EQ(selected(), QStringLiteral("Blues.KAR"));   // position 1 - 1

    // The next move goes to the same target.
    dlg.chkExt->setChecked(false);
    select("Zed.mid");
    action("menFileMove")->trigger();
    // The dialog keeps the last target for the next move.
    EXPECT_EQ(dlg.Dir1->path(), target);
    dlg.cmdOk->click();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Zed.mid")));
    // Zed.mid was row 1 of two, so row 0, Blues.KAR, is selected.
    EXPECT_EQ(selected(), QStringLiteral("Blues.KAR"));

    // The first row moved: nothing selected; the folder is empty and can go.
    select("Blues.KAR");
    action("menFileMove")->trigger();
    dlg.cmdOk->click();
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(selected(), QString());
    EXPECT_TRUE(child<QLabel>(w, "lblFile")->text().isEmpty());
    EXPECT_TRUE(action("menDirDelete")->isEnabled());
    // 3 = Song.kar, Zed.mid and Blues.KAR.
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 3);
}

TEST_F(GuiFiles, RefusedMoveKeepsTheFileAndSaysWhy)
{
    Dialog dlg;
    const QString gone = home.file(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(gone));
    select("Song.mid");
    action("menFileMove")->trigger();
    ASSERT_TRUE(dlg.Dir1->setPath(gone));
    // The folder is removed after it was chosen, so only the move itself can find it gone.
    ASSERT_TRUE(QDir(gone).removeRecursively());   // the target vanishes before OK
    dlg.cmdOk->click();
    EXPECT_FALSE(dlg.d->isVisible());
    EXPECT_EQ(readFile(in("Song.mid")), song());
    EXPECT_EQ(selected(), QStringLiteral("Song.mid"));
    // The move fails, closes the window, keeps the file and its selection, and says why in the
    // info text.
    EXPECT_TRUE(info().contains(QStringLiteral("Cannot move ")));
    EXPECT_TRUE(info().contains(QStringLiteral("the file stays where it was")));
}

TEST_F(GuiFiles, PlayingFileIsStoppedBeforeItIsDeleted)
{
    player::SequencerDevice& dev = player::device();
    deleteWarning(0);
    ASSERT_TRUE(writeFile(in("Long.mid"), song(40)));
    files()->refresh();
    select("Long.mid");
    click("cmdPlay");
    // Waits up to 20 seconds for playback to start, and prints the device's error if it does not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dev.isPlaying(); }, 20000)) << dev.errorMessage().toStdString();
    // With the warning off, the delete runs at once; the player has to stop first.
    action("menFileDelete")->trigger();
    EXPECT_FALSE(QFileInfo::exists(in("Long.mid")));
    EXPECT_FALSE(dev.isPlaying());
    // Long.mid was row 1 of four, and Song.mid moves up into that row.
    EXPECT_EQ(selected(), QStringLiteral("Song.mid"));
}

TEST_F(GuiFiles, NewDirectoryCleansTheNameAndRefusesExistingOnes)
{
    FrmDirNew* dn = forms().dirNew;
    auto* Text1 = child<QLineEdit>(dn, "Text1");
    auto* cmdOk = child<QPushButton>(dn, "cmdOk");
    auto* lblExist = child<QLabel>(dn, "lblExist");
    ASSERT_TRUE(QDir(songs).mkdir(QStringLiteral("Existing")));
    child<DirListBox>(w, "Dir1")->refresh();

    action("menDirNew")->trigger();
    ASSERT_TRUE(dn->isVisible());
    EXPECT_EQ(dn->windowTitle(), QStringLiteral("Create New Directory"));
    // OK is off while the name is empty.
    EXPECT_FALSE(cmdOk->isEnabled());

    QTest::keyClicks(Text1, "a??");
    EXPECT_EQ(Text1->text(), QStringLiteral("a_"));
    EXPECT_EQ(Text1->cursorPosition(), 2);
    EXPECT_TRUE(cmdOk->isEnabled());

    const struct { const char* typed; bool exists; bool create; } cases[] = {
        {"   ", false, false},
        {"existing", true, false},
        {" Existing ", true, false},
        {"..", true, false},
        {"New one", false, true},
    };
    for (const auto& c : cases) {
        Text1->setText(QString::fromUtf8(c.typed));
        // The existence label and OK follow the same rules as dirCheck: trimmed, case ignored,
        // ".." existing.
        EXPECT_EQ(lblExist->isVisible(), c.exists) << c.typed;
        EXPECT_EQ(cmdOk->isEnabled(), c.create) << c.typed;
    }
    cmdOk->click();
    EXPECT_FALSE(dn->isVisible());
    EXPECT_TRUE(QFileInfo(songs + QStringLiteral("/New one")).isDir());
    // 2 = Existing and New one.
    EXPECT_EQ(child<QLabel>(w, "lblDirCount")->text(), QStringLiteral("2 sub-directories"));

    // The name is kept; the next time it exists.
    action("menDirNew")->trigger();
    // The last name is kept, and it now exists, so the label shows.
    EXPECT_EQ(Text1->text(), QStringLiteral("New one"));
    EXPECT_TRUE(lblExist->isVisible());
    QTest::keyClick(dn, Qt::Key_Escape);
    EXPECT_FALSE(dn->isVisible());
}
