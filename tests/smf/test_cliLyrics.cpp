// corvatune-cli lyrics, and the code page choice of the batch tool
// (lyrics and info --codepage).
#include "support/testSupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::string text(uint64_t delta, std::string_view s) { return meta(delta, 0x01, s); }
std::string lyric(uint64_t delta, std::string_view s) { return meta(delta, 0x05, s); }

} // namespace

TEST(CliLyrics, TimedLinesPagesAndHeading)
{
    TempHome home;
    // 96 ticks per quarter at the default 500 ms: 96 ticks are half a second.
    const QString kar = home.file(QStringLiteral("song.kar"));
    ASSERT_TRUE(writeFile(kar, smfHeader(0, 1, 0, 96)
                                   + smfTrack(text(0, "@KMIDI KARAOKE FILE") + text(0, "@LENGL") + text(0, "@TSong")
                                              + text(0, "@TSinger") + text(96, "\\Hap") + text(96, "py ")
                                              + text(96, "day") + text(96, "/to ") + text(96, "you")
                                              + text(12000, "\\Again") + endOfTrack())));
    CliRun r = cli({QStringLiteral("lyrics"), kar});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Title: Song\nTitle: Singer\nLanguage: ENGL\nLyrics: Soft Karaoke (text events)\n"
                     "\n0:00.500\tHappy day\n0:02.000\tto you\n"
                     "\n1:05.000\tAgain\n");
    EXPECT_EQ(r.err, "");

    // No lyrics: the title and the state the karaoke window shows.
    const QString plain = home.file(QStringLiteral("plain.mid"));
    ASSERT_TRUE(writeFile(plain, smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x03, "My Song") + endOfTrack())));
    r = cli({QStringLiteral("lyrics"), plain});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Title: My Song\nNo lyrics in this file\n");
}

TEST(CliLyrics, CodePageFromTheOptionOrTheOptionsFile)
{
    TempHome home;
    const QString song = home.file(QStringLiteral("privet.mid"));
    ASSERT_TRUE(writeFile(song, smfHeader(0, 1, 0, 96)
                                    + smfTrack(lyric(0, "\xCF\xF0\xE8\xE2\xE5\xF2") + lyric(96, "!") + endOfTrack())));
    const std::string heading = "Lyrics: Lyric events\n\n0:00.000\t";
    const QString lyrics = QStringLiteral("lyrics");

    // Default Western; the option; the options file; the option over the file.
    EXPECT_EQ(cli({lyrics, song}).out, heading + "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2!\n");
    EXPECT_EQ(cli({lyrics, QStringLiteral("--codepage"), QStringLiteral("cp1251"), song}).out,
              heading + "Привет!\n");
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("CVT Options.ini")), "[Texts]\r\nCodePage=windows-1251\r\n"));
    EXPECT_EQ(cli({lyrics, song}).out, heading + "Привет!\n");
    EXPECT_EQ(cli({lyrics, QStringLiteral("--codepage=1253"), song}).out,
              heading + "\xCE\x9F\xCF\x80\xCE\xB8\xCE\xB2\xCE\xB5\xCF\x82!\n");
    // Automatic keeps the stored page for texts that are not UTF-8.
    EXPECT_EQ(cli({lyrics, QStringLiteral("--codepage"), QStringLiteral("auto"), song}).out, heading + "Привет!\n");

    // Usage errors and files that cannot be read.
    CliRun r = cli({lyrics, QStringLiteral("--codepage"), QStringLiteral("klingon"), song});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown code page 'klingon'"), std::string::npos) << r.err;
    EXPECT_EQ(cli({lyrics, song, QStringLiteral("--codepage")}).exitCode, 2);
    EXPECT_EQ(cli({lyrics}).exitCode, 2);
    EXPECT_EQ(cli({lyrics, song, song}).exitCode, 2);
    r = cli({lyrics, home.file(QStringLiteral("missing.kar"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    const QString notMidi = home.file(QStringLiteral("notes.kar"));
    ASSERT_TRUE(writeFile(notMidi, "These are not MIDI bytes."));
    r = cli({lyrics, notMidi});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("not a Standard MIDI File"), std::string::npos) << r.err;
}

TEST(CliInfo, CodePageOptionDecodesTheReport)
{
    TempHome home;
    const QString song = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(song, smfHeader(0, 1, 0, 96)
                                    + smfTrack(meta(0, 0x02, "\xA9 \xD1\xF2\xF3\xE4\xE8\xFF") + endOfTrack())));
    const QString info = QStringLiteral("info");

    // Without the option: the bytes as the information pane holds them.
    EXPECT_EQ(cli({info, song}).out, "\r\nCopyright notice: \xA9 \xD1\xF2\xF3\xE4\xE8\xFF");
    EXPECT_EQ(cli({info, QStringLiteral("--codepage"), QStringLiteral("windows-1251"), song}).out,
              "\r\nCopyright notice: © Студия");
    EXPECT_EQ(cli({info, QStringLiteral("--codepage"), QStringLiteral("1252"), song}).out,
              "\r\nCopyright notice: © Ñòóäèÿ");
    EXPECT_EQ(cli({info, QStringLiteral("--codepage"), QStringLiteral("bogus"), song}).exitCode, 2);

    // Automatic: a UTF-8 text is shown as UTF-8 whatever the page.
    const QString utf8 = home.file(QStringLiteral("utf8.mid"));
    ASSERT_TRUE(writeFile(utf8, smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x03, "Ünïcödé") + endOfTrack())));
    EXPECT_EQ(cli({info, QStringLiteral("--codepage"), QStringLiteral("auto"), utf8}).out,
              "\r\nArrangement name: Ünïcödé");
}

TEST(CliCodePage, KoreanSequenceTheConverterTakesWholeStaysInsideTheText)
{
    // CP949 takes A2 E8 whole before calling it a bad sequence; the texts
    // around it must come out the same on every run, with one replacement
    // character for it and nothing from beyond the text.
    TempHome home;
    const QString song = home.file(QStringLiteral("korean.mid"));
    const std::string bytes = smfHeader(0, 1, 0, 96)
        + smfTrack(meta(0, 0x03, "\xA2\xE8") + lyric(0, "\xA2\xE8") + lyric(96, "x\xA2\xE8!") + endOfTrack());
    ASSERT_EQ(bytes.size(), 46u);
    ASSERT_TRUE(writeFile(song, bytes));
    const QString euckr = QStringLiteral("euc-kr");

    CliRun r = cli({QStringLiteral("info"), QStringLiteral("--codepage"), euckr, song});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "\r\nLyric:  \xEF\xBF\xBD" "x\xEF\xBF\xBD!\r\nArrangement name: \xEF\xBF\xBD");
    r = cli({QStringLiteral("lyrics"), QStringLiteral("--codepage"), euckr, song});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Title: \xEF\xBF\xBD\nLyrics: Lyric events\n\n0:00.000\t\xEF\xBF\xBD" "x\xEF\xBF\xBD!\n");
}
