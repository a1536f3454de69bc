#include "shell/numberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string bareNumberText(double value)
{
    if (value == 0 || std::isnan(value))
        return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s(buf);
    // Fixed notation for the values the program meets; %g falls back to
    // exponents only for very large or very small magnitudes.
    if (s.find('e') != std::string::npos) {
        std::snprintf(buf, sizeof buf, "%.15f", value);
        s = buf;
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
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        num += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            num += c;
        else if (c == '.' && !point) {
            point = true;
            num += c;
        } else
            break;
    }
    return std::strtod(num.c_str(), nullptr);
}

bool isCanonicalNumber(const std::string& text)
{
    // A sign never survives the round trip: "-5" stays a text.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    return bareNumberText(leadingNumber(text)) == text;
}
