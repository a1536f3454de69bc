/*
 * Reads and writes the karaoke screen's look and window place in the options file's "Karaoke"
 * section. Reading starts from the given defaults and keeps each default whose stored value is
 * missing or unusable, while the place is taken whole or not at all. Writing turns each value back
 * into text, and the save functions wrap those writes in OptionsFile::change and return its
 * result.
 */
#include "player/karaokeOptions.h"

#include <algorithm>
#include <cstdint>

namespace {

const QString kSection = QStringLiteral("Karaoke");

QString keyName(KaraokeKey key)
{
    switch (key) {
    case KaraokeKey::Font: return QStringLiteral("Font");
    case KaraokeKey::FontSize: return QStringLiteral("FontSize");
    case KaraokeKey::FontBold: return QStringLiteral("FontBold");
    case KaraokeKey::ForeColor: return QStringLiteral("ForeColor");
    case KaraokeKey::BackColor: return QStringLiteral("BackColor");
    case KaraokeKey::SungColor: return QStringLiteral("SungColor");
    }
    return {};
}

const char* const kPlaceKeys[] = {"PositionX", "PositionY", "SizeX", "SizeY"};

// Null for a missing entry or for text that is not a whole number after trimming, so "12x" and ""
// both give null.
std::optional<int64_t> wholeNumber(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qlonglong v = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(v) : std::nullopt;
}

// A colour as stored: a signed 32-bit value (system colours are negative).
std::optional<int32_t> colorValue(const std::optional<QString>& text)
{
    const auto v = wholeNumber(text);
    // Accepts both the signed and the unsigned reading of 32 bits and keeps the low 32 bits, so
    // 4294967295 and -1 both give -1.
    if (!v || *v < INT32_MIN || *v > int64_t(UINT32_MAX))
        return std::nullopt;
    return int32_t(uint32_t(uint64_t(*v) & 0xFFFFFFFFu));
}

QString valueText(const KaraokeLook& look, KaraokeKey key)
{
    switch (key) {
    case KaraokeKey::Font: return look.font;
    case KaraokeKey::FontSize:
        // A size outside the allowed range is written clamped to that range.
        return QString::number(std::clamp(look.fontSize, KaraokeLook::kMinFontSize, KaraokeLook::kMaxFontSize));
    // Any bold value other than 1 is written as 0.
    case KaraokeKey::FontBold: return QString::number(look.bold == 1 ? 1 : 0);
    case KaraokeKey::ForeColor: return QString::number(look.foreColor);
    case KaraokeKey::BackColor: return QString::number(look.backColor);
    case KaraokeKey::SungColor: return QString::number(look.sungColor);
    }
    return {};
}

} // namespace

std::optional<int> karaokeFontSize(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    // Only the leading digits count, at most nine of them, so "24pt" reads as 24 and the number
    // cannot overflow before clamping. A text that does not start with a digit, such as "-5",
    // gives null.
    while (end < t.size() && t[end].isDigit())
        ++end;
    bool ok = false;
    const qlonglong v = t.left(std::min<qsizetype>(end, 9)).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return int(std::clamp<qlonglong>(v, KaraokeLook::kMinFontSize, KaraokeLook::kMaxFontSize));
}

KaraokeLook karaokeLookFrom(const OptionsFile& options, const KaraokeLook& defaults)
{
    KaraokeLook look = defaults;
    // Each key is looked up in the Karaoke section; a missing entry comes back empty.
    auto value = [&](KaraokeKey key) { return options.value(kSection, keyName(key)); };
    // An empty font name keeps the default.
    if (const auto font = value(KaraokeKey::Font); font && !font->isEmpty())
        look.font = *font;
    if (const auto size = value(KaraokeKey::FontSize))
        look.fontSize = karaokeFontSize(*size).value_or(look.fontSize);
    // Bold is taken only when it is exactly 0 or 1.
    if (const auto bold = wholeNumber(value(KaraokeKey::FontBold)); bold && (*bold == 0 || *bold == 1))
        look.bold = int(*bold);
    if (const auto c = colorValue(value(KaraokeKey::ForeColor)))
        look.foreColor = *c;
    if (const auto c = colorValue(value(KaraokeKey::BackColor)))
        look.backColor = *c;
    if (const auto c = colorValue(value(KaraokeKey::SungColor)))
        look.sungColor = *c;
    return look;
}

std::optional<KaraokePlace> karaokePlaceFrom(const OptionsFile& options)
{
    int v[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        const auto n = wholeNumber(options.value(kSection, QLatin1String(kPlaceKeys[i])));
        // A missing or out-of-range coordinate, or a width or height that is not above zero,
        // discards the whole place.
        if (!n || *n < -1000000 || *n > 1000000)
            return std::nullopt;
        v[i] = int(*n);
    }
    if (v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return KaraokePlace{v[0], v[1], v[2], v[3]};
}

void setKaraokeValue(OptionsFile& options, const KaraokeLook& look, KaraokeKey key)
{
    options.setValue(kSection, keyName(key), valueText(look, key));
}

void setKaraokePlace(OptionsFile& options, const KaraokePlace& place)
{
    const int v[4] = {place.left, place.top, place.width, place.height};
    for (size_t i = 0; i < 4; ++i)
        options.setValue(kSection, QLatin1String(kPlaceKeys[i]), QString::number(v[i]));
}

QString saveKaraokeValue(const KaraokeLook& look, KaraokeKey key)
{
    return OptionsFile::change([&](OptionsFile& options) { setKaraokeValue(options, look, key); });
}

QString saveKaraokePlace(const KaraokePlace& place)
{
    return OptionsFile::change([&](OptionsFile& options) { setKaraokePlace(options, place); });
}
