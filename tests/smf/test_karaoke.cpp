#include "smf/infoScan.h"
#include "smf/karaoke.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

struct Step {
    std::string text;       // the event text
    // Empty when the text was consumed as an identifier, language field or syllable prefix.
    std::string compared;   // what is left for the copyright check
};

// Feeds the texts in order through one buffer, checking each leftover, and returns the final
// buffer.
std::string runTexts(std::string buffer, const std::vector<Step>& steps)
{
    for (const Step& s : steps) {
        std::string text = s.text;
        smf::textEventAppend(buffer, text);
        EXPECT_EQ(text, s.compared) << "event text " << s.text;
    }
    return buffer;
}

} // namespace

TEST(Karaoke, TextEventClassification)
{
    const struct {
        const char* name;
        std::string before;
        std::vector<Step> steps;
        std::string after;
    } cases[] = {
        {"identifier, fields and syllables", "",
         {{"@KMIDI KARAOKE FILE", ""}, {"@LENGL", ""}, {"@TLove Song", "Love Song"}, {"\\Who", ""},
          {"se", "se"}, {"/never", ""}},
         "KAR???Karaoke information in Text events.\r\nKaraoke Language: ENGL\r\nKaraoke Title: Love Song"
         "\r\n\r\nKaraoke Lyric: Whose\r\nKaraoke Lyric: never"},
        {"every field letter", "KAR???",
         {{"@Iinfo", "info"}, {"@Wwarn", "warn"}, {"@Kid", "id"}, {"@V0100", "0100"}, {"@Xodd", "@Xodd"},
          {"@", "@"}},
         "KAR???\r\nKaraoke Info: info\r\nKaraoke Warning: warn\r\nKaraoke Identifier: id"
         "\r\nKaraoke Format Version: 0100\r\nKaraoke X(?): odd\r\nKaraoke (?): "},
        {"syllable after a title continues the title line", "KAR???",
         {{"@TTitle", "Title"}, {"la", "la"}},
         "KAR???\r\nKaraoke Title: Titlela"},
        {"identifier after another text is a plain text event", "",
         {{"hello", "hello"}, {"@KMIDI KARAOKE FILE", "@KMIDI KARAOKE FILE"}},
         "\r\nText event: hello\r\nText event: @KMIDI KARAOKE FILE"},
        {"without karaoke mode prefixes are kept", "",
         {{"\\abc", "\\abc"}, {"/x", "/x"}, {"@Tt", "@Tt"}},
         "\r\nText event: \\abc\r\nText event: /x\r\nText event: @Tt"},
        {"prefix comparison is case-sensitive", "",
         {{"@kmidi karaoke", "@kmidi karaoke"}},
         "\r\nText event: @kmidi karaoke"},
        {"identifier cut short is no identifier", "",
         {{"@KMIDI KARAOK", "@KMIDI KARAOK"}},
         "\r\nText event: @KMIDI KARAOK"},
    };
    // SCOPED_TRACE labels every failure in the loop with the case name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runTexts(c.before, c.steps), c.after);
    }
}

TEST(Karaoke, BufferAcrossTracks)
{
    std::string buffer = "KAR???Karaoke information in Text events.";
    // Only the marker survives into the next track.
    smf::textBufferNextTrack(buffer);
    EXPECT_EQ(buffer, "KAR???");
    // A buffer holding just the marker outputs a bare line break.
    EXPECT_EQ(smf::textBufferOutput(buffer), "\r\n");
    smf::textBufferNextTrack(buffer); // a track without texts ends karaoke mode
    EXPECT_EQ(buffer, "");
    buffer = "\r\nText event: x";
    EXPECT_EQ(smf::textBufferOutput(buffer), "\r\nText event: x");
    smf::textBufferNextTrack(buffer);
    EXPECT_EQ(buffer, "");
}

TEST(Karaoke, ReportAcrossTracks)
{
    const std::string file = smfHeader(1, 5, 0, 96)
        + smfTrack(meta(0, 0x01, "@KMIDI KARAOKE FILE") + meta(0, 0x01, "@TMy Song") + endOfTrack())
        + smfTrack(meta(0, 0x03, "Words") + meta(0, 0x01, "\\Hel") + meta(10, 0x01, "lo")
                   + meta(10, 0x01, "/World") + endOfTrack())
        + smfTrack(meta(0, 0x03, "Piano") + endOfTrack())  // carries the bare marker
        + smfTrack(meta(0, 0x01, "\\plain") + endOfTrack()) // karaoke mode has ended
        + smfTrack(endOfTrack());
    // Default settings report track names and text events.
    const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress(), "/nonexistent/keys");
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.report,
              "\r\nKaraoke information in Text events.\r\nKaraoke Title: My Song"
              "\r\n\r\n**** Track 1 ****\r\nTrack name: Words\r\n"
              "\r\n\r\nKaraoke Lyric: Hello\r\nKaraoke Lyric: World"
              "\r\n\r\n**** Track 2 ****\r\nTrack name: Piano\r\n"
              "\r\n\r\n**** Track 3 ****\r\nText event: \\plain");
}
