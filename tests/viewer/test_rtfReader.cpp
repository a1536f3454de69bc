/*
 * Tests rtf::read on small RTF snippets and on the documents placed in the binary folder,
 * comparing plain text, runs of character formatting, font and colour lookups, and paragraph
 * formats. plainText puts '\n' between paragraphs and for \line, and runSummary flattens every run
 * into one "text|flags" string so a whole formatting sequence is checked by a single vector
 * comparison. Many cases feed broken input, such as truncation, stray braces, overflowing
 * parameters and 100000 nested groups, and expect the text read so far rather than a failure.
 * looksLikeRtf is tested on its own, for how a document's start is recognised.
 */
#include "support/testSupport.h"
#include "viewer/rtfReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The runs of a document as "text|flags" strings, flags b i u s for bold,
// italic, underline, strike; enough to compare formatting in one line.
std::vector<std::string> runSummary(const rtf::Document& doc)
{
    // Flags are appended in the fixed order b, i, u, s, so bold italic always reads "bi". Runs
    // from every paragraph are concatenated with no marker between paragraphs.
    std::vector<std::string> out;
    for (const auto& p : doc.paragraphs)
        for (const auto& r : p.runs) {
            std::string s = r.text.toStdString() + "|";
            if (r.format.bold) s += 'b';
            if (r.format.italic) s += 'i';
            if (r.format.underline) s += 'u';
            if (r.format.strike) s += 's';
            out.push_back(s);
        }
    return out;
}

} // namespace

TEST(RtfReader, PlainTextOfSnippets)
{
    const struct { const char* name; std::string rtf; const char* text; } cases[] = {
        {"simple", R"({\rtf1\ansi Hello world\par})", "Hello world"},
        {"paragraphs", R"({\rtf1 one\par two\par three})", "one\ntwo\nthree"},
        {"empty paragraph kept", R"({\rtf1 a\par\par b})", "a\n\nb"},
        {"line and tab", R"({\rtf1 a\line b\tab c})", "a\nb\tc"},
        {"escaped braces", R"({\rtf1 \{x\} \\ y})", "{x} \\ y"},
        {"hex escape cp1252", R"({\rtf1 caf\'e9 \'80 \'93q\'94})", "caf\u00e9 \u20ac \u201cq\u201d"},
        {"unicode with fallback", R"({\rtf1 caf\u233?!})", "caf\u00e9!"},
        {"unicode negative", R"({\rtf1 \u-4064?x})", "\uf020x"},
        {"uc2 skips two", R"({\rtf1\uc2 \u8364\'80\'80 end})", "\u20ac end"},
        {"uc0 skips none", R"({\rtf1\uc0 \u233 e})", "\u00e9e"},
        {"fallback ends at group", R"({\rtf1\uc3 {\u233 a}bc})", "\u00e9bc"},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8694?})", "\U0001F60A"},
        {"symbols", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~})",
         "\u2014\u2013\u2022\u2018\u2019\u201c\u201d\u00a0"},
        {"control word delimiter", R"({\rtf1\b bold\b0  text})", "bold text"},
        {"raw line ends ignored", "{\\rtf1 ab\r\ncd\n\\par}", "abcd"},
        {"star destination", R"({\rtf1 a{\*\generator Writer 1.0;}b})", "ab"},
        {"unknown star destination", R"({\rtf1 a{\*\xyz {nested} text}b})", "ab"},
        {"pict skipped", R"({\rtf1 a{\pict\pngblip\picw10 89504e470d0a1a0a}b})", "ab"},
        {"tables not text", R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}}{\info{\title T}}x})", "x"},
        {"hidden text", R"({\rtf1 a{\v secret}b})", "ab"},
        {"field result shown", R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link"},
        {"bin data skipped", "{\\rtf1 a{\\*\\blob\\bin3 }}}b}c}", "ac"},
        {"bin in text", "{\\rtf1 a\\bin2 {}b}", "ab"},
        {"table cells", R"({\rtf1 \trowd a\cell b\cell\row c})", "a\tb\t\nc"},
        {"truncated in control word", R"({\rtf1 abc\pa)", "abc"},
        {"truncated hex escape", R"({\rtf1 abc\'e)", "abc"},
        {"bad hex escape", R"({\rtf1 a\'zzb})", "azzb"},
        {"trailing backslash", "{\\rtf1 abc\\", "abc"},
        {"missing closing braces", R"({\rtf1 {\b abc {\i def)", "abc def"},
        {"extra closing braces", R"({\rtf1 a}}}b})", "ab"},
        {"not rtf at all", "just text", "just text"},
        {"empty input", "", ""},
        {"huge parameter", R"({\rtf1\fs99999999999999 x\u99999999999 yz})", "xz"},
    };
    // Each case's name is streamed into the failure message, so a failing snippet can be told
    // apart.
    for (const auto& c : cases)
        EXPECT_EQ(rtf::read(c.rtf).plainText(), QString::fromUtf8(c.text)) << c.name;
}

