#include "smf/checkCopyright.h"
#include "smf/infoScan.h"
#include "support/testSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace testsupport;

TEST(CopyrightCheck, SeparatorCharacters)
{
    // The size check pins the literal, so the count over every byte value below proves the
    // separator set is exactly these characters.
    const std::string separators = "\"0123456789!()_-\\/[]{}:;'`.,| +*<>";
    EXPECT_EQ(separators.size(), 34u);
    int count = 0;
    // Every char value is tried, including the high half where char may be negative, so no other
    // byte may be a separator.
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
    const std::vector<QString> keys = {QStringLiteral("acme"), QStringLiteral("big band")};
    // The keys are lower case while the texts vary in case, so matching ignores case.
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
        EXPECT_EQ(smf::copyrightKeyFound(QString::fromLatin1(c.text), keys), c.found) << c.text;
    // An empty key list never matches, even when the text is a key.
    EXPECT_FALSE(smf::copyrightKeyFound(QStringLiteral("acme"), {}));
}

TEST(CopyrightCheck, KeysFileLines)
{
    using Keys = std::vector<QString>;
    // Lines are trimmed and lowered, and empty or blank-only lines give no key.
    EXPECT_EQ(smf::parseCopyrightKeys("  Acme  \r\n\r\n   \r\nBig Band\r\nLAST"),
              (Keys{QStringLiteral("acme"), QStringLiteral("big band"), QStringLiteral("last")}));
    // A bare LF and a bare CR each end a line, and a final line break adds no empty key.
    EXPECT_EQ(smf::parseCopyrightKeys("one\ntwo\rthree\r\n"),
              (Keys{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    // A file of an older version: Windows-1252.
    EXPECT_EQ(smf::parseCopyrightKeys("\xC9" "DITIONS \xC9T\xC9"), (Keys{QStringLiteral(u"\u00e9ditions \u00e9t\u00e9")}));
    // After a byte order mark: UTF-8, any alphabet.
    EXPECT_EQ(smf::parseCopyrightKeys("\xEF\xBB\xBF" "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\r\nACME"),
              (Keys{QStringLiteral(u"\u0438\u0432\u0430\u043d"), QStringLiteral("acme")}));
    EXPECT_TRUE(smf::parseCopyrightKeys("").empty());
}

TEST(CopyrightCheck, KeysReadBackWholeInTheFormTheyWereWritten)
{
    const struct {
        const char* label;
        QString text;
        std::string bytes;
    } cases[] = {
        {"Western keys stay Windows-1252", QStringLiteral(u"Acme\r\n\u00c9ditions"), "Acme\r\n\xC9" "ditions"},
        {"Cyrillic keys go UTF-8 with a mark", QStringLiteral(u"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"),
         "\xEF\xBB\xBF" "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2"},
    };
    for (const auto& c : cases) {
        // Each case is checked both ways: the text chooses the encoding of its bytes, and those
        // bytes must read back to the same text.
        EXPECT_EQ(smf::copyrightKeysBytes(c.text), c.bytes) << c.label;
        EXPECT_EQ(smf::copyrightKeysText(c.bytes), c.text) << c.label;
    }
}

TEST(CopyrightCheck, KeysInAnyAlphabetMatchTextsOfTheChosenPage)
{
    TempHome home;
    ASSERT_TRUE(writeFile(smf::copyrightKeysPath(),
                          smf::copyrightKeysBytes(QStringLiteral(u"\u0418\u0432\u0430\u043d \u041f\u0435\u0442\u0440\u043e\u0432"))));
    // "(c) ИВАН ПЕТРОВ" in Windows-1251.
    const std::string file = smfHeader(0, 1, 0, 96)
        + smfTrack(meta(0, 0x02, "(c) \xC8\xC2\xC0\xCD \xCF\xC5\xD2\xD0\xCE\xC2") + endOfTrack());
    // The keys file alone is not enough: the texts must be decoded with the chosen page before
    // this key can match.
    EXPECT_FALSE(smf::infoScanBytes(file, smf::InfoSettings(), silentProgress()).alert);   // read as Western
    // Writing the page into the options file in the same home changes how the next scan decodes
    // its texts.
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("CVT Options.ini")), "[Texts]\r\nCodePage=windows-1251\r\n"));
    const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress());
    EXPECT_TRUE(r.alert);
    EXPECT_EQ(r.alertText, "(c) \xC8\xC2\xC0\xCD \xCF\xC5\xD2\xD0\xCE\xC2");   // the bytes, as always
}

