// How texts inside MIDI files are decoded for display. MIDI texts carry no
// code page: Western, Cyrillic and Japanese collections are all common, so
// the user chooses one, optionally with Automatic, which takes a text that
// is valid UTF-8 (with at least one multi-byte sequence) as UTF-8, and
// otherwise asks a character set detector (uchardet) which page the text
// is in, keeping the chosen page when the detector is unsure.
//
// Only the display changes: every file the program writes keeps the bytes
// of the MIDI file. Decoding never fails; a byte sequence the page does not
// define becomes U+FFFD (Western keeps the rule of common/codePage.h).
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <vector>

namespace textcodec {

enum class CodePage {
    Western,          // Windows-1252, the program's own 8-bit page
    CentralEuropean,  // Windows-1250
    Cyrillic,         // Windows-1251
    Greek,            // Windows-1253
    Turkish,          // Windows-1254
    Hebrew,           // Windows-1255
    Arabic,           // Windows-1256
    Baltic,           // Windows-1257
    Japanese,         // Shift-JIS as Windows has it (code page 932)
    Chinese,          // GBK (code page 936)
    Korean,           // EUC-KR and its Windows extension (code page 949)
    Utf8,             // Unicode UTF-8
};

// Every page, in the order a menu lists them.
const std::vector<CodePage>& allCodePages();

// What a menu shows: "Western (Windows-1252)", "Japanese (Shift-JIS)", ...
QString codePageLabel(CodePage page);
// The name stored in the options file and accepted by the batch tool:
// "windows-1252", "shift_jis", "gbk", "euc-kr", "utf-8".
QString codePageName(CodePage page);

// The user's choice: a page, and whether UTF-8 texts are recognised.
struct TextDecoding {
    bool automatic = false;
    CodePage page = CodePage::Western;
    bool operator==(const TextDecoding&) const = default;
};

// Reads a name as the batch tool and the options file take it (case does
// not matter): "auto", "utf-8", a Windows number or name ("1251", "cp1251",
// "windows-1251"), "shift_jis", "gbk", "euc-kr" (and the numbers 932, 936,
// 949). "auto" keeps the page of `base` and switches Automatic on; any
// other name is that page with Automatic off. Nothing for an unknown name.
std::optional<TextDecoding> parseCodePageName(const QString& name, TextDecoding base = {});
// The names parseCodePageName takes, for usage texts.
QString codePageNamesHelp();

// True when `bytes` is valid UTF-8 holding at least one multi-byte
// sequence (pure ASCII reads the same in every page and says nothing).
bool looksLikeUtf8(std::string_view bytes);

// The page the detector finds for `sample`, when it is one of the offered
// pages and the finding is firm: the sample holds enough bytes above ASCII
// to tell, and decodes in that page without a byte it does not define.
// Nothing otherwise.
std::optional<CodePage> detectedPage(std::string_view sample);

// The page a body of text is shown in: with Automatic on, UTF-8 when
// `sample` looks like UTF-8, else the detected page, else the chosen page;
// with Automatic off the chosen page. Settle it once for texts that belong
// together (all lyrics of a song), then decode each.
CodePage settledPage(const TextDecoding& choice, std::string_view sample);

// Which page texts are shown in, for the windows: "Code page: Cyrillic
// (Windows-1251)", with ", found by Automatic" when Automatic settled on a
// page other than the chosen one.
QString pageNote(const TextDecoding& choice, CodePage shown);

QString decode(std::string_view bytes, CodePage page);
// Settles the page on `bytes` itself, then decodes them.
QString decode(std::string_view bytes, const TextDecoding& choice);

} // namespace textcodec
