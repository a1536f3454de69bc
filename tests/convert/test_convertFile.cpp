// The conversion driver with our own tools from the build's program folder:
// pane texts, captions, where files go, and that a failed run leaves the
// source as it was.
#include "support/testSupport.h"

#include "common/fileSystem.h"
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

// Keeps every caption in the order it was set, so a test can compare the whole sequence and not
// only the last one.
struct CaptionProgress : Progress {
    QStringList captions;
    void setCaption(const QString& text) override { captions << text; }
};

// Finds tools only in the build's program folder, with the search path off, so no installed copy
// can answer. The 30 s limit makes a hung tool fail the run instead of stalling the test.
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
    // The events are shared by both formats; only the header and the track layout differ below.
    const std::string events = bytes({0x00, 0xC0, 0x05, 0x81, 0x40, 0x90, 60, 100, 0x81, 0x40, 0x80, 60, 0});
    if (format == 0)
        return smfHeader(0, 1, 0, 96) + smfTrack(events + endOfTrack(384));
    // In format 1 a title track comes first. It ends at 768 ticks, which is the same four seconds
    // as the note track (one second of silence, one of note, two of silence), so both tracks end
    // together.
    return smfHeader(1, 2, 0, 96) + smfTrack(meta(0, 0x03, "Title") + endOfTrack(768))
        + smfTrack(events + endOfTrack(384));
}

// Records a non-fatal failure with the reader's error text when the file cannot be measured, and
// still returns the milliseconds so the caller's comparison runs.
int64_t lengthOf(const QString& path)
{
    const smf::PlayLength length = smf::playLengthOfFile(path);
    EXPECT_TRUE(length.ok) << length.error;
    return length.ms;
}

// Bytes 8 and 9 of a standard MIDI file are the big-endian format field, right after "MThd" and
// the four-byte header length.
uint16_t formatOf(const QString& path)
{
    return smf::be16(readFile(path).substr(8, 2));
}

