// Number texts as the program shows and stores them: plain decimal, "." as
// decimal point, no thousands separator, the shortest form with up to 15
// significant digits, no leading zero before the point (0.5 -> ".5").
//   numberText:     one leading blank for values >= 0 (the sign position),
//                   "-" for negative values: " 5", "-5", " .5".
//   bareNumberText: the same without the blank: "5", "-5", ".5".
#pragma once

#include <string>

std::string numberText(double value);
std::string bareNumberText(double value);

// True when `text` is a number in canonical form: taking its leading
// number (sign, digits, point, as far as they go) and writing it back with
// bareNumberText gives exactly `text` again. "1", "250" are canonical;
// "001", "1.50", "0.5", "-5", "True" and "" are not.
bool isCanonicalNumber(const std::string& text);

// The leading number of a text (sign, digits, point, as far as they go);
// 0 when there is none.
double leadingNumber(const std::string& text);
