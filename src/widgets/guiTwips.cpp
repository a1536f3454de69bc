/*
 * Converts twips to pixels and back at the primary screen's logical resolution and turns stored
 * colour values into QColors and back. Each conversion reads the resolution anew, so a changed
 * screen setting takes effect on the next call.
 */
#include "widgets/guiTwips.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace twips {

namespace {
// Falls back to 96 when there is no screen or it reports a resolution of zero or less.
double screenDpi(bool horizontal)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    const double dpi = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return dpi > 0 ? dpi : 96.0;
}
} // namespace

double dpiX() { return screenDpi(true); }
double dpiY() { return screenDpi(false); }

// At 96 dpi, 1440 twips give 96 pixels and 15 twips give 1; std::lround rounds halves away from
// zero.
int toPixelsX(double t) { return int(std::lround(t * dpiX() / kPerInch)); }
int toPixelsY(double t) { return int(std::lround(t * dpiY() / kPerInch)); }
double fromPixelsX(int p) { return p * kPerInch / dpiX(); }
double fromPixelsY(int p) { return p * kPerInch / dpiY(); }

QRect toPixels(double left, double top, double width, double height)
{
    // Edges are converted, not sizes, so neighbouring controls stay flush.
    const int x = toPixelsX(left);
    const int y = toPixelsY(top);
    // At 96 dpi, a control at 0 twips with a width of 20 twips ends at lround(1.33) = 1 pixel, and
    // its neighbour starting at 20 twips begins at that same pixel. A negative width gives 0.
    return QRect(x, y, std::max(0, toPixelsX(left + width) - x), std::max(0, toPixelsY(top + height) - y));
}

QSize sizeToPixels(double width, double height)
{
    return QSize(toPixelsX(width), toPixelsY(height));
}

} // namespace twips

bool isSystemColor(uint32_t value)
{
    // The top 24 bits must be exactly 0x800000: 0x80000105 is not a system colour.
    return (value & 0xFFFFFF00u) == 0x80000000u;
}

QColor colorFromValue(uint32_t value)
{
    if (isSystemColor(value)) {
        const QPalette pal = QGuiApplication::palette();
        // The low byte picks the palette role; an index not listed falls back to the button
        // colour.
        switch (value & 0xFF) {
        case 0x01: case 0x0C: return pal.color(QPalette::Window);          // desktop, workspace
        case 0x02: case 0x0D: return pal.color(QPalette::Highlight);       // active caption, highlight
        case 0x03: return pal.color(QPalette::Inactive, QPalette::Highlight);
        case 0x05: return pal.color(QPalette::Base);                       // window background
        case 0x06: case 0x15: return pal.color(QPalette::Shadow);         // frame, 3D dark shadow
        case 0x07: case 0x08: return pal.color(QPalette::Text);           // menu text, window text
        case 0x09: case 0x0E: return pal.color(QPalette::HighlightedText); // caption text, highlight text
        case 0x10: return pal.color(QPalette::Dark);                       // button shadow
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);  // grey text
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x14: case 0x16: return pal.color(QPalette::Light);          // button highlight, 3D light
        case 0x17: return pal.color(QPalette::ToolTipText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Button);                       // scroll bar, menus, button face
        }
    }
    // Red in the lowest byte, blue in the third; the top byte is ignored: 0x00FF8000 gives red 0,
    // green 0x80, blue 0xFF.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

uint32_t colorToValue(const QColor& color)
{
    // toRgb() turns HSV or other specs into RGB first; the top byte stays 0, so the result is
    // never a system colour value.
    const QColor rgb = color.toRgb();
    return uint32_t(rgb.red()) | (uint32_t(rgb.green()) << 8) | (uint32_t(rgb.blue()) << 16);
}
