// The karaoke screen: a song's lyrics in large type, a few lines at a
// time, the words already sung in their own colour.
//
// The view only draws. Which syllable is sung and which lines are shown
// come from the song's Lyrics (smf/lyrics.h) at the position it is given;
// the texts come decoded, so the view knows nothing of code pages.
#pragma once

#include "smf/lyrics.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class KaraokeLyricsView : public QWidget {
    Q_OBJECT
public:
    // A song as the screen shows it.
    struct Song {
        smf::Lyrics lyrics;
        QStringList syllables;   // each syllable's text, decoded
        QString heading;         // title(s) and language; may be empty
        QString message;         // shown in place of lyrics when there are none
    };

    explicit KaraokeLyricsView(QWidget* parent = nullptr);

    void setSong(Song song);
    // The position in the song's own time (milliseconds).
    void setPosition(int64_t ms);
    // The type of the lyrics (the heading is set smaller), and the colours
    // of words still to sing, of the background and of words already sung.
    void setLook(const QFont& font, const QColor& fore, const QColor& back, const QColor& sung);

    // What is on the screen now.
    const Song& song() const { return m_song; }
    int64_t position() const { return m_ms; }
    // The last syllable sung (-1: none yet).
    int sungSyllable() const { return m_sung; }
    // The song's lines on the screen, top to bottom (indexes into lyrics.lines).
    std::vector<size_t> shownLines() const;
    // Where syllable `i` is drawn; empty when it is not on the screen.
    QRect syllableRect(size_t i) const;
    QColor foreColor() const { return m_fore; }
    QColor sungColor() const { return m_sungColor; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // One line on the screen: its type (made smaller when the line is too
    // wide for the window), its box, and where each syllable starts.
    struct ShownLine {
        size_t line = 0;
        QFont font;
        QRect box;
        int baseline = 0;
        std::vector<int> x;   // left edge of each syllable, and the line's right end
    };

    void arrange();
    int margin() const;
    QFont headingFont() const;
    QFont fitted(const QFont& font, const QString& text, int width) const;

    Song m_song;
    int64_t m_ms = 0;
    int m_sung = -1;
    int m_screenLine = -1;
    QFont m_font;
    QColor m_fore, m_back, m_sungColor;

    // The arrangement for the window's size and the screen line.
    std::vector<ShownLine> m_shown;
    QRect m_headingBox;
    QRect m_messageBox;
};
