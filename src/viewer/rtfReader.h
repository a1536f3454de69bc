// A compact reader for the rich-text documents the viewer shows (the help,
// the development notes, any .rtf file the user opens). It turns the RTF
// bytes into a neutral structure of paragraphs and formatted runs that the
// viewer window builds its document from.
//
// It understands groups, the font and colour tables, character formatting
// (\b \i \ul \strike \super \sub \f \fs \cf \highlight \cb \plain), the
// paragraph controls (\par \pard \line \tab \ql \qc \qr \qj \li \ri \fi \sb
// \sa, \cell and \row as tab and paragraph end), the \'hh escapes (code page
// 1252), \uN with \ucN fallback skipping, and the symbol words (\emdash,
// \bullet, \lquote ...). Destinations that carry no visible text (\*
// groups, pictures, objects, the style sheet, the information block,
// headers and footers ...) are skipped. \bin data is skipped by length.
//
// Reading never fails: malformed or truncated input (unbalanced braces, a
// control word cut off at the end, text that is not RTF at all) gives the
// text that could be read.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rtf {

// A colour as 0xRRGGBB.
using Rgb = uint32_t;

enum class VerticalAlign { Normal, Superscript, Subscript };

struct CharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    VerticalAlign vertical = VerticalAlign::Normal;
    QString fontName;             // empty: no font table entry named
    int halfPoints = 24;          // font size in half points (\fs); RTF's default is 12 pt
    std::optional<Rgb> foreground; // none: the automatic text colour
    std::optional<Rgb> highlight;  // none: no highlight / background

    bool operator==(const CharFormat&) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

struct ParagraphFormat {
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;     // twips
    int rightIndent = 0;    // twips
    int firstIndent = 0;    // twips, relative to the left indent (may be negative)
    int spaceBefore = 0;    // twips
    int spaceAfter = 0;     // twips

    bool operator==(const ParagraphFormat&) const = default;
};

// Text with one format. A forced line break (\line) inside a paragraph is
// the character U+2028 (line separator); a tab is '\t'.
struct Run {
    QString text;
    CharFormat format;
};

struct Paragraph {
    std::vector<Run> runs;
    ParagraphFormat format;

    QString text() const;
};

struct Document {
    std::vector<Paragraph> paragraphs;

    // Paragraphs joined by '\n', line breaks as '\n'.
    QString plainText() const;
};

// Reads RTF bytes. Text outside any known construct is taken as it is.
Document read(std::string_view bytes);

// True when the bytes begin (after white space) with "{\rtf": a file that
// merely carries the .rtf extension is better shown as plain text.
bool looksLikeRtf(std::string_view bytes);

} // namespace rtf
