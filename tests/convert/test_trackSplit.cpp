// Separation of tracks into files: names, numbering, the bytes of every
// file, and damaged files that must write nothing.
#include "support/testSupport.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "convert/convertFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Track n of a crafted song: a name event when `name` is given, a note.
std::string track(int n, std::string_view name = {}, uint8_t nameType = 0x03)
{
    // Track n is an optional meta event at delta 0 with type nameType, then note on and note off
    // of key n & 0x7F, 0x10 ticks apart, then end of track. The key differs per track, so byte
    // checks notice if the wrong chunk was copied.
    std::string events;
    if (!name.empty())
        events += meta(0, nameType, name);
    events += std::string{0x00, char(0x90), char(n & 0x7F), 0x40, 0x10, char(0x80), char(n & 0x7F), 0x00};
    return smfTrack(events + endOfTrack());
}

// A song of `count` tracks; `names` gives the name of some tracks (1-based).
std::string song(int count, const std::map<int, std::string>& names = {}, uint8_t divHigh = 0, uint8_t divLow = 96)
{
    // A format 1 header announcing `count` tracks. Names are looked up by 1-based track number.
    std::string out = smfHeader(1, uint16_t(count), divHigh, divLow);
    for (int n = 1; n <= count; ++n)
        out += track(n, names.count(n) ? names.at(n) : std::string());
    return out;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

convert::ConvertResult split(const QString& source, const QString& expansion = QStringLiteral("Trk"))
{
    // Only trackExpand is set, and "Tracks" selects the separation.
    SettingsStore::Tools tools;
    tools.trackExpand = expansion;
    return convert::convertFile(QStringLiteral("Tracks"), source, tools, silentProgress());
}

} // namespace

TEST(TrackSplit, TwelveTracksNamedPaddedAndByteForByte)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Song.mid"));
    // Track 1 is named "Conductor", track 3 "  Bass  " and track 5 "A/B".
    const std::string file = song(12, {{1, "Conductor"}, {3, "  Bass  "}, {5, "A/B"}});
    ASSERT_TRUE(writeFile(source, file));

    const convert::ConvertResult r = split(source);
    EXPECT_TRUE(r.ok()) << r.failure.toStdString();
    EXPECT_EQ(r.pane, "");
    EXPECT_TRUE(r.refreshFileList);
    // File track n becomes Trk(n-1), and the first track's name is never used. Track 3 gives
    // "Trk02-Bass" with its blanks trimmed, and track 5 gives "Trk04-A_B". The 11 files plus the
    // source make the 12 counted below.
    const QStringList expected = {
        QStringLiteral("Song-Trk01.mid"), QStringLiteral("Song-Trk02-Bass.mid"), QStringLiteral("Song-Trk03.mid"),
        QStringLiteral("Song-Trk04-A_B.mid"), QStringLiteral("Song-Trk05.mid"), QStringLiteral("Song-Trk06.mid"),
        QStringLiteral("Song-Trk07.mid"), QStringLiteral("Song-Trk08.mid"), QStringLiteral("Song-Trk09.mid"),
        QStringLiteral("Song-Trk10.mid"), QStringLiteral("Song-Trk11.mid"),
    };
    QStringList written;
    for (const QString& path : r.newFiles)
        written << fsys::fileNameOf(path);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(filesIn(dir.path()).size(), 12);

    // Header (format 1, two tracks, the source's division), chunk 1,
    // chunk n, CR LF: 32 + L1 + Ln bytes.
    const std::string first = track(1, "Conductor");
    const std::string bass = track(3, "  Bass  ");
    const std::string bytes = readFile(dir.filePath(QStringLiteral("Song-Trk02-Bass.mid")));
    // Each file holds the header, the first track, its own track and a CR LF.
    EXPECT_EQ(bytes, smfHeader(1, 2, 0, 96) + first + bass + "\r\n");
    // A 14-byte header, two 8-byte chunk headers and a 2-byte CR LF make 32. The data lengths of
    // the two tracks are added to that.
    EXPECT_EQ(bytes.size(), 32 + (first.size() - 8) + (bass.size() - 8));
}

