/*
 * Lays out and paints the lyrics. setSong, setLook, a resize and a change of screen line each run
 * arrange. arrange fills m_shown, one entry per visible line with its fitted font, row box,
 * baseline and syllable x positions, plus the heading and message boxes; paintEvent only draws
 * from that layout. Syllables up to m_sung are drawn in the sung colour.
 */
#include "player/guiKaraokeView.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// The heading is set at this share of the lyrics' size.
constexpr double kHeadingScale = 0.5;
// Half-size headings never drop below 8 pt.
constexpr double kMinHeadingPoints = 8;
// Lines of lyrics stand this far apart, in line spacings of their type.
constexpr int kRowSpacingPercent = 120;
// A line too wide for the window is set smaller, down to this size.
constexpr double kMinLinePoints = 4;

} // namespace

KaraokeLyricsView::KaraokeLyricsView(QWidget* parent)
    : QWidget(parent), m_fore(Qt::black), m_back(Qt::white), m_sungColor(Qt::blue)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_font = font();
    m_font.setPointSizeF(28);
}

void KaraokeLyricsView::setSong(Song song)
{
    m_song = std::move(song);
    // Pads the syllable texts so every syllable index of the lyrics has a string; arrange and
    // paintEvent index them by that index.
    while (m_song.syllables.size() < qsizetype(m_song.lyrics.syllables.size()))
        m_song.syllables.append(QString());
    // Derived from the stored position, so a new song shows the point where the player already is.
    m_sung = m_song.lyrics.syllableAt(m_ms);
    m_screenLine = m_song.lyrics.screenLineAt(m_ms);
    arrange();
    update();
}

void KaraokeLyricsView::setPosition(int64_t ms)
{
    m_ms = ms;
    const int sung = m_song.lyrics.syllableAt(ms);
    const int screenLine = m_song.lyrics.screenLineAt(ms);
    // Most position updates change neither value and cost nothing. A new sung syllable only
    // repaints; only a new screen line runs the layout again.
    if (sung == m_sung && screenLine == m_screenLine)
        return;
    m_sung = sung;
    if (screenLine != m_screenLine) {
        m_screenLine = screenLine;
        arrange();
    }
    update();
}

void KaraokeLyricsView::setLook(const QFont& font, const QColor& fore, const QColor& back, const QColor& sung)
{
    m_font = font;
    m_fore = fore;
    m_back = back;
    m_sungColor = sung;
    arrange();
    update();
}

std::vector<size_t> KaraokeLyricsView::shownLines() const
{
    std::vector<size_t> lines;
    for (const ShownLine& s : m_shown)
        lines.push_back(s.line);
    return lines;
}

QRect KaraokeLyricsView::syllableRect(size_t i) const
{
    for (const ShownLine& s : m_shown) {
        const smf::LyricLine& line = m_song.lyrics.lines[s.line];
        if (i >= line.first && i < line.first + line.count) {
            const size_t k = i - line.first;
            // x holds count + 1 edges, so a syllable's width is the gap to the next edge; e.g. x =
            // {100, 140, 190} gives syllable k = 1 the span 140 to 190.
            return QRect(s.x[k], s.box.top(), s.x[k + 1] - s.x[k], s.box.height());
        }
    }
    return {};
}

int KaraokeLyricsView::margin() const
{
    // A thirtieth of the shorter side, at least 8 px; e.g. 600×400 gives 13.
    return std::max(8, std::min(width(), height()) / 30);
}

QFont KaraokeLyricsView::headingFont() const
{
    QFont f = m_font;
    f.setPointSizeF(std::max(kMinHeadingPoints, m_font.pointSizeF() * kHeadingScale));
    return f;
}

QFont KaraokeLyricsView::fitted(const QFont& font, const QString& text, int width) const
{
    QFont f = font;
    for (int tries = 0; tries < 8; ++tries) {
        const int w = QFontMetrics(f).horizontalAdvance(text);
        if (w <= width || f.pointSizeF() <= kMinLinePoints)
            break;
        // Scales by the overshoot, with 2% to spare, so the next measure lands just inside. E.g.
        // 28 pt text 1000 px wide in 700 px becomes 28 × 0.7 × 0.98 ≈ 19.2 pt. It never goes below
        // 4 pt and makes at most eight tries.
        f.setPointSizeF(std::max(kMinLinePoints, f.pointSizeF() * width / w * 0.98));
    }
    return f;
}

void KaraokeLyricsView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    arrange();
}

