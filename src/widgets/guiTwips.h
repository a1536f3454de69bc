// Window measures and colours as the program stores them.
//
// Positions and sizes are kept in twips (1440 per inch) and turned into
// pixels with the screen's logical resolution. Colours are 32-bit values
// &H00BBGGRR; values &H800000nn name system colours (&H80000005 window
// background, &H80000008 window text), taken from the application palette.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace twips {

inline constexpr double kPerInch = 1440.0;

// Logical dots per inch of the primary screen (96 when there is none).
double dpiX();
double dpiY();

int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);

QRect toPixels(double left, double top, double width, double height);
QSize sizeToPixels(double width, double height);

} // namespace twips

// True for &H800000nn, a system colour index.
bool isSystemColor(uint32_t value);
// &H00BBGGRR or a system colour to a QColor.
QColor colorFromValue(uint32_t value);
// QColor to &H00BBGGRR (alpha dropped).
uint32_t colorToValue(const QColor& color);
