// The conversion driver with our own tools from the build's program folder:
// pane texts, captions, where files go, and that a failed run leaves the
// source as it was.
#include "support/testSupport.h"

#include "convert/convertFile.h"
#include "smf/playLength.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

struct CaptionProgress : Progress {
    QStringList captions;
    void setCaption(const QString& text) override { captions << text; }
};

convert::PlugInOptions builtTools()
{
    convert::PlugInOptions options;
    options.toolFolders = {binDir()};
    options.useSearchPath = false;
    options.timeout = 30s;
    return options;
}

// One second of silence (96 ticks per quarter at 120 bpm), a note of one
// second, and two seconds of silence after it.
std::string songWithSilence(uint16_t format)
{
    const std::string events = bytes({0x00, 0xC0, 0x05, 0x81, 0x40, 0x90, 60, 100, 0x81, 0x40, 0x80, 60, 0});
    if (format == 0)
        return smfHeader(0, 1, 0, 96) + smfTrack(events + endOfTrack(384));
    return smfHeader(1, 2, 0, 96) + smfTrack(meta(0, 0x03, "Title") + endOfTrack(768))
        + smfTrack(events + endOfTrack(384));
}

int64_t lengthOf(const QString& path)
{
    const smf::PlayLength length = smf::playLengthOfFile(path);
    EXPECT_TRUE(length.ok) << length.error;
    return length.ms;
}

uint16_t formatOf(const QString& path)
{
    return smf::be16(readFile(path).substr(8, 2));
}

void expectNoExchangeFiles(const TempHome& home)
{
    for (const char* name : {"temp1.mid", "temp2.mid", "output.tmp", "PlugIn.bat", "0.tmp", "1.tmp"})
        EXPECT_FALSE(QFile::exists(home.file(QString::fromLatin1(name)))) << name;
}

} // namespace

TEST(ConvertFile, TrimWritesACopyOrReplacesTheSource)
{
    TempHome home;
    QTemporaryDir songs;
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    const std::string original = songWithSilence(1);
    ASSERT_TRUE(writeFile(source, original));
    CaptionProgress progress;

    SettingsStore::Tools tools;
    convert::ConvertResult r = convert::convertFile(QStringLiteral("Trim"), source, tools, progress, builtTools());
    const QString copy = songs.filePath(QStringLiteral("Song-Trim.mid"));
    EXPECT_TRUE(r.ok()) << r.failure.toStdString();
    EXPECT_EQ(r.pane, source.toStdString() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + copy.toStdString());
    EXPECT_EQ(r.newFiles, QStringList{copy});
    EXPECT_TRUE(r.refreshFileList);
    EXPECT_EQ(progress.captions, QStringList{QStringLiteral("Trimming silences from start and end of Song...")});
    EXPECT_EQ(readFile(source), original);
    EXPECT_EQ(lengthOf(copy), 1000);
    expectNoExchangeFiles(home);

    // Overwrite chosen: the trimmed file takes the source's place.
    tools.trimCopy = false;
    tools.trimExpand = QStringLiteral("unused");
    r = convert::convertFile(QStringLiteral("trims"), source, tools, progress, builtTools());
    EXPECT_EQ(r.pane, source.toStdString() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + source.toStdString());
    EXPECT_EQ(readFile(source), readFile(copy));
    EXPECT_FALSE(QFile::exists(songs.filePath(QStringLiteral("Song-unused.mid"))));
    expectNoExchangeFiles(home);
}

TEST(ConvertFile, RepairReportsOkNoDataOrTheRepair)
{
    TempHome home;
    QTemporaryDir songs;
    CaptionProgress progress;
    const SettingsStore::Tools tools;

    const QString good = songs.filePath(QStringLiteral("good.mid"));
    ASSERT_TRUE(writeFile(good, songWithSilence(1)));
    convert::ConvertResult r = convert::convertFile(QStringLiteral("Repair"), good, tools, progress, builtTools());
    EXPECT_EQ(r.pane, "This MIDI file seems to be ok.");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.newFiles.isEmpty());
    EXPECT_FALSE(r.refreshFileList);
    EXPECT_FALSE(QFile::exists(songs.filePath(QStringLiteral("good-Fixed.mid"))));
    EXPECT_EQ(progress.captions.last(), QStringLiteral("Checking for errors in good..."));

    const QString text = songs.filePath(QStringLiteral("text.mid"));
    ASSERT_TRUE(writeFile(text, "not a song at all"));
    r = convert::convertFile(QStringLiteral("REPAIR"), text, tools, progress, builtTools());
    EXPECT_EQ(r.pane, "This is file does not contain MIDI data!\r\nCorvatune does not have magical powers! (Yet?...)");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.newFiles.isEmpty());
    EXPECT_FALSE(QFile::exists(songs.filePath(QStringLiteral("text-Fixed.mid"))));

    // A track without End of Track: the tool's summary, then the new file.
    const QString damaged = songs.filePath(QStringLiteral("damaged.mid"));
    ASSERT_TRUE(writeFile(damaged, smfHeader(0, 1, 0, 96) + smfTrack(bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}))));
    r = convert::convertFile(QStringLiteral("Repair"), damaged, tools, progress, builtTools());
    const QString fixed = songs.filePath(QStringLiteral("damaged-Fixed.mid"));
    EXPECT_EQ(r.pane, "repaired 1 error: missing End of Track\r\n\r\n\r\nNew File:\r\n" + fixed.toStdString());
    EXPECT_EQ(r.newFiles, QStringList{fixed});
    EXPECT_EQ(lengthOf(fixed), 500);
    expectNoExchangeFiles(home);
}

