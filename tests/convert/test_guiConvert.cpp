// The conversion commands run from the main window's menus and pop-up menu
// on files in a folder of the browser, with our own tools installed in the
// program folder as on a fresh machine: the new file appears beside the
// source and in the list, the pane tells what happened, and the window is
// busy while a tool runs.
#include "support/guiSongsProgram.h"

#include "common/fsPath.h"
#include "convert/frmToolSettings.h"
#include "settings/appSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testsupport;

namespace {

const char* const kTools[] = {"doru0zi1", "dero1ze0", "zaruvoz", "dedurara"};

// Three tracks: tempo (ending three beats after the notes); "Bass" with a
// note; a note on another channel.
const std::string kConductor = smfTrack(meta(0, 0x51, "\x07\xA1\x20") + endOfTrack(384));
const std::string kBass = smfTrack(meta(0, 0x03, "Bass") + std::string("\x00\x90\x3C\x40\x60\x80\x3C\x00", 8) + endOfTrack());
const std::string kOther = smfTrack(std::string("\x00\x91\x40\x40\x60\x81\x40\x00", 8) + endOfTrack());

std::string threeTracks()
{
    return smfHeader(1, 3, 0, 96) + kConductor + kBass + kOther;
}

// The program with the conversion tools in its program folder, and no
// other place to find them: the search path is empty while it runs (the
// test program's own folder holds no tools).
class GuiConvert : public ::testing::Test {
protected:
    GuiConvert() : m_path(qgetenv("PATH")) { qputenv("PATH", ""); }
    ~GuiConvert() override { qputenv("PATH", m_path); }

    void SetUp() override
    {
        for (const char* tool : kTools) {
            const QString name = QString::fromLatin1(tool);
            ASSERT_TRUE(QFile::copy(binDir() + QLatin1Char('/') + name, p.home.file(name))) << tool;
        }
        ASSERT_TRUE(p.add(QStringLiteral("Song.mid"), threeTracks()));
        ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
    }

