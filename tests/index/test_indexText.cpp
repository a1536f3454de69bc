// The texts of index files and the names of the index files.
#include "index/indexNames.h"
#include "index/indexText.h"

#include <gtest/gtest.h>

using namespace midiindex;

TEST(IndexText, FileSizesCutToTenthsOfAKilobyte)
{
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "00 KB"},       {102, "00 KB"},     {103, "0.1 KB"}, {400, "0.3 KB"},
        {1023, "0.9 KB"},   {1024, "1 KB"},     {10240, "10 KB"}, {12800, "12.5 KB"},
        {12899, "12.5 KB"}, {1048576, "1024 KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileSizeText(kilobyteTenths(c.bytes)), c.text) << c.bytes << " bytes";
}

// playTimeText takes milliseconds and drops the part below a second, so 999 ms is "0:00" and
// 185999 ms is 185 s, "3:05". Minutes never roll over into hours: 3900 s stays "65:00".
TEST(IndexText, PlayTimesInMinutesAndSeconds)
{
    EXPECT_EQ(playTimeText(0), "0:00");
    EXPECT_EQ(playTimeText(999), "0:00");
    EXPECT_EQ(playTimeText(185'999), "3:05");
    EXPECT_EQ(playTimeText(3'900'000), "65:00");
}

// Each word gets an upper-case first letter and a lower-case rest. A blank, "_", "-", ",", ";",
// "(" or ")" starts a new word, a period does not, and the extension comes out lower case.
// Accented letters change case as plain ones do.
TEST(IndexText, NormalizedNames)
{
    const struct {
        const char* name;
        const char* normalized;
    } cases[] = {
        {"rock AND roll(live).MID", "Rock And Roll(Live).mid"},
        {"MY_SONG-ONE.MID", "My_Song-One.mid"},
        {"a,b;c)d.kar", "A,B;C)D.kar"},
        {"dr.no.mid", "Dr.no.mid"},          // a period starts no new word
        {"  two  blanks", "  Two  Blanks"},
        {"ÉCOLE ÜBER.MID", "École Über.mid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNameNormalize(QString::fromUtf8(c.name)), QString::fromUtf8(c.normalized)) << c.name;

    // Setting extension to 1 drops the extension, ".midi" as well as ".kar". Normalising is
    // applied on its own, so "ROCK.MID" becomes "Rock" with the extension dropped and "Rock.mid"
    // with it kept.
    SettingsStore::Index s;
    s.normalize = 0;
    s.extension = 1;
    EXPECT_EQ(indexedFileName(QStringLiteral("song.kar"), s), QStringLiteral("song"));
    EXPECT_EQ(indexedFileName(QStringLiteral("fanfare.midi"), s), QStringLiteral("fanfare"));
    s.normalize = 1;
    EXPECT_EQ(indexedFileName(QStringLiteral("ROCK.MID"), s), QStringLiteral("Rock"));
    s.extension = 0;
    EXPECT_EQ(indexedFileName(QStringLiteral("ROCK.MID"), s), QStringLiteral("Rock.mid"));
}

// Every summary is padded on the left to exactly 80 columns. For example, " 12 MIDIs,  1234.5 KB"
// is 21 characters after 59 blanks, and 12345 tenths print as 1234.5 KB. A count of one uses
// "MIDI" without the "s", and without the size flag the ", ... KB" part is left out.
TEST(IndexText, SummariesAreRightAlignedTo80Columns)
{
    EXPECT_EQ(summaryText(12, true, 12345), std::string(59, ' ') + " 12 MIDIs,  1234.5 KB");
    EXPECT_EQ(summaryText(1, false, 0), std::string(73, ' ') + " 1 MIDI");
    EXPECT_EQ(summaryText(2, true, 0), std::string(65, ' ') + " 2 MIDIs,  0 KB");
    EXPECT_EQ(summaryText(2, false, 0).size(), 80u);
}

// The argument is in seconds. Zero adds no duration, singular units lose their "s", zero parts
// such as the 0 seconds of 7320 s are skipped, and any duration leaves a trailing blank.
TEST(IndexText, ClosingCaptions)
{
    EXPECT_EQ(completedCaption(0), QStringLiteral("Indexing completed"));
    EXPECT_EQ(completedCaption(65), QStringLiteral("Indexing completed in 1 minute 5 seconds "));
    EXPECT_EQ(completedCaption(3661), QStringLiteral("Indexing completed in 1 hour 1 minute 1 second "));
    EXPECT_EQ(completedCaption(7320), QStringLiteral("Indexing completed in 2 hours 2 minutes "));
}

// The creation text uses the locale's weekday and month names with a two-digit day and a 24-hour
// time. The German "ä" must come out as the single byte shown, not UTF-8. Error log lines use a
// short day-month-year date, an hour with no leading zero and end in CRLF.
TEST(IndexText, DatesUseTheLocaleNames)
{
    const QDateTime when(QDate(1998, 12, 5), QTime(14, 3, 12));
    EXPECT_EQ(createdText(when, QLocale::c()), "Saturday, 05 December 1998, 14:03:12");
    EXPECT_EQ(createdText(when, QLocale(QLocale::German, QLocale::Germany)),
              "Samstag, 05 Dezember 1998, 14:03:12");
    EXPECT_EQ(createdText(QDateTime(QDate(1998, 3, 1), QTime(9, 0)), QLocale(QLocale::German, QLocale::Germany)),
              "Sonntag, 01 M\xE4rz 1998, 09:00:00");   // Windows-1252 bytes
    EXPECT_EQ(errorLogLine(QDateTime(QDate(1998, 12, 5), QTime(4, 56, 12)), QLocale::c(), kCantReadMidi,
                           QStringLiteral("/midi/bad.mid")),
              "05-Dec-98 4:56:12 Can't read MIDI: /midi/bad.mid\r\n");
}

// With the default settings the header names both the file-name rules and the file info.
TEST(IndexText, HeaderLinesFollowTheOptions)
{
    const QDateTime when(QDate(1998, 12, 5), QTime(14, 3, 12));
    SettingsStore::Index s;   // normalise, no extension, size, sub-directories
    EXPECT_EQ(mainIndexHeader(QStringLiteral("/midi"), s, when, QLocale::c()),
              "Index created Saturday, 05 December 1998, 14:03:12\r\n\r\n"
              "Directory : /midi\r\n"
              "            All sub-directory levels included.\r\n"
              "File names: Normalized, MID extension not included\r\n"
              "File info : {File size}\r\n");
    // Turning normalising off leaves only the extension note on the "File names" line. Play time
    // comes before the file date inside the braces, and "No sub-directories." replaces the
    // all-levels line.
    s.normalize = 0;
    s.fileSize = 0;
    s.fileTime = 1;
    s.fileDate = 1;
    s.subDir = 0;
    EXPECT_EQ(mainIndexHeader(QStringLiteral("/midi"), s, when, QLocale::c()),
              "Index created Saturday, 05 December 1998, 14:03:12\r\n\r\n"
              "Directory : /midi\r\n"
              "            No sub-directories.\r\n"
              "File names: MID extension not included\r\n"
              "File info : {Play time, File date}\r\n");
    // With nothing left to report about names or info, both lines collapse into one empty line.
    s.extension = 0;
    s.fileTime = 0;
    s.fileDate = 0;
    EXPECT_EQ(mainIndexHeader(QStringLiteral("/midi"), s, when, QLocale::c()),
              "Index created Saturday, 05 December 1998, 14:03:12\r\n\r\n"
              "Directory : /midi\r\n"
              "            No sub-directories.\r\n"
              "\r\n");
}

TEST(IndexNames, MainAndSubIndexNames)
{
    // The default standardFile makes every sub-index take the main index's name.
    SettingsStore::Index s;   // main name "index", extension "lst", sub-indexes named "index"
    EXPECT_EQ(mainIndexName(s), QStringLiteral("index.lst"));
    EXPECT_EQ(subIndexName(s, QStringLiteral("Pop")), QStringLiteral("index.lst"));
    // With standardFile off, the directory's name is used, and an empty name (the start directory)
    // falls back to "index".
    s.standardFile = 0;
    EXPECT_EQ(subIndexName(s, QStringLiteral("Pop")), QStringLiteral("Pop.lst"));
    EXPECT_EQ(subIndexName(s, QString()), QStringLiteral("index.lst"));   // the root has no name
    // The prefix, the standard name and the extension are trimmed of blanks, and the extension
    // loses a leading ".". The sub-index label shows the literal placeholder "DirName".
    s.prefix = 1;
    s.prefixData = QStringLiteral(" x_ ");
    s.standardFileData = QStringLiteral(" all ");
    s.indexExtension = QStringLiteral(" .txt");
    EXPECT_EQ(mainIndexName(s), QStringLiteral("x_all.txt"));
    EXPECT_EQ(subIndexName(s, QStringLiteral("Pop")), QStringLiteral("x_Pop.txt"));
    EXPECT_EQ(mainIndexLabel(s), QStringLiteral(" Main-index file: x_all.txt"));
    EXPECT_EQ(subIndexLabel(s), QStringLiteral(" Sub-index file: x_DirName.txt"));
    s.prefixData = QStringLiteral("001");
    s.prefix = 0;   // the text counts only while the box is on
    EXPECT_EQ(mainIndexName(s), QStringLiteral("all.txt"));
}

// A "/" in any typed part becomes "_", so "../" plus "a/b" gives ".._a_b.lst" and the name cannot
// point outside the folder. A blank standard name and an empty extension fall back to "index" and
// "lst".
TEST(IndexNames, TypedTextsCannotLeaveTheFolderOrVanish)
{
    SettingsStore::Index s;
    s.prefix = 1;
    s.prefixData = QStringLiteral("../");
    s.standardFileData = QStringLiteral("a/b");
    EXPECT_EQ(mainIndexName(s), QStringLiteral(".._a_b.lst"));
    s.prefix = 0;
    s.standardFileData = QStringLiteral("  ");
    s.indexExtension = QString();
    EXPECT_EQ(mainIndexName(s), QStringLiteral("index.lst"));
}