TEST(ConvertFile, TypeConvertsByTheFormatInTheHeader)
{
    TempHome home;
    QTemporaryDir songs;
    const SettingsStore::Tools tools;

    const QString one = songs.filePath(QStringLiteral("one.mid"));
    ASSERT_TRUE(writeFile(one, songWithSilence(1)));
    CaptionProgress progress;
    convert::ConvertResult r = convert::convertFile(QStringLiteral("Type"), one, tools, progress, builtTools());
    const QString zero = songs.filePath(QStringLiteral("one-Tp0.mid"));
    EXPECT_EQ(r.pane, one.toStdString() + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n"
                          + zero.toStdString());
    EXPECT_EQ(progress.captions, (QStringList{QStringLiteral("Converting one File Type..."),
                                              QStringLiteral("Converting MIDI File Type 1 to 0")}));
    EXPECT_EQ(formatOf(zero), 0);
    EXPECT_EQ(lengthOf(zero), lengthOf(one));

    progress.captions.clear();
    r = convert::convertFile(QStringLiteral("Type"), zero, tools, progress, builtTools());
    const QString back = songs.filePath(QStringLiteral("one-Tp0-Tp1.mid"));
    EXPECT_EQ(r.pane, zero.toStdString() + "\r\nConverted from File Type 0 >> File Type 1\r\n\r\nNew File:\r\n"
                          + back.toStdString());
    EXPECT_EQ(progress.captions.last(), QStringLiteral("Converting MIDI File Type 0 to 1"));
    EXPECT_EQ(formatOf(back), 1);
    EXPECT_EQ(lengthOf(back), lengthOf(one));

    // Format 2 goes to doru0zi1, which refuses it: the report and the
    // failure show, nothing is written.
    const QString two = songs.filePath(QStringLiteral("two.mid"));
    ASSERT_TRUE(writeFile(two, smfHeader(2, 1, 0, 96) + smfTrack(endOfTrack())));
    r = convert::convertFile(QStringLiteral("Type"), two, tools, progress, builtTools());
    EXPECT_EQ(r.pane, "is a format 2 file; only format 0 files are converted to format 1\r\n\r\n"
                      "The conversion tool wrote no converted file. No file was written.");
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(QFile::exists(songs.filePath(QStringLiteral("two-Tp1.mid"))));

    // A wrong header tag is reported and the run goes on.
    const QString riff = songs.filePath(QStringLiteral("riff.mid"));
    ASSERT_TRUE(writeFile(riff, "RIFF" + std::string(20, '\0')));
    r = convert::convertFile(QStringLiteral("Type"), riff, tools, progress, builtTools());
    EXPECT_EQ(r.pane.substr(0, 25), "Error in File Header  !\r\n");
    EXPECT_FALSE(r.ok());
    expectNoExchangeFiles(home);
}

TEST(ConvertFile, AFailedRunLeavesTheSourceUntouched)
{
    TempHome home;
    QTemporaryDir songs;
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    const std::string original = songWithSilence(0);
    ASSERT_TRUE(writeFile(source, original));
    SettingsStore::Tools overwrite;
    overwrite.trimCopy = overwrite.repairCopy = overwrite.type0Copy = overwrite.type1Copy = false;

    // A tool that prints a report but writes no file.
    QTemporaryDir fakeTools;
    const QString fake = fakeTools.filePath(QStringLiteral("dedurara"));
    ASSERT_TRUE(writeFile(fake, "#!/bin/sh\necho 'temp1.mid: something went wrong'\n"));
    ::chmod(fake.toLocal8Bit().constData(), 0755);
    convert::PlugInOptions options;
    options.toolFolders = {fakeTools.path()};
    options.useSearchPath = false;

    convert::ConvertResult r = convert::convertFile(QStringLiteral("Trim"), source, overwrite, silentProgress(), options);
    EXPECT_EQ(r.pane, "something went wrong\n\r\nThe conversion tool wrote no converted file. No file was written.");
    EXPECT_EQ(r.failure, QStringLiteral("The conversion tool wrote no converted file."));
    EXPECT_TRUE(r.newFiles.isEmpty());
    EXPECT_FALSE(r.refreshFileList);
    EXPECT_EQ(readFile(source), original);
    expectNoExchangeFiles(home);

    // No tool at all.
    r = convert::convertFile(QStringLiteral("Type"), source, overwrite, silentProgress(), options);
    EXPECT_EQ(r.pane, "The conversion tool \"doru0zi1\" was not found in the program folder, beside the program "
                      "or on the search path. No file was written.");
    EXPECT_EQ(readFile(source), original);

    // An unknown code does nothing.
    r = convert::convertFile(QStringLiteral("Shrink"), source, overwrite, silentProgress(), options);
    EXPECT_EQ(r.pane, "");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(readFile(source), original);
}

TEST(ConvertFile, AnExpansionFromAHandEditedSettingsFileStaysInTheName)
{
    // The tool settings dialog lets no "/" in; a settings file edited by
    // hand could bring one, which must not lead the copy into another folder.
    TempHome home;
    QTemporaryDir songs;
    ASSERT_TRUE(QDir(songs.path()).mkdir(QStringLiteral("inner")));
    const QString source = songs.filePath(QStringLiteral("inner/Song.mid"));
    ASSERT_TRUE(writeFile(source, songWithSilence(0)));
    SettingsStore::Tools tools;
    tools.trimExpand = QStringLiteral("/../up");

    const convert::ConvertResult r = convert::convertFile(QStringLiteral("Trim"), source, tools, silentProgress(), builtTools());
    EXPECT_EQ(r.newFiles, QStringList{songs.filePath(QStringLiteral("inner/Song-_.._up.mid"))});
    EXPECT_TRUE(QFile::exists(songs.filePath(QStringLiteral("inner/Song-_.._up.mid"))));
    EXPECT_EQ(QDir(songs.path()).entryList(QDir::Files), QStringList());
}
