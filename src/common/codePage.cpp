/*
 * Converts between bytes and characters one to one. Bytes 00h–7Fh and A0h–FFh become the code
 * point of the same value, and 80h–9Fh go through kHigh. toCp1252 reverses this, finding
 * characters from the table by searching it.
 */
#include "common/codePage.h"

#include <array>

namespace {

// Unicode code points of bytes 80h..9Fh in Windows-1252. The five bytes the
// code page leaves undefined keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString fromCp1252(std::string_view bytes)
{
    QString out;
    out.resize(qsizetype(bytes.size()));
    QChar* d = out.data();
    for (unsigned char b : bytes)
        *d++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    return out;
}

std::string toCp1252(const QString& text)
{
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Anything else, a surrogate half included, is looked up among the 32 entries of kHigh; no
        // match gives '?'.
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out += char(u);
            continue;
        }
        char b = '?';
        for (size_t i = 0; i < kHigh.size(); ++i)
            if (kHigh[i] == u) {
                b = char(0x80 + i);
                break;
            }
        out += b;
    }
    return out;
}