    QAction* action(const char* name) const { return child<QAction>(p.main(), name); }
    std::string pane() const { return p.main()->infoBytes(); }
    QString lblFile() const { return child<QLabel>(p.main(), "lblFile")->text(); }
    bool lblFileBusyLook() const { return child<QLabel>(p.main(), "lblFile")->autoFillBackground(); }
    std::string source() const { return p.main()->selection().selectedPath().toStdString(); }
    void expectNoExchangeFiles() const
    {
        for (const char* name : {"temp1.mid", "temp2.mid", "output.tmp", "PlugIn.bat", "0.tmp", "1.tmp"})
            EXPECT_FALSE(QFile::exists(p.home.file(QString::fromLatin1(name)))) << name;
        EXPECT_EQ(QDir(p.home.path()).entryList({QStringLiteral(".corvatune*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
    }

    QByteArray m_path;
    SongsProgram p;
};

} // namespace

TEST_F(GuiConvert, TypeConversionFromTheMenuWritesTheNewFileBesideTheSource)
{
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(source())), p.song(QStringLiteral("Song.mid")));
    QAction* type = action("menConvertType");
    EXPECT_EQ(type->text(), QStringLiteral("KV PlugIn - &File type conversion: 1 to 0"));
    ASSERT_TRUE(type->isEnabled());
    type->trigger();

    const QString converted = p.song(QStringLiteral("Song-Tp0.mid"));
    const std::string bytes = readFile(converted);
    ASSERT_GE(bytes.size(), 14u);
    EXPECT_EQ(bytes.substr(0, 12), smfHeader(0, 1, 0, 96).substr(0, 12));   // format 0, one track
    EXPECT_EQ(pane(), source() + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n"
                          + converted.toStdString());
    EXPECT_TRUE(p.listed().contains(QStringLiteral("Song-Tp0.mid")));
    EXPECT_EQ(p.File1()->fileName(), QStringLiteral("Song.mid"));   // still selected
    // Back to normal: the caption shows the file in its usual look, the commands are on.
    EXPECT_EQ(lblFile(), fsys::displayPath(QString::fromStdString(source())));
    EXPECT_FALSE(lblFileBusyLook());
    EXPECT_TRUE(child<QMenu>(p.main(), "menTools")->menuAction()->isEnabled());
    EXPECT_FALSE(p.main()->isBusy());
    expectNoExchangeFiles();

    // The converted file converts back (0 to 1) and repairs as sound.
    ASSERT_TRUE(p.select(QStringLiteral("Song-Tp0.mid")));
    EXPECT_EQ(type->text(), QStringLiteral("KV PlugIn - &File type conversion: 0 to 1"));
    type->trigger();
    EXPECT_EQ(readFile(p.song(QStringLiteral("Song-Tp0-Tp1.mid"))).substr(8, 2), be16(1));
    action("menConvertRepair")->trigger();
    EXPECT_EQ(pane(), "This MIDI file seems to be ok.");
    EXPECT_FALSE(p.listed().contains(QStringLiteral("Song-Tp0-Fixed.mid")));
}

TEST_F(GuiConvert, OverwriteChosenInTheToolSettingsReplacesTheSource)
{
    const std::string before = readFile(p.song(QStringLiteral("Song.mid")));
    action("menToolsSettings")->trigger();
    FrmToolSettings* tools = forms().toolSettings;
    ASSERT_TRUE(tools->isVisible());
    QTest::mouseClick(child<QRadioButton>(tools, "optOverwrite_2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(tools, "cmdOk"), Qt::LeftButton);

    action("menConvertTrim")->trigger();
    EXPECT_EQ(pane(), source() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + source());
    const std::string after = readFile(p.song(QStringLiteral("Song.mid")));
    EXPECT_EQ(after.substr(0, 4), "MThd");
    EXPECT_NE(after, before);   // the trailing silence of the tempo track is gone
    EXPECT_EQ(p.listed(), QStringList{QStringLiteral("Song.mid")});
    expectNoExchangeFiles();
}

TEST_F(GuiConvert, AFileInTheWayIsReplacedOnlyWhenTheUserSaysSo)
{
    QAction* type = action("menConvertType");
    type->trigger();
    const QString copy = p.song(QStringLiteral("Song-Tp0.mid"));
    ASSERT_TRUE(writeFile(copy, "another song"));
    const struct {
        const char* answer;
        const char* written;   // nullptr: nothing
    } rows[] = {
        {"cmdCancel", nullptr},
        {"cmdKeepBoth", "Song-Tp0 (2).mid"},
        {"cmdReplace", "Song-Tp0.mid"},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
        QString asked;
        answerModal("msgReplace", row.answer, &asked);
        type->trigger();
        EXPECT_TRUE(asked.contains(copy)) << row.answer << asked.toStdString();
        if (row.written) {
            EXPECT_EQ(readFile(p.song(QString::fromLatin1(row.written))).substr(8, 2), be16(0)) << row.answer;
            EXPECT_TRUE(p.listed().contains(QString::fromLatin1(row.written))) << row.answer;
        } else {
            EXPECT_EQ(readFile(copy), "another song");
            EXPECT_NE(pane().find("was not replaced"), std::string::npos) << pane();
        }
    }

    // A write-protected source that the settings say to replace is asked about too.
    testProgram().settings().change([](SettingsStore& s) { s.tools.type0Copy = false; });
    const QString song = p.song(QStringLiteral("Song.mid"));
    ASSERT_TRUE(QFile::setPermissions(song, QFileDevice::ReadOwner));
    const std::string before = readFile(song);
    ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
    QString asked;
    answerModal("msgReplace", "cmdCancel", &asked);
    type->trigger();
    EXPECT_TRUE(asked.contains(QStringLiteral("write-protected"))) << asked.toStdString();
    EXPECT_EQ(readFile(song), before);
    expectNoExchangeFiles();
}

TEST_F(GuiConvert, WithoutTheToolsNothingIsWrittenAndThePaneSaysWhy)
{
    for (const char* tool : kTools)
        ASSERT_TRUE(QFile::remove(p.home.file(QString::fromLatin1(tool))));
    const std::string before = readFile(p.song(QStringLiteral("Song.mid")));

    action("menConvertTrim")->trigger();
    EXPECT_EQ(pane(), "The conversion tool \"dedurara\" was not found in the program folder, beside the program "
                      "or on the search path. No file was written.");
    EXPECT_EQ(readFile(p.song(QStringLiteral("Song.mid"))), before);
    EXPECT_EQ(p.listed(), QStringList{QStringLiteral("Song.mid")});
    EXPECT_FALSE(lblFileBusyLook());
}

TEST_F(GuiConvert, SeparateTracksWritesOneFilePerTrack)
{
    QAction* tracks = action("menConvertTracksToMidi");
    EXPECT_EQ(tracks->text(), QStringLiteral("&Separate tracks to MIDI files"));
    ASSERT_TRUE(tracks->isEnabled());
    tracks->trigger();

    EXPECT_EQ(p.listed(), (QStringList{QStringLiteral("Song-Trk1-Bass.mid"), QStringLiteral("Song-Trk2.mid"),
                                       QStringLiteral("Song.mid")}));
    // Each: a header for two tracks, the tempo track and its own track as they were, CR LF.
    EXPECT_EQ(readFile(p.song(QStringLiteral("Song-Trk1-Bass.mid"))), smfHeader(1, 2, 0, 96) + kConductor + kBass + "\r\n");
    EXPECT_EQ(readFile(p.song(QStringLiteral("Song-Trk2.mid"))), smfHeader(1, 2, 0, 96) + kConductor + kOther + "\r\n");
    // The pane lists the files written.
    EXPECT_EQ(pane(), "2 track files written:\r\n" + p.song(QStringLiteral("Song-Trk1-Bass.mid")).toStdString() + "\r\n"
                          + p.song(QStringLiteral("Song-Trk2.mid")).toStdString() + "\r\n");
    EXPECT_FALSE(lblFileBusyLook());
}

TEST_F(GuiConvert, WhileAToolRunsTheWindowIsBusyAndTakesNoSecondCommand)
{
    // A slow stand-in for the type 1 to 0 tool: the check below runs while
    // the program waits for it.
    const QString slow = p.home.file(QStringLiteral("dero1ze0"));
    ASSERT_TRUE(QFile::remove(slow));
    ASSERT_TRUE(writeFile(slow, "#!/bin/sh\n/bin/sleep 1\n/bin/cp \"$1\" \"$2\"\necho \"temp1.mid: copied\"\n"));
    ::chmod(slow.toLocal8Bit().constData(), 0755);

    struct During {
        bool ran = false, busy = false, busyLook = false, toolsMenu = true, bar = true, popup = true;
        QString caption;
    } during;
    QTimer::singleShot(50, p.main(), [&] {
        during.ran = true;
        during.busy = p.main()->isBusy();
        during.caption = lblFile();
        during.busyLook = lblFileBusyLook();
        during.toolsMenu = child<QMenu>(p.main(), "menTools")->menuAction()->isEnabled();
        during.bar = child<QProgressBar>(p.main(), "Progress1")->isVisible();
        // A second command, from the menu item or the pop-up menu, is refused.
        action("menConvertTrim")->trigger();
        QTest::mouseClick(p.File1()->viewport(), Qt::RightButton, {},
                          p.File1()->visualItemRect(p.File1()->currentItem()).center());
        during.popup = child<QMenu>(p.main(), "menFilePop")->isVisible();
    });
    action("menConvertType")->trigger();

    ASSERT_TRUE(during.ran);
    EXPECT_TRUE(during.busy);
    EXPECT_EQ(during.caption, QStringLiteral("Converting MIDI File Type 1 to 0"));
    EXPECT_TRUE(during.busyLook);
    EXPECT_FALSE(during.toolsMenu);
    EXPECT_FALSE(during.bar);
    EXPECT_FALSE(during.popup);
    EXPECT_FALSE(QFile::exists(p.song(QStringLiteral("Song-Trim.mid"))));

    EXPECT_EQ(pane(), source() + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n"
                          + p.song(QStringLiteral("Song-Tp0.mid")).toStdString());
    EXPECT_EQ(readFile(p.song(QStringLiteral("Song-Tp0.mid"))), threeTracks());
    EXPECT_FALSE(lblFileBusyLook());
    EXPECT_TRUE(child<QMenu>(p.main(), "menTools")->menuAction()->isEnabled());
}

TEST_F(GuiConvert, PopupItemsReachTheConversions)
{
    FileListBox* files = p.File1();
    QMenu* pop = child<QMenu>(p.main(), "menFilePop");
    QTest::mouseClick(files->viewport(), Qt::RightButton, {}, files->visualItemRect(files->currentItem()).center());
    ASSERT_TRUE(pop->isVisible());
    child<QAction>(p.main(), "menPop1_11")->trigger();   // "&Separate tracks to MIDI files"
    pop->hide();
    EXPECT_TRUE(p.listed().contains(QStringLiteral("Song-Trk1-Bass.mid")));

    ASSERT_TRUE(p.select(QStringLiteral("Song.mid")));
    child<QAction>(p.main(), "menPop1_43")->trigger();   // "KV PlugIn - &Trim silence ..."
    EXPECT_TRUE(p.listed().contains(QStringLiteral("Song-Trim.mid")));
    EXPECT_EQ(pane(), source() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + p.song(QStringLiteral("Song-Trim.mid")).toStdString());
}
