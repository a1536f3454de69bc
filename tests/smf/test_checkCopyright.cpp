#include "smf/checkCopyright.h"
#include "smf/infoScan.h"
#include "support/testSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(CopyrightCheck, SeparatorCharacters)
{
    const std::string separators = "\"0123456789!()_-\\/[]{}:;'`.,| +*<>";
    EXPECT_EQ(separators.size(), 34u);
    int count = 0;
    for (int c = 0; c < 256; ++c)
        count += smf::isCopyrightSeparator(char(c)) ? 1 : 0;
    EXPECT_EQ(count, 34);
    for (char c : separators)
        EXPECT_TRUE(smf::isCopyrightSeparator(c)) << c;
    for (char c : std::string("aZ?#&=@\t\xE9"))
        EXPECT_FALSE(smf::isCopyrightSeparator(c)) << c;
}

TEST(CopyrightCheck, WholeWordFirstOccurrence)
{
    const std::vector<std::string> keys = {"acme", "big band"};
    const struct { const char* text; bool found; } cases[] = {
        {"(c) ACME Music", true},            // between blanks, any case
        {"(C) AcMe", true},                  // at the very end
        {"Acme music", true},                // at the very start
        {"ACME", true},                      // the whole text
        {"1999acme2", true},                 // digits count as separators
        {"\"acme\"", true},                  // double quote
        {"Made by acme_soft", true},         // underscore is a separator
        {"Acmesoft 1999", false},            // start of a longer word
        {"superacme", false},                // end of a longer word
        {"acmesoft and acme", false},        // only the first occurrence counts
        {"the BIG BAND sound", true},        // keys may hold blanks
        {"bigband", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(smf::copyrightKeyFound(c.text, keys), c.found) << c.text;
    EXPECT_FALSE(smf::copyrightKeyFound("acme", {}));
}

TEST(CopyrightCheck, KeysFileLines)
{
    EXPECT_EQ(smf::parseCopyrightKeys("  Acme  \r\n\r\n   \r\nBig Band\r\nLAST"),
              (std::vector<std::string>{"acme", "big band", "last"}));
    EXPECT_EQ(smf::parseCopyrightKeys("one\ntwo\rthree\r\n"), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(smf::parseCopyrightKeys("\xC9" "DITIONS \xC9T\xC9"), (std::vector<std::string>{"\xE9" "ditions \xE9t\xE9"}));
    EXPECT_TRUE(smf::parseCopyrightKeys("").empty());
}

TEST(CopyrightCheck, OnlyTheFirstHitOfAScan)
{
    TempHome home;
    ASSERT_TRUE(writeFile(smf::copyrightKeysPath(), "acme\r\n"));
    EXPECT_EQ(smf::copyrightKeysPath(), home.file(QStringLiteral("CVT Copyright.txt")));
    const std::string file = smfHeader(1, 2, 0, 96)
        + smfTrack(meta(0, 0x02, "(c) 1999 Acme Inc.") + endOfTrack())
        + smfTrack(meta(0, 0x03, "ACME second") + endOfTrack());
    const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress());
    EXPECT_TRUE(r.alert);
    EXPECT_EQ(r.alertText, "(c) 1999 Acme Inc.");
    EXPECT_EQ(r.alertCaption(), " (c) 1999 Acme Inc. ");
    EXPECT_FALSE(r.error);

    smf::InfoSettings off;
    off.copyrightAlert = false;
    EXPECT_FALSE(smf::infoScanBytes(file, off, silentProgress()).alert);
}

TEST(CopyrightCheck, TextsHandedToTheCheck)
{
    TempHome home;
    ASSERT_TRUE(writeFile(smf::copyrightKeysPath(), "key\r\n"));
    auto alertFor = [](const std::string& events, const smf::InfoSettings& s) {
        const std::string file = smfHeader(0, 1, 0, 96) + smfTrack(events + endOfTrack());
        const smf::InfoResult r = smf::infoScanBytes(file, s, silentProgress());
        return r.alert ? r.alertText : std::string("-");
    };
    const std::string kar = meta(0, 0x01, "@KMIDI KARAOKE FILE");
    smf::InfoSettings tempoOn;
    tempoOn.tempo = true;
    smf::InfoSettings textOff;
    textOff.text = false;
    const struct { const char* name; std::string events; smf::InfoSettings s; std::string alert; } cases[] = {
        {"title without its prefix", kar + meta(0, 0x01, "@Tkey"), {}, "key"},
        {"language field is not compared", kar + meta(0, 0x01, "@Lkey"), {}, "-"},
        {"paragraph syllable is not compared", kar + meta(0, 0x01, "\\key"), {}, "-"},
        {"line syllable is not compared", kar + meta(0, 0x01, "/key"), {}, "-"},
        {"plain syllable", kar + meta(0, 0x01, "key"), {}, "key"},
        {"unknown field kept whole", kar + meta(0, 0x01, "@X key"), {}, "@X key"},
        {"text event outside karaoke", meta(0, 0x01, "\\key"), {}, "\\key"},
        {"identifier is not compared", meta(0, 0x01, "@KMIDI KARAOKE key"), {}, "-"},
        {"identifier compared whole with text reports off", meta(0, 0x01, "@KMIDI KARAOKE key"), textOff,
         "@KMIDI KARAOKE key"},
        {"lyric", meta(0, 0x05, "key"), {}, "key"},
        {"cue point with its report off", meta(0, 0x07, "key!"), {}, "key!"},
        {"tempo bytes compared while tempo is not reported", meta(0, 0x51, "key"), {}, "key"},
        {"tempo bytes not compared while reported", meta(0, 0x51, "key"), tempoOn, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(alertFor(c.events, c.s), c.alert) << c.name;
}

TEST(CopyrightCheck, MissingAndUnreadableKeysFile)
{
    TempHome home;
    const std::string file = smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x02, "Acme") + endOfTrack());
    const std::string clean = "\r\nCopyright notice: Acme";
    {   // Missing: no keys, no alert, no message.
        const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress());
        EXPECT_EQ(r.report, clean);
        EXPECT_FALSE(r.alert);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(smf::loadCopyrightKeys(smf::copyrightKeysPath()).status, smf::CopyrightKeys::Status::Missing);
    }
    {   // Present but unreadable (here: a folder of that name): one line, scan complete.
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("CVT Copyright.txt")));
        EXPECT_EQ(smf::loadCopyrightKeys(smf::copyrightKeysPath()).status,
                  smf::CopyrightKeys::Status::Unreadable);
        const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress());
        EXPECT_EQ(r.report.rfind(clean, 0), 0u);
        EXPECT_NE(r.report.find("signature keys file cannot be read"), std::string::npos);
        EXPECT_EQ(std::count(r.report.begin(), r.report.end(), '\n'), 4); // a blank line, then the message
        EXPECT_FALSE(r.alert);
        EXPECT_FALSE(r.error);
    }
}