// No exchange file and no working folder is left in the program folder.
void expectNoExchangeFiles(const TempHome& home)
{
    // Names of the exchange files the driver may use in the program folder. Each one must be gone
    // after every run, including failed runs.
    for (const char* name : {"temp1.mid", "temp2.mid", "output.tmp", "PlugIn.bat", "0.tmp", "1.tmp"})
        EXPECT_FALSE(QFile::exists(home.file(QString::fromLatin1(name)))) << name;
    // Working folders start with ".corvatune" and may be hidden, so the listing includes hidden
    // entries.
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral(".corvatune*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

// A conversion tool in `folder` that runs `before` (a shell line), then
// copies its input to its output.
void copyingTool(const QString& folder, const char* name, const std::string& before)
{
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
    // The script gets its input as $1 and its output as $2. The echoed line carries the
    // "temp1.mid: " prefix that the driver strips before showing the report.
    ASSERT_TRUE(writeFile(path, "#!/bin/sh\n" + before + "\ncp \"$1\" \"$2\"\necho 'temp1.mid: copied'\n"));
    ::chmod(path.toLocal8Bit().constData(), 0755);
}

// Same as builtTools, but with the folder given and with the callback that answers the replace
// question; the default callback is empty.
convert::PlugInOptions toolsFrom(const QString& folder, AskReplace ask = {})
{
    convert::PlugInOptions options;
    options.toolFolders = {folder};
    options.useSearchPath = false;
    options.timeout = 30s;
    options.askReplace = std::move(ask);
    return options;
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
    // With default settings Trim writes a copy named after the source with "-Trim" added, beside
    // it.
    convert::ConvertResult r = convert::convertFile(QStringLiteral("Trim"), source, tools, progress, builtTools());
    const QString copy = songs.filePath(QStringLiteral("Song-Trim.mid"));
    EXPECT_TRUE(r.ok()) << r.failure.toStdString();
    // Pane layout: the source path, CRLF, the tool's summary, a blank line, then "New File:" and
    // the path written.
    EXPECT_EQ(r.pane, source.toStdString() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + copy.toStdString());
    EXPECT_EQ(r.newFiles, QStringList{copy});
    EXPECT_TRUE(r.refreshFileList);
    // The caption uses the source's name without its folder or ".mid".
    EXPECT_EQ(progress.captions, QStringList{QStringLiteral("Trimming silences from start and end of Song...")});
    EXPECT_EQ(readFile(source), original);
    // Trimming drops the leading one second and the trailing two, which leaves the one-second
    // note.
    EXPECT_EQ(lengthOf(copy), 1000);
    expectNoExchangeFiles(home);

    // Overwrite chosen: the trimmed file takes the source's place.
    tools.trimCopy = false;
    tools.trimExpand = QStringLiteral("unused");
    // The code is given as "trims", in another spelling, and still runs the trim. With trimCopy
    // off, the trimExpand value is never used for a name.
    r = convert::convertFile(QStringLiteral("trims"), source, tools, progress, builtTools());
    EXPECT_EQ(r.pane, source.toStdString() + "\r\nTrimmed\r\n\r\nNew File:\r\n" + source.toStdString());
    // Trimming the same original gives the same bytes, so the replaced source now equals the copy
    // made above.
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
    // Nothing new was written, so the file list needs no refresh.
    EXPECT_FALSE(r.refreshFileList);
    EXPECT_FALSE(QFile::exists(songs.filePath(QStringLiteral("good-Fixed.mid"))));
    EXPECT_EQ(progress.captions.last(), QStringLiteral("Checking for errors in good..."));

    const QString text = songs.filePath(QStringLiteral("text.mid"));
    ASSERT_TRUE(writeFile(text, "not a song at all"));
    r = convert::convertFile(QStringLiteral("REPAIR"), text, tools, progress, builtTools());
    // The pane text is compared verbatim, as the program words it.
    EXPECT_EQ(r.pane, "This is file does not contain MIDI data!\r\nCorvatune does not have magical powers! (Yet?...)");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.newFiles.isEmpty());
    EXPECT_FALSE(QFile::exists(songs.filePath(QStringLiteral("text-Fixed.mid"))));

    // A track without End of Track: the tool's summary, then the new file.
    const QString damaged = songs.filePath(QStringLiteral("damaged.mid"));
    // The track ends right after its note, with no End of Track event.
    ASSERT_TRUE(writeFile(damaged, smfHeader(0, 1, 0, 96) + smfTrack(bytes({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}))));
    r = convert::convertFile(QStringLiteral("Repair"), damaged, tools, progress, builtTools());
    const QString fixed = songs.filePath(QStringLiteral("damaged-Fixed.mid"));
    // The tool's summary line, then the usual blank lines and the new file with "-Fixed" added.
    EXPECT_EQ(r.pane, "repaired 1 error: missing End of Track\r\n\r\n\r\nNew File:\r\n" + fixed.toStdString());
    EXPECT_EQ(r.newFiles, QStringList{fixed});
    // The repair keeps the note: the fixed file still plays for 500 ms.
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
    // A format 1 source gets the "-Tp0" suffix.
    const QString zero = songs.filePath(QStringLiteral("one-Tp0.mid"));
    EXPECT_EQ(r.pane, one.toStdString() + "\r\nConverted from File Type 1 >> File Type 0\r\n\r\nNew File:\r\n"
                          + zero.toStdString());
    // The first caption comes from the driver, the second from the type conversion step.
    EXPECT_EQ(progress.captions, (QStringList{QStringLiteral("Converting one File Type..."),
                                              QStringLiteral("Converting MIDI File Type 1 to 0")}));
    EXPECT_EQ(formatOf(zero), 0);
    EXPECT_EQ(lengthOf(zero), lengthOf(one));

    progress.captions.clear();
    r = convert::convertFile(QStringLiteral("Type"), zero, tools, progress, builtTools());
    // Suffixes stack: converting "one-Tp0" back adds "-Tp1" to its name.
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
    // Only the first 25 characters are compared, which is exactly "Error in File Header  !" plus
    // CRLF. What follows in the pane is left unchecked.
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
    // Every copy option is off, so a successful run would replace the source. That makes an
    // untouched source the strict check here.
    overwrite.trimCopy = overwrite.repairCopy = overwrite.type0Copy = overwrite.type1Copy = false;

    // A tool that prints a report but writes no file.
    QTemporaryDir fakeTools;
    const QString fake = fakeTools.filePath(QStringLiteral("dedurara"));
    // This script prints a report but never writes its output argument.
    ASSERT_TRUE(writeFile(fake, "#!/bin/sh\necho 'temp1.mid: something went wrong'\n"));
    ::chmod(fake.toLocal8Bit().constData(), 0755);
    convert::PlugInOptions options;
    options.toolFolders = {fakeTools.path()};
    options.useSearchPath = false;

    convert::ConvertResult r = convert::convertFile(QStringLiteral("Trim"), source, overwrite, silentProgress(), options);
    // The "temp1.mid: " prefix is stripped, the tool's own newline stays, and the failure text
    // follows after CRLF.
    EXPECT_EQ(r.pane, "something went wrong\n\r\nThe conversion tool wrote no converted file. No file was written.");
    EXPECT_EQ(r.failure, QStringLiteral("The conversion tool wrote no converted file."));
    EXPECT_TRUE(r.newFiles.isEmpty());
    EXPECT_FALSE(r.refreshFileList);
    EXPECT_EQ(readFile(source), original);
    expectNoExchangeFiles(home);

    // No tool at all.
    r = convert::convertFile(QStringLiteral("Type"), source, overwrite, silentProgress(), options);
    // The source is format 0, so Type asks for doru0zi1, and that tool is not in the only folder
    // searched.
    EXPECT_EQ(r.pane, "The conversion tool \"doru0zi1\" was not found in the program folder, beside the program "
                      "or on the search path. No file was written.");
    EXPECT_EQ(readFile(source), original);

    // An unknown code does nothing.
    r = convert::convertFile(QStringLiteral("Shrink"), source, overwrite, silentProgress(), options);
    // An unrecognised code gives an empty pane and counts as success, with the source unchanged.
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
    // Each "/" in the expansion is expected to become "_", so "/../up" yields "Song-_.._up.mid"
    // inside "inner".
    tools.trimExpand = QStringLiteral("/../up");

    const convert::ConvertResult r = convert::convertFile(QStringLiteral("Trim"), source, tools, silentProgress(), builtTools());
    EXPECT_EQ(r.newFiles, QStringList{songs.filePath(QStringLiteral("inner/Song-_.._up.mid"))});
    EXPECT_TRUE(QFile::exists(songs.filePath(QStringLiteral("inner/Song-_.._up.mid"))));
    // Nothing appears in the parent folder, so the name did not lead out of "inner".
    EXPECT_EQ(QDir(songs.path()).entryList(QDir::Files), QStringList());
}

TEST(ConvertFile, AnExistingFileOrAWriteProtectedSourceIsReplacedOnlyWhenTheAnswerSaysSo)
{
    TempHome home;
    QTemporaryDir songs;
    QTemporaryDir tools;
    // zaruvoz is the tool Repair runs. It appends "x" to its input before copying it, so any file
    // it produces reads "songx".
    copyingTool(tools.path(), "zaruvoz", "printf x >> \"$1\"");   // the "repair" adds a byte
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    const QString copy = songs.filePath(QStringLiteral("Song-Fixed.mid"));
    SettingsStore::Tools copyMode;
    SettingsStore::Tools replaceMode;
    replaceMode.repairCopy = false;

    // Each row gives the settings, the starting files and the answer to give, then the name that
    // should be asked about and the name that should be written.
    const struct {
        const char* label;
        const SettingsStore::Tools& settings;
        bool copyExists;
        mode_t sourceMode;
        ReplaceChoice answer;
        const char* asked;          // nullptr: no question
        const char* writtenTo;      // nullptr: nothing written
    } rows[] = {
        {"copy: a free name is written unasked", copyMode, false, 0644, ReplaceChoice::Cancel, nullptr, "Song-Fixed.mid"},
        {"copy: cancel", copyMode, true, 0644, ReplaceChoice::Cancel, "Song-Fixed.mid", nullptr},
        {"copy: keep both", copyMode, true, 0644, ReplaceChoice::KeepBoth, "Song-Fixed.mid", "Song-Fixed (2).mid"},
        {"copy: replace", copyMode, true, 0644, ReplaceChoice::Replace, "Song-Fixed.mid", "Song-Fixed.mid"},
        {"replace mode replaces unasked", replaceMode, false, 0644, ReplaceChoice::Cancel, nullptr, "Song.mid"},
        {"write-protected source: cancel", replaceMode, false, 0444, ReplaceChoice::Cancel, "Song.mid", nullptr},
        {"write-protected source: keep both", replaceMode, false, 0444, ReplaceChoice::KeepBoth, "Song.mid",
         "Song (2).mid"},
        {"write-protected source: replace", replaceMode, false, 0444, ReplaceChoice::Replace, "Song.mid", "Song.mid"},
    };
    for (const auto& row : rows) {
        // The folder is emptied first, so files from an earlier row, such as "Song-Fixed (2).mid",
        // cannot affect the next row.
        for (const QString& name : QDir(songs.path()).entryList(QDir::Files))
            QFile::remove(songs.filePath(name));
        ASSERT_TRUE(writeFile(source, "song"));
        ::chmod(source.toLocal8Bit().constData(), row.sourceMode);
        if (row.copyExists)
            ASSERT_TRUE(writeFile(copy, "another song"));
        QStringList asked;
        // Records the name of each file asked about. A read-only source must be reported as
        // write-protected; any other question must be about an existing file.
        const auto answer = [&](const QString& path, ReplaceReason reason) {
            asked << fsys::fileNameOf(path);
            EXPECT_EQ(reason, row.sourceMode == 0444 ? ReplaceReason::WriteProtected : ReplaceReason::Exists) << row.label;
            return row.answer;
        };
        const convert::ConvertResult r =
            convert::convertFile(QStringLiteral("Repair"), source, row.settings, silentProgress(), toolsFrom(tools.path(), answer));
        EXPECT_EQ(asked, row.asked ? QStringList{QString::fromLatin1(row.asked)} : QStringList()) << row.label;
        if (row.writtenTo) {
            EXPECT_TRUE(r.ok()) << row.label << r.failure.toStdString();
            EXPECT_EQ(r.newFiles, QStringList{songs.filePath(QString::fromLatin1(row.writtenTo))}) << row.label;
            // The written file holds the tool's output, which is the source bytes plus "x".
            EXPECT_EQ(readFile(songs.filePath(QString::fromLatin1(row.writtenTo))), "songx") << row.label;
        } else {
            EXPECT_FALSE(r.ok()) << row.label;
            EXPECT_TRUE(r.newFiles.isEmpty()) << row.label;
            // A cancelled question fails the run with a "was not replaced" message, and the source
            // keeps its bytes.
            EXPECT_TRUE(r.failure.contains(QStringLiteral("was not replaced"))) << row.label << r.failure.toStdString();
            EXPECT_EQ(readFile(source), "song") << row.label;
        }
        // The existing copy must survive unless it was itself the file chosen for replacing.
        if (row.copyExists && (!row.writtenTo || QString::fromLatin1(row.writtenTo) != QStringLiteral("Song-Fixed.mid")))
            EXPECT_EQ(readFile(copy), "another song") << row.label;
        expectNoExchangeFiles(home);
    }
}

TEST(ConvertFile, ASourceChangedDuringAReplacingRunIsKeptAndTheResultGetsANewName)
{
    TempHome home;
    QTemporaryDir songs;
    QTemporaryDir tools;
    const QString source = songs.filePath(QStringLiteral("Song.mid"));
    ASSERT_TRUE(writeFile(source, "old content"));
    // The user saves the song again (same size) while the tool runs.
    copyingTool(tools.path(), "dedurara", "printf 'new content' > '" + source.toStdString() + "'");
    SettingsStore::Tools replaceMode;
    // Replace mode would normally put the result over the source.
    replaceMode.trimCopy = false;

    const convert::ConvertResult r =
        convert::convertFile(QStringLiteral("Trim"), source, replaceMode, silentProgress(), toolsFrom(tools.path()));
    const QString trimmed = songs.filePath(QStringLiteral("Song-Trim.mid"));
    EXPECT_EQ(readFile(source), "new content");
    // The result holds what the tool read before the change. It goes to the copy name, so the
    // user's newer save is kept.
    EXPECT_EQ(readFile(trimmed), "old content");
    EXPECT_EQ(r.newFiles, QStringList{trimmed});
    EXPECT_FALSE(r.ok());   // not what was asked for, and said so
    EXPECT_TRUE(r.failure.contains(QStringLiteral("was changed while it was converted"))) << r.failure.toStdString();
    EXPECT_NE(r.pane.find("was changed while it was converted"), std::string::npos) << r.pane;
    expectNoExchangeFiles(home);
}
