// The system's 8-bit code page is Windows-1252. MIDI texts and the text
// files the program writes keep their bytes; they are decoded only for
// display, where every byte becomes exactly one character.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Each byte to one character (undefined 1252 positions map to U+0080..U+009F
// of the same value, so nothing is lost).
QString fromCp1252(std::string_view bytes);

// Each character back to its byte; characters outside the code page become '?'.
std::string toCp1252(const QString& text);