void KaraokeLyricsView::arrange()
{
    m_shown.clear();
    m_headingBox = {};
    m_messageBox = {};
    const int pad = margin();
    QRect area = rect().adjusted(pad, pad, -pad, -pad);
    // A window smaller than twice the margin shows nothing.
    if (area.width() <= 0 || area.height() <= 0)
        return;

    if (!m_song.heading.isEmpty()) {
        const int h = QFontMetrics(headingFont()).lineSpacing();
        m_headingBox = QRect(area.left(), area.top(), area.width(), h);
        // The heading row plus half a row of gap above the lyrics.
        area.setTop(area.top() + h + h / 2);
    }
    const smf::Lyrics& lyrics = m_song.lyrics;
    if (lyrics.empty()) {
        // With no lyrics, the rest of the area holds the song's message.
        m_messageBox = area;
        return;
    }

    // As many rows as fit (at least one), filled from the first line to
    // show with the lines of its page.
    const int rowHeight = std::max(1, QFontMetrics(m_font).lineSpacing() * kRowSpacingPercent / 100);
    // E.g. 500 px of area and 60 px rows give 8 rows.
    const size_t rows = size_t(std::max(1, area.height() / rowHeight));
    const size_t first = lyrics.firstShownLine(m_screenLine, rows);
    size_t end = first;
    // Stops at the row count or at the first line of another page, so two pages never share the
    // screen.
    while (end < lyrics.lines.size() && end - first < rows && lyrics.lines[end].page == lyrics.lines[first].page)
        ++end;

    const int block = int(end - first) * rowHeight;
    // The block is centred vertically; e.g. 3 rows of 60 px in 500 px start 160 px down.
    int top = area.top() + std::max(0, (area.height() - block) / 2);
    for (size_t l = first; l < end; ++l, top += rowHeight) {
        const smf::LyricLine& line = lyrics.lines[l];
        QString text;
        for (size_t i = line.first; i < line.first + line.count; ++i)
            text += m_song.syllables[qsizetype(i)];
        ShownLine s;
        s.line = l;
        s.font = fitted(m_font, text, area.width());
        const QFontMetrics fm(s.font);
        // Centred horizontally, or at the left edge when even the smallest fitted font is too
        // wide.
        const int left = area.left() + std::max(0, (area.width() - fm.horizontalAdvance(text)) / 2);
        s.box = QRect(area.left(), top, area.width(), rowHeight);
        // Centres the font's height inside the row and puts the baseline at its ascent.
        s.baseline = top + (rowHeight - fm.height()) / 2 + fm.ascent();
        // Each syllable starts where the text before it ends, so the line
        // reads as one text however it is coloured.
        QString before;
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            s.x.push_back(left + fm.horizontalAdvance(before));
            before += m_song.syllables[qsizetype(i)];
        }
        s.x.push_back(left + fm.horizontalAdvance(before));
        m_shown.push_back(std::move(s));
    }
}

void KaraokeLyricsView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The widget is marked as painting opaquely, so the whole background must be filled on every
    // paint.
    p.fillRect(rect(), m_back);
    p.setRenderHint(QPainter::TextAntialiasing);

    if (!m_headingBox.isEmpty()) {
        const QFont f = headingFont();
        p.setFont(f);
        p.setPen(m_fore);
        // A heading wider than the window is cut with an ellipsis instead of shrunk.
        const QString shown = QFontMetrics(f).elidedText(m_song.heading, Qt::ElideRight, m_headingBox.width());
        p.drawText(m_headingBox, Qt::AlignHCenter | Qt::AlignVCenter, shown);
    }

    if (!m_messageBox.isEmpty() && !m_song.message.isEmpty()) {
        // Large type, set smaller when the message does not fit.
        QFont f = m_font;
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // The message shrinks by 20% per try until it fits its box, for at most eight tries, down
        // to 4 pt.
        for (int tries = 0; tries < 8 && f.pointSizeF() > kMinLinePoints; ++tries) {
            const QRect need = QFontMetrics(f).boundingRect(m_messageBox, flags, m_song.message);
            if (need.width() <= m_messageBox.width() && need.height() <= m_messageBox.height())
                break;
            f.setPointSizeF(std::max(kMinLinePoints, f.pointSizeF() * 0.8));
        }
        p.setFont(f);
        p.setPen(m_fore);
        p.drawText(m_messageBox, flags, m_song.message);
    }

    for (const ShownLine& s : m_shown) {
        const smf::LyricLine& line = m_song.lyrics.lines[s.line];
        p.setFont(s.font);
        for (size_t k = 0; k < line.count; ++k) {
            const size_t i = line.first + k;
            // Every syllable at or before m_sung is coloured as sung, so a negative m_sung colours
            // none.
            p.setPen(int(i) <= m_sung ? m_sungColor : m_fore);
            p.drawText(QPoint(s.x[k], s.baseline), m_song.syllables[qsizetype(i)]);
        }
    }
}