TEST(TrackSplit, NumberWidthFollowsTheTrackCount)
{
    // The number width is the digit count of the track count, not of the file count. 5 tracks give
    // 4 files and width 1, 10 tracks give 9 files and width 2, and 101 tracks give 100 files and
    // width 3.
    const struct {
        int tracks;
        const char* firstName;
        const char* lastName;
    } rows[] = {
        {5, "Song-Trk1.mid", "Song-Trk4.mid"},
        {10, "Song-Trk01.mid", "Song-Trk09.mid"},
        {101, "Song-Trk001.mid", "Song-Trk100.mid"},
    };
    for (const auto& row : rows) {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("Song.mid"));
        ASSERT_TRUE(writeFile(source, song(row.tracks)));
        const convert::ConvertResult r = split(source);
        // Every track but the first gets a file, so there are tracks - 1 files.
        ASSERT_EQ(r.newFiles.size(), row.tracks - 1) << row.tracks;
        EXPECT_EQ(fsys::fileNameOf(r.newFiles.first()), QString::fromLatin1(row.firstName)) << row.tracks;
        EXPECT_EQ(fsys::fileNameOf(r.newFiles.last()), QString::fromLatin1(row.lastName)) << row.tracks;
    }
}

TEST(TrackSplit, NamesFromInstrumentAndCleanedOfControlAndForbiddenCharacters)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Mix.kar"));
    // Track 2's name comes from a meta event of type 0x04. Track 3 carries a NUL and a newline.
    // Track 4 carries eight forbidden characters. Track 5 ends in a byte above 0x7F.
    std::string file = smfHeader(1, 5, 0, 96) + track(1) + track(2, "Piano", 0x04)
        + track(3, std::string("a\0b\nc", 5)) + track(4, "x:*?<>|\"\\y") + track(5, "Caf\xE9");
    ASSERT_TRUE(writeFile(source, file));
    // With an empty expansion the name is "Mix-1-Piano", with no expansion part. The output ends
    // in ".mid" although the source is ".kar".
    const convert::ConvertResult r = split(source, QStringLiteral(""));
    QStringList written;
    for (const QString& path : r.newFiles)
        written << fsys::fileNameOf(path);
    // NUL and newline become "_", each forbidden character becomes one "_" (eight in a row), and
    // the high byte is kept in the name rather than replaced.
    EXPECT_EQ(written, (QStringList{QStringLiteral("Mix-1-Piano.mid"), QStringLiteral("Mix-2-a_b_c.mid"),
                                    QStringLiteral("Mix-3-x________y.mid"), QString::fromUtf8("Mix-4-Caf\u00e9.mid")}));
}

TEST(TrackSplit, LongTrackNamesAreShortenedToAFileNameThatFits)
{
    // A file name holds at most 255 bytes: a longer track name is cut (and
    // its blanks at the cut removed) so that every track gets its file.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Long.mid"));
    const std::string notice = "Created by a sequencer " + std::string(300, 'x');
    const std::string accented = std::string(100, 'a') + " " + std::string(200, '\xE9');   // two UTF-8 bytes each
    ASSERT_TRUE(writeFile(source, smfHeader(1, 3, 0, 96) + track(1) + track(2, notice) + track(3, accented)));
    const convert::ConvertResult r = split(source);
    ASSERT_TRUE(r.ok()) << r.failure.toStdString();
    ASSERT_EQ(r.newFiles.size(), 2);
    const std::string first = fsys::toNativePath(fsys::fileNameOf(r.newFiles[0]));
    // "Long-Trk1-" (10 bytes) plus ".mid" (4) leaves 255 - 14 = 241 bytes for the notice.
    EXPECT_EQ(first, "Long-Trk1-" + notice.substr(0, 255 - 14) + ".mid");
    const std::string second = fsys::toNativePath(fsys::fileNameOf(r.newFiles[1]));
    // The cut may not split a two-byte character. Starting from 10 + 100 + 1 = 111 bytes, pairs
    // are added while a pair plus ".mid" still fits: 70 pairs give 251 bytes and a name of exactly
    // 255. The blank is kept because it is not at the cut.
    std::string fitting = "Long-Trk2-" + std::string(100, 'a') + " ";
    while (fitting.size() + 2 + 4 <= 255)
        fitting += "\xC3\xA9";
    EXPECT_EQ(second, fitting + ".mid");
}

