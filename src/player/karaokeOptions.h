// The karaoke window's look and place, kept in "CVT Options.ini" (section
// [Karaoke]) so that "Corvatune.ini" stays as it is.
//
// A value the user has not chosen in the karaoke window is not stored: it
// follows the text viewer's choice (font, bold state, text and background
// colour), which the caller passes as the defaults. The size of the type
// and the colour of sung words have defaults of their own.
#pragma once

#include "settings/optionsFile.h"

#include <QString>
#include <cstdint>
#include <optional>

struct KaraokeLook {
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 144;
    static constexpr int kDefaultFontSize = 28;
    static constexpr int32_t kDefaultSungColor = 0x00D06000;   // blue, &H00BBGGRR

    QString font = QStringLiteral("Arial");
    int fontSize = kDefaultFontSize;       // points
    int bold = 0;                          // check box state 0 or 1
    int32_t foreColor = 0;                 // words still to sing
    int32_t backColor = 0x00FFFFFF;
    int32_t sungColor = kDefaultSungColor; // words already sung
    bool operator==(const KaraokeLook&) const = default;
};

// The window's place in twips; nothing until the window has been placed.
struct KaraokePlace {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const KaraokePlace&) const = default;
};

// Keys of the section, one per look value.
enum class KaraokeKey { Font, FontSize, FontBold, ForeColor, BackColor, SungColor };

// The look the file holds, with `defaults` where it holds nothing usable.
KaraokeLook karaokeLookFrom(const OptionsFile& options, const KaraokeLook& defaults);
std::optional<KaraokePlace> karaokePlaceFrom(const OptionsFile& options);

// Sets one look value, or the place, in `options` (the font size clamped
// to its range).
void setKaraokeValue(OptionsFile& options, const KaraokeLook& look, KaraokeKey key);
void setKaraokePlace(OptionsFile& options, const KaraokePlace& place);
// A font size as typed: its leading whole number, clamped; nothing when
// the text holds no number.
std::optional<int> karaokeFontSize(const QString& text);

// Writes into the program folder's options file, changing only the named
// values and keeping every other line. Empty on success, otherwise what
// could not be read or written.
QString saveKaraokeValue(const KaraokeLook& look, KaraokeKey key);
QString saveKaraokePlace(const KaraokePlace& place);