TEST(RtfReader, CharacterFormattingRuns)
{
    const struct { const char* name; const char* rtf; std::vector<std::string> runs; } cases[] = {
        {"bold then plain", R"({\rtf1 {\b bold} plain})", {"bold|b", " plain|"}},
        {"toggle off by zero", R"({\rtf1\b on\b0 off})", {"on|b", "off|"}},
        {"italic inside bold", R"({\rtf1\b a{\i b}c})", {"a|b", "b|bi", "c|b"}},
        {"underline variants", R"({\rtf1\uldb a\ulnone b\ul c\ul0 d})", {"a|u", "b|", "c|u", "d|"}},
        {"strike", R"({\rtf1\strike s\strike0 n})", {"s|s", "n|"}},
        {"plain resets", R"({\rtf1\b\i\ul x\plain y})", {"x|biu", "y|"}},
        {"group restores after truncation", R"({\rtf1 {\b a}{\i b)", {"a|b", "b|i"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runSummary(rtf::read(c.rtf)), c.runs) << c.name;
}

// \deff0 makes Arial the font of the first run. The \*\panose group inside a font entry is
// skipped, so the name is "Courier New", and a hex escape inside a font name is decoded. The
// colour table's empty first entry is index 0. Rgb holds red in the high byte here (\red255 gives
// 0xFF0000), the reverse of the viewer's swatch values, and \cb sets the highlight just as
// \highlight does.
TEST(RtfReader, FontAndColourTables)
{
    const char* doc = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fmodern{\*\panose 02070309}Courier New;}{\f2 Caf\'e9 Sans;}})"
                      R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue128;}\fs20 )"
                      R"(a{\f1\fs36 b}{\cf1 c}{\highlight2 d}{\f2 e}\cf2\cb1 f\cf0\highlight0 g})";
    const rtf::Document d = rtf::read(doc);
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const auto& runs = d.paragraphs[0].runs;
    // Seven runs, "a" to "g", because every font or colour change starts a new run, even within
    // the same paragraph.
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].format.fontName, "Arial");   // the default font
    EXPECT_EQ(runs[0].format.halfPoints, 20);
    EXPECT_FALSE(runs[0].format.foreground.has_value());
    EXPECT_EQ(runs[1].format.fontName, "Courier New");
    EXPECT_EQ(runs[1].format.halfPoints, 36);
    EXPECT_EQ(runs[2].format.foreground, rtf::Rgb(0xFF0000));
    EXPECT_EQ(runs[3].format.highlight, rtf::Rgb(0x000080));
    EXPECT_EQ(runs[4].format.fontName, QString::fromUtf8("Caf\u00e9 Sans"));
    EXPECT_EQ(runs[5].format.foreground, rtf::Rgb(0x000080));
    EXPECT_EQ(runs[5].format.highlight, rtf::Rgb(0xFF0000));
    EXPECT_FALSE(runs[6].format.foreground.has_value()); // \cf0 is the "auto" entry
    EXPECT_FALSE(runs[6].format.highlight.has_value());
}

// \f7 with no font table gives an empty name. \cf9 and \highlight5 point past the table's two
// entries and give no colour, rather than an error or black.
TEST(RtfReader, UnknownIndexesGiveDefaults)
{
    const rtf::Document d = rtf::read(R"({\rtf1{\colortbl;\red9\green9\blue9;}\f7\cf9\highlight5 x})");
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const auto& f = d.paragraphs[0].runs.at(0).format;
    EXPECT_TRUE(f.fontName.isEmpty());
    EXPECT_FALSE(f.foreground.has_value());
    EXPECT_FALSE(f.highlight.has_value());
}

// Paragraph properties carry across \par until \pard resets them to left alignment and zero
// indents. A later control word, such as \qj after "Right", overrides only its own property. Text
// after the last \par still forms a fifth paragraph.
TEST(RtfReader, ParagraphFormatting)
{
    const rtf::Document d = rtf::read(
        R"({\rtf1\qc\sb120\sa60 Title\par\pard\li720\fi-360 Item\par Next\par\pard\qr Right\par\qj\ri100 J})");
    ASSERT_EQ(d.paragraphs.size(), 5u);
    EXPECT_EQ(d.paragraphs[0].format.alignment, rtf::Alignment::Center);
    EXPECT_EQ(d.paragraphs[0].format.spaceBefore, 120);
    EXPECT_EQ(d.paragraphs[0].format.spaceAfter, 60);
    EXPECT_EQ(d.paragraphs[1].format.alignment, rtf::Alignment::Left);
    EXPECT_EQ(d.paragraphs[1].format.leftIndent, 720);
    EXPECT_EQ(d.paragraphs[1].format.firstIndent, -360);
    EXPECT_EQ(d.paragraphs[2].format.leftIndent, 720); // kept until \pard
    EXPECT_EQ(d.paragraphs[3].format.alignment, rtf::Alignment::Right);
    EXPECT_EQ(d.paragraphs[3].format.leftIndent, 0);
    EXPECT_EQ(d.paragraphs[4].format.alignment, rtf::Alignment::Justify); // the last, unterminated one
    EXPECT_EQ(d.paragraphs[4].format.rightIndent, 100);
}