TEST(CopyrightCheck, OnlyTheFirstHitOfAScan)
{
    TempHome home;
    ASSERT_TRUE(writeFile(smf::copyrightKeysPath(), "acme\r\n"));
    // The keys path lies inside the temporary home, under this file name.
    EXPECT_EQ(smf::copyrightKeysPath(), home.file(QStringLiteral("CVT Copyright.txt")));
    const std::string file = smfHeader(1, 2, 0, 96)
        + smfTrack(meta(0, 0x02, "(c) 1999 Acme Inc.") + endOfTrack())
        + smfTrack(meta(0, 0x03, "ACME second") + endOfTrack());
    const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress());
    EXPECT_TRUE(r.alert);
    // The second track's text also holds the key, but only the first matching text is reported.
    EXPECT_EQ(r.alertText, "(c) 1999 Acme Inc.");
    // The caption is the text with one blank added on each side.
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
    // Builds a one-track format 0 file around the events and gives the alert text, or "-" when
    // nothing matched, so each case states what reached the check.
    auto alertFor = [](const std::string& events, const smf::InfoSettings& s) {
        const std::string file = smfHeader(0, 1, 0, 96) + smfTrack(events + endOfTrack());
        const smf::InfoResult r = smf::infoScanBytes(file, s, silentProgress());
        return r.alert ? r.alertText : std::string("-");
    };
    // A text event with this identifier makes the file karaoke, which changes which later text
    // events are compared and in what form.
    const std::string kar = meta(0, 0x01, "@KMIDI KARAOKE FILE");
    smf::InfoSettings tempoOn;
    tempoOn.tempo = true;
    smf::InfoSettings textOff;
    textOff.text = false;
    // The cases show karaoke fields cut from their prefix or skipped, syllable marks skipped only
    // in karaoke, and the text and tempo report settings deciding whether the identifier and the
    // tempo bytes are compared.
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
    // The report of this file with no keys message; the unreadable case must begin with it.
    const std::string clean = "\r\nCopyright notice: Acme";
    {   // Missing: no keys, no alert, no message.
        const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress());
        EXPECT_EQ(r.report, clean);
        EXPECT_FALSE(r.alert);
        EXPECT_FALSE(r.error);
        EXPECT_EQ(smf::loadCopyrightKeys(smf::copyrightKeysPath()).status, smf::CopyrightKeys::Status::Missing);
    }
    {   // Present but unreadable (here: a folder of that name): one line, scan complete.
        // A folder at the keys path exists yet cannot be read as a file, so the load reports
        // Unreadable rather than Missing.
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("CVT Copyright.txt")));
        EXPECT_EQ(smf::loadCopyrightKeys(smf::copyrightKeysPath()).status,
                  smf::CopyrightKeys::Status::Unreadable);
        const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings(), silentProgress());
        // rfind from position 0 only matches at the start, so this checks that the report begins
        // with the clean report.
        EXPECT_EQ(r.report.rfind(clean, 0), 0u);
        EXPECT_NE(r.report.find("signature keys file cannot be read"), std::string::npos);
        EXPECT_EQ(std::count(r.report.begin(), r.report.end(), '\n'), 4); // a blank line, then the message
        // A keys file that cannot be read is not an error of the scanned file and raises no alert.
        EXPECT_FALSE(r.alert);
        EXPECT_FALSE(r.error);
    }
}
