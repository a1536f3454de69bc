#include "common/numberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

// Number texts never follow the user's locale: the settings file and every
// label use "." as decimal point whatever LC_NUMERIC says, so the
// conversions below are std::to_chars / std::from_chars, which ignore it.

namespace {

std::string toChars(double value, std::chars_format format, int precision)
{
    char buf[400];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

} // namespace

std::string bareNumberText(double value)
{
    if (value == 0 || std::isnan(value))
        return "0";
    std::string s = toChars(value, std::chars_format::general, 15);
    // Fixed notation for the values the program meets; the general form
    // falls back to exponents only for very large or very small magnitudes.
    if (s.find('e') != std::string::npos) {
        s = toChars(value, std::chars_format::fixed, 15);
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0')
                s.pop_back();
            if (!s.empty() && s.back() == '.')
                s.pop_back();
        }
    }
    // Drop the leading zero before the decimal point: 0.5 -> .5, -0.5 -> -.5
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    return s;
}

std::string numberText(double value)
{
    std::string s = bareNumberText(value);
    return s[0] == '-' ? s : " " + s;
}

double leadingNumber(const std::string& text)
{
    size_t i = 0;
    std::string num;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            num += '-';
        ++i;
    }
    bool point = false;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            num += c;
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
            num += c;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    double value = 0;
    std::from_chars(num.data(), num.data() + num.size(), value);
    return value;
}

bool isCanonicalNumber(const std::string& text)
{
    // A sign never survives the round trip: "-5" stays a text.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    return bareNumberText(leadingNumber(text)) == text;
}
