/*
 * Converts the reader's paragraph-and-run structure into a QTextDocument. blockFormat maps a
 * paragraph's alignment, indents and spacing from twips to pixels, and charFormat maps a run's
 * font, size, style and colours. fill clears the document, sets RTF's default tab spacing and
 * writes every paragraph through one cursor inside a single edit block. The first paragraph reuses
 * the empty block of the cleared document; each later one opens a new block.
 */
#include "viewer/guiRichText.h"

#include "widgets/guiTwips.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace richtext {

namespace {

QColor toColor(rtf::Rgb rgb)
{
    // Rgb holds 0xRRGGBB, so each shift and mask takes out one byte: 0x336699 gives red 0x33 (51),
    // green 0x66 (102) and blue 0x99 (153).
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QTextBlockFormat blockFormat(const rtf::ParagraphFormat& p)
{
    QTextBlockFormat f;
    switch (p.alignment) {
    case rtf::Alignment::Left: f.setAlignment(Qt::AlignLeft); break;
    case rtf::Alignment::Center: f.setAlignment(Qt::AlignHCenter); break;
    case rtf::Alignment::Right: f.setAlignment(Qt::AlignRight); break;
    case rtf::Alignment::Justify: f.setAlignment(Qt::AlignJustify); break;
    }
    // Horizontal lengths go through toPixelsX and vertical spacing through toPixelsY. Qt measures
    // the text indent from the left margin, as RTF measures \fi from \li, so a negative
    // firstIndent pulls the first line out to the left.
    f.setLeftMargin(twips::toPixelsX(p.leftIndent));
    f.setRightMargin(twips::toPixelsX(p.rightIndent));
    f.setTextIndent(twips::toPixelsX(p.firstIndent));
    f.setTopMargin(twips::toPixelsY(p.spaceBefore));
    f.setBottomMargin(twips::toPixelsY(p.spaceAfter));
    // A hanging indent has an implied tab stop at the left indent, so a
    // bullet or a term followed by a tab lines up with the wrapped lines.
    // (Qt measures tab stops from the start of the first line.)
    if (p.firstIndent < 0)
        f.setTabPositions({QTextOption::Tab(twips::toPixelsX(-p.firstIndent), QTextOption::LeftTab)});
    // A paragraph with firstIndent 0 or more gets no explicit tab positions and uses the
    // document's default tab distance.
    return f;
}

QTextCharFormat charFormat(const rtf::CharFormat& c)
{
    QTextCharFormat f;
    // An empty name leaves the family unset, so the document's default family applies.
    if (!c.fontName.isEmpty())
        f.setFontFamilies({c.fontName});
    // RTF sizes are in half points: 24 gives 12 pt and 21 gives 10.5 pt.
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    switch (c.vertical) {
    case rtf::VerticalAlign::Normal: break;
    case rtf::VerticalAlign::Superscript: f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); break;
    case rtf::VerticalAlign::Subscript: f.setVerticalAlignment(QTextCharFormat::AlignSubScript); break;
    }
    // An absent colour sets no brush at all, so the palette's text colour or no background
    // applies.
    if (c.foreground)
        f.setForeground(toColor(*c.foreground));
    if (c.highlight)
        f.setBackground(toColor(*c.highlight));
    return f;
}

} // namespace

void fill(QTextDocument& doc, const rtf::Document& source)
{
    // Clearing first makes fill a replacement rather than an append.
    doc.clear();
    // RTF's default tab stops are half an inch apart.
    QTextOption option = doc.defaultTextOption();
    // 720 twips is the half inch named above.
    option.setTabStopDistance(twips::toPixelsX(720));
    doc.setDefaultTextOption(option);
    QTextCursor cursor(&doc);
    // Groups every insertion into one undo step.
    cursor.beginEditBlock();
    bool first = true;
    for (const rtf::Paragraph& p : source.paragraphs) {
        // The block's own character format comes from the paragraph's first run, so an empty
        // paragraph or a cursor at the block start shows that run's font and size; a paragraph
        // without runs gets a default format.
        const QTextCharFormat startFormat = p.runs.empty() ? QTextCharFormat() : charFormat(p.runs.front().format);
        // A cleared document already holds one empty block. Inserting a new block for the first
        // paragraph would leave an empty first line above it.
        if (first) {
            cursor.setBlockFormat(blockFormat(p.format));
            cursor.setBlockCharFormat(startFormat);
            first = false;
        } else {
            cursor.insertBlock(blockFormat(p.format), startFormat);
        }
        // Runs are inserted in order, each with its own format. Tabs and U+2028 line separators
        // stay inside the block, and no run holds '\n', so one paragraph never splits into two
        // blocks.
        for (const rtf::Run& r : p.runs)
            cursor.insertText(r.text, charFormat(r.format));
    }
    cursor.endEditBlock();
}

} // namespace richtext