TEST(TrackSplit, WritesNothingForOneTrackOrADamagedFile)
{
    const std::string oneTrack = track(1);
    // Damaged files report in the pane with CR LF and in the failure, while the
    // nothing-to-separate cases leave the pane empty. For "fewer chunks", 4 tracks are announced
    // but only 2 follow, so track 3 is reported. A count of 0x8001 is shown as 32769.
    const struct {
        const char* label;
        std::string file;
        std::string pane;
        const char* failure;
    } rows[] = {
        {"format 0 claiming three tracks", smfHeader(0, 3, 0, 96) + oneTrack + oneTrack + oneTrack, "",
         "A format 0 file holds one track: there is nothing to separate."},
        {"format 1 with one track", smfHeader(1, 1, 0, 96) + oneTrack, "",
         "The file has only one track: there is nothing to separate."},
        {"chunk past the end", smfHeader(1, 3, 0, 96) + oneTrack + oneTrack + "MTrk" + be32(500) + "\x00\xFF",
         "Track 3 runs past the end of the file. No track files were written.\r\n",
         "Track 3 runs past the end of the file. No track files were written."},
        {"fewer chunks than announced", smfHeader(1, 4, 0, 96) + oneTrack + oneTrack,
         "Track 3 runs past the end of the file. No track files were written.\r\n",
         "Track 3 runs past the end of the file. No track files were written."},
        {"track count of 32768 or more", smfHeader(1, 0x8001, 0, 96) + oneTrack + oneTrack,
         "The file header gives format 1 and 32769 tracks, which no MIDI file has. No track files were written.\r\n",
         "The file header gives format 1 and 32769 tracks, which no MIDI file has. No track files were written."},
        {"format of 32768 or more", smfHeader(0x8000, 2, 0, 96) + oneTrack + oneTrack,
         "The file header gives format 32768 and 2 tracks, which no MIDI file has. No track files were written.\r\n",
         "The file header gives format 32768 and 2 tracks, which no MIDI file has. No track files were written."},
        {"too short", "MThd", "The file is too short to be a MIDI file. No track files were written.\r\n",
         "The file is too short to be a MIDI file. No track files were written."},
    };
    for (const auto& row : rows) {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("Song.mid"));
        ASSERT_TRUE(writeFile(source, row.file));
        const convert::ConvertResult r = split(source);
        EXPECT_EQ(r.pane, row.pane) << row.label;
        EXPECT_EQ(r.failure.toStdString(), row.failure) << row.label;
        EXPECT_TRUE(r.newFiles.isEmpty()) << row.label;
        // Only the source is left in the folder, so a failure found partway writes no file at all.
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Song.mid")}) << row.label;
    }
}

TEST(TrackSplit, SmpteDivisionLongHeaderAndDamagedTagsKept)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Song.mid"));
    // SMPTE division E7 28, a header declared 8 bytes long, a damaged tag
    // on chunk 3 and none on the header: the bytes go out as they are.
    const std::string odd = std::string("\0Trk", 4) + track(3).substr(4);
    // The header is declared 8 bytes long, so the two extra bytes "ab" must be skipped. Per the
    // pane checked below, the upper-case header tag draws no report.
    const std::string file = "MTHD" + be32(8) + be16(1) + be16(3) + "\xE7\x28" + "ab" + track(1) + track(2) + odd;
    ASSERT_TRUE(writeFile(source, file));
    const convert::ConvertResult r = split(source);
    // The bad tag of chunk 3 is reported, yet both files are still written.
    EXPECT_EQ(r.pane, "Error in Track Header 3 !\r\n");
    ASSERT_EQ(r.newFiles.size(), 2);
    // The written header is a plain 6-byte one, dropping "ab" and copying the division E7 28. The
    // damaged chunk is copied with its tag as it was.
    EXPECT_EQ(readFile(r.newFiles[0]), smfHeader(1, 2, 0xE7, 0x28) + track(1) + track(2) + "\r\n");
    EXPECT_EQ(readFile(r.newFiles[1]), smfHeader(1, 2, 0xE7, 0x28) + track(1) + odd + "\r\n");

    // A wrong header tag is reported, and the tracks are written all the same.
    const QString riff = dir.filePath(QStringLiteral("Riff.mid"));
    // A "RIFF" tag is reported as a file header error, and the two tracks still give one file.
    ASSERT_TRUE(writeFile(riff, "RIFF" + be32(6) + be16(1) + be16(2) + "\x01\xE0" + track(1) + track(2)));
    const convert::ConvertResult r2 = split(riff);
    EXPECT_EQ(r2.pane, "Error in File Header  !\r\n");
    EXPECT_EQ(r2.newFiles.size(), 1);
}