// The nesting is 100000 levels deep, and the text both inside it and after it must survive.
TEST(RtfReader, DeepNestingDoesNotExhaustMemory)
{
    std::string deep = "{\\rtf1 ";
    deep += std::string(100000, '{') + "x" + std::string(100000, '}') + "y}";
    EXPECT_EQ(rtf::read(deep).plainText(), "xy");
}

// Leading CR, LF and blanks are skipped before the "{\rtf" check. Any other text in front means
// the input is not RTF, and empty input is not RTF.
TEST(RtfReader, RecognisesRtfByItsStart)
{
    EXPECT_TRUE(rtf::looksLikeRtf("{\\rtf1 x}"));
    EXPECT_TRUE(rtf::looksLikeRtf("\r\n  {\\rtf"));
    EXPECT_FALSE(rtf::looksLikeRtf("plain {\\rtf1}"));
    EXPECT_FALSE(rtf::looksLikeRtf(""));
}

// Reads the help document from the binary folder and expects every listed menu command and topic
// in its text. No RTF control word, font table text or brace may leak into the text.
TEST(RtfReader, ShippedDocumentsReadCompletely)
{
    const std::string help = testsupport::readFile(testsupport::binDir() + "/CVT help.rtf");
    ASSERT_TRUE(rtf::looksLikeRtf(help));
    const QString text = rtf::read(help).plainText();
    // The guide explains every command of the main menu.
    for (const char* command :
         {"Copy", "Delete", "Move to directory", "Rename", "Create new directory", "Delete directory",
          "Exit Corvatune", "Tool box", "Karaoke window", "Any Corvatune file", "Main index file", "MIDI Text file",
          "Error log", "Create index for selected directory", "Index settings", "Create a medley",
          "Separate tracks to MIDI files", "MIDI to Text conversion", "KV PlugIn - Repair file",
          "KV PlugIn - File type conversion", "KV PlugIn - Trim silence at start and end of song", "Tool settings",
          "Copyright signature keys", "Delete error log", "Program preferences", "How to use Corvatune?",
          "Development information", "About Corvatune", "About KV PlugIns", "Info settings", "Use Windows colors"})
        EXPECT_TRUE(text.contains(QLatin1String(command))) << command;
    // It describes the program as it is: the karaoke window works, and the
    // code pages, key and tempo, and the batch tool have their sections.
    EXPECT_FALSE(text.contains(QLatin1String("Tool box, Karaoke window")));
    // Takes the first "Karaoke window". The 80 characters from there must not contain "no
    // function".
    const qsizetype karaoke = text.indexOf(QLatin1String("Karaoke window"));
    ASSERT_GE(karaoke, 0);
    EXPECT_FALSE(text.mid(karaoke, 80).contains(QLatin1String("no function"))) << text.mid(karaoke, 80).toStdString();
    for (const char* topic : {"The karaoke window", "Text code pages", "Text code page", "Automatic", "Key", "Tempo",
                              "Lock", "The batch tool", "corvatune-cli", "fanfare-Tp0.midi", "CVT Options.ini",
                              "Several files at once", "Ctrl+A", "Enter", "Space", "Del", "F2", "F5", "Ctrl+C",
                              "Ctrl+M", "Ctrl+F", "Alt+Up, Backspace", "The file no longer exists"})
        EXPECT_TRUE(text.contains(QLatin1String(topic))) << topic;
    for (const char* leaked : {"\\par", "\\f0", "rtf1", "fonttbl", "Courier New;", "{", "}"})
        EXPECT_FALSE(text.contains(QLatin1String(leaked))) << leaked;

    // The notes document is read without the looksLikeRtf check and only needs its two headings in
    // the text.
    const std::string notes = testsupport::readFile(testsupport::binDir() + "/CVT version.rtf");
    const QString notesText = rtf::read(notes).plainText();
    EXPECT_TRUE(notesText.contains("Version 2.0"));
    EXPECT_TRUE(notesText.contains("Credits"));
}
