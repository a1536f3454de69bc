// Decoding MIDI texts with the user's code page choice, the names the batch
// tool takes, and the options file that stores the choice.
#include "settings/optionsFile.h"
#include "common/textCodec.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace testsupport;
using namespace textcodec;

namespace {

QString u(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

// The bytes start with a plain 'A', which every page reads the same, followed by four high bytes
// that each page maps to its own characters.
TEST(TextCodec, SameBytesReadDifferentlyUnderEachPage)
{
    const std::string bytes = "A\xC0\xE1\xE2\xEC";
    const struct {
        CodePage page;
        QString expected;
    } cases[] = {
        {CodePage::Western, u(u"A\u00C0\u00E1\u00E2\u00EC")},
        {CodePage::Cyrillic, u(u"A\u0410\u0431\u0432\u043C")},
        {CodePage::Greek, u(u"A\u0390\u03B1\u03B2\u03BC")},
        {CodePage::CentralEuropean, u(u"A\u0154\u00E1\u00E2\u011B")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(bytes, c.page), c.expected) << codePageLabel(c.page).toStdString();
}

TEST(TextCodec, MultiByteAsianPagesAndBadBytes)
{
    // Literals such as "a\xFF" "b" are split so the hex escape ends before the letter; joined,
    // \xFFb would be read as a single escape.
    const struct {
        const char* label;
        CodePage page;
        std::string bytes;
        QString expected;
    } cases[] = {
        {"Japanese", CodePage::Japanese, "\x93\xfa\x96{", u(u"\u65E5\u672C")},
        // 5Ch after a lead byte is a trail byte, alone it stays the backslash.
        {"Japanese backslash", CodePage::Japanese, "\\\x83\x5C", u(u"\\\u30BD")},
        {"Chinese", CodePage::Chinese, "\xd6\xd0\xce\xc4", u(u"\u4E2D\u6587")},
        {"Korean", CodePage::Korean, "\xc7\xd1\xb1\xb9", u(u"\uD55C\uAD6D")},
        // A lead byte cut off by the end, and a byte no page defines.
        {"cut off", CodePage::Japanese, "ab\x93", u(u"ab\uFFFD")},
        {"invalid in the middle", CodePage::Korean, "a\xFF" "b", u(u"a\uFFFDb")},
        {"undefined in 1251", CodePage::Cyrillic, "a\x98" "b", u(u"a\uFFFDb")},
        {"bad UTF-8", CodePage::Utf8, "a\xC0\x80" "b", u(u"a\uFFFD\uFFFDb")},
        // Western keeps every byte (undefined ones as their own code point).
        {"undefined in 1252", CodePage::Western, "\x81", u(u"\u0081")},
        {"empty", CodePage::Chinese, "", QString()},
    };
    // Each byte a page cannot decode becomes one U+FFFD, and a plain byte after it is still read
    // on its own.
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.bytes, c.page), c.expected) << c.label;
}

TEST(TextCodec, AutomaticTakesUtf8OnlyWhenTheTextIsUtf8)
{
    // The fields are Automatic and the chosen page.
    const TextDecoding autoCyrillic{true, CodePage::Cyrillic};
    const QString privet = u(u"\u041F\u0440\u0438\u0432\u0435\u0442");
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    const std::string cp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";

    // With Automatic on, text that passes looksLikeUtf8 settles to UTF-8 and anything else to the
    // chosen page, so both byte forms of the word decode alike.
    EXPECT_EQ(settledPage(autoCyrillic, utf8), CodePage::Utf8);
    EXPECT_EQ(decode(utf8, autoCyrillic), privet);
    EXPECT_EQ(settledPage(autoCyrillic, cp1251), CodePage::Cyrillic);
    EXPECT_EQ(decode(cp1251, autoCyrillic), privet);
    // Without Automatic the UTF-8 bytes are read in the page.
    EXPECT_EQ(decode(utf8, TextDecoding{false, CodePage::Cyrillic}), u(u"\u0420\u045F\u0421\u0402\u0420\u0451\u0420\u0406\u0420\u00B5\u0421\u201A"));

    // looksLikeUtf8 asks for at least one multi-byte sequence and rejects overlong forms,
    // surrogates, cut-off sequences and code points past U+10FFFF, so plain ASCII does not switch
    // the page.
    const struct {
        const char* label;
        std::string bytes;
        bool utf8;
    } rule[] = {
        {"ASCII only says nothing", "Hello", false},
        {"two-byte sequence", "caf\xC3\xA9", true},
        {"four-byte sequence", "\xF0\x9F\x8E\xA4", true},
        {"Windows-1252 e acute", "caf\xE9", false},
        {"overlong form", "\xC0\xAF", false},
        {"UTF-16 surrogate", "\xED\xA0\x80", false},
        {"cut off at the end", "ab\xE2\x82", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& r : rule)
        EXPECT_EQ(looksLikeUtf8(r.bytes), r.utf8) << r.label;
}

TEST(TextCodec, NamesTheBatchToolTakes)
{
    // 'auto' keeps the base page and turns Automatic on, while every other accepted name gives its
    // page with Automatic off; names ignore case and take bare numbers, cp and windows- prefixes
    // and common aliases, unknown pages give nullopt, and each name codePageName stores parses
    // back to its page.
    const TextDecoding base{false, CodePage::Greek};
    const struct {
        const char* name;
        std::optional<TextDecoding> expected;
    } cases[] = {
        {"auto", TextDecoding{true, CodePage::Greek}},
        {"AUTO", TextDecoding{true, CodePage::Greek}},
        {"utf-8", TextDecoding{false, CodePage::Utf8}},
        {"UTF8", TextDecoding{false, CodePage::Utf8}},
        {"1251", TextDecoding{false, CodePage::Cyrillic}},
        {"cp1251", TextDecoding{false, CodePage::Cyrillic}},
        {"Windows-1251", TextDecoding{false, CodePage::Cyrillic}},
        {"1252", TextDecoding{false, CodePage::Western}},
        {"cp1257", TextDecoding{false, CodePage::Baltic}},
        {"shift_jis", TextDecoding{false, CodePage::Japanese}},
        {"Shift-JIS", TextDecoding{false, CodePage::Japanese}},
        {"cp932", TextDecoding{false, CodePage::Japanese}},
        {"gbk", TextDecoding{false, CodePage::Chinese}},
        {"euc-kr", TextDecoding{false, CodePage::Korean}},
        {"1258", std::nullopt},
        {"latin9", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseCodePageName(QString::fromLatin1(c.name), base), c.expected) << c.name;

    // Every stored name reads back as its page.
    for (CodePage page : allCodePages())
        EXPECT_EQ(parseCodePageName(codePageName(page)), (TextDecoding{false, page}))
            << codePageName(page).toStdString();
}

TEST(OptionsFile, StoresTheChoiceBesideTheSettingsFile)
{
    TempHome home;
    // defaultPath is the options file name inside the temporary home.
    const QString path = home.file(QString::fromLatin1(kOptionsFileName));
    EXPECT_EQ(OptionsFile::defaultPath(), path);

    // No file: Western, Automatic off.
    EXPECT_EQ(loadTextDecoding(), (TextDecoding{false, CodePage::Western}));

    EXPECT_EQ(saveTextDecoding({true, CodePage::Japanese}), QString());
    // Saving writes a Texts section with CRLF line ends, the page under its stored name and
    // Automatic as 1.
    EXPECT_EQ(readFile(path), "[Texts]\r\nCodePage=shift_jis\r\nAutomatic=1\r\n");
    // The TextDecoding is wrapped in parentheses because the comma in its braces would otherwise
    // split the macro's arguments.
    EXPECT_EQ(loadTextDecoding(), (TextDecoding{true, CodePage::Japanese}));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("Corvatune.ini"))))
        << "the settings file is none of this file's business";

    // Lines the program does not know survive; names and keys in any case.
    ASSERT_TRUE(writeFile(path, "; my notes\n[karaoke]\nFont=Arial\n\n[TEXTS]\n codepage = cp1251 \nOther=x\n"));
    // Section and key match in any case, with blanks around key and value trimmed.
    EXPECT_EQ(loadTextDecoding(), (TextDecoding{false, CodePage::Cyrillic}));
    // Saving rewrites the CodePage line in place under its own spelling, keeps comments, other
    // sections, unknown keys and the section header as written, adds the missing Automatic key at
    // the end of the section and turns every line end into CRLF.
    EXPECT_EQ(saveTextDecoding({true, CodePage::Greek}), QString());
    EXPECT_EQ(readFile(path),
              "; my notes\r\n[karaoke]\r\nFont=Arial\r\n\r\n[TEXTS]\r\nCodePage=windows-1253\r\nOther=x\r\n"
              "Automatic=1\r\n");

    // Values that mean nothing give the defaults.
    ASSERT_TRUE(writeFile(path, "[Texts]\r\nCodePage=klingon\r\nAutomatic=yes\r\n"));
    // An unknown page and an Automatic value of 'yes' both give the defaults.
    EXPECT_EQ(loadTextDecoding(), (TextDecoding{false, CodePage::Western}));

    // A file that cannot be read is reported and left alone.
    ASSERT_TRUE(QFile::remove(path));
    // A directory in place of the options file: loading falls back to the defaults, and saving
    // returns a message without removing it.
    ASSERT_TRUE(QDir(home.path()).mkdir(QString::fromLatin1(kOptionsFileName)));
    EXPECT_EQ(loadTextDecoding(), (TextDecoding{false, CodePage::Western}));
    const QString message = saveTextDecoding({false, CodePage::Korean});
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
}
