/*
 * Converts between the bytes of a file-system path and a QString so that any byte string survives
 * the round trip. fromNativePath decodes valid UTF-8 into UTF-16, using surrogate pairs above
 * U+FFFF, and turns every other byte of 0x80 or more into the escape U+DC00 + byte. toNativePath
 * reverses both steps, and displayPath swaps escapes for printable characters. Escapes cannot
 * clash with decoded text because utf8SequenceAt rejects encoded surrogates.
 */
#include "common/fsPath.h"

#include "common/codePage.h"

namespace fsys {

namespace {

// Bytes below 0x80 are never escaped, so escapes only span U+DC80..U+DCFF, the range isEscape
// tests.
constexpr char16_t kEscapeBase = 0xDC00;

bool isEscape(char16_t u)
{
    return u >= 0xDC80 && u <= 0xDCFF;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when the byte there does
// not start one (overlong forms, encoded surrogates and values above
// U+10FFFF are invalid).
size_t utf8SequenceAt(std::string_view s, size_t i, char32_t& cp)
{
    const unsigned char b0 = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    char32_t min = 0;
    // Lead bytes 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    // 0xF5 and above are left out because they would exceed U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Catches the overlong and out-of-range forms the lead byte alone cannot. For example, E0 80
    // 80 decodes to 0, below the 3-byte minimum 0x800, and is rejected.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

QString fromNativePath(std::string_view bytes)
{
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += QChar(char16_t(b));
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t len = utf8SequenceAt(bytes, i, cp);
        // For example, "caf\xE9": 0xE9 announces three bytes but the string ends, so it is stored
        // as U+DCE9.
        if (len == 0) {
            out += QChar(char16_t(kEscapeBase + b));
            ++i;
            continue;
        }
        // For example, U+1F3B5: 0xF3B5 >> 10 = 0x3C gives 0xD83C, and 0xF3B5 & 0x3FF = 0x3B5 gives
        // 0xDFB5.
        if (cp >= 0x10000) {
            out += QChar(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
            out += QChar(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out += QChar(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string toNativePath(const QString& path)
{
    std::string out;
    out.reserve(size_t(path.size()));
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = path[i].unicode();
        // Pairs are tested before escapes, so the low half of a real pair is never read back as a
        // raw byte.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const char16_t lo = path[i + 1].unicode();
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(lo) - 0xDC00));
                ++i;
                continue;
            }
        }
        // U+DCE9 - 0xDC00 gives back the byte 0xE9.
        if (isEscape(u))
            out += char(u - kEscapeBase);
        else if (u >= 0xD800 && u <= 0xDFFF)
            out += '?';   // a lone surrogate no file system name produced
        else
            appendUtf8(out, u);
    }
    return out;
}

QString displayPath(const QString& path)
{
    // Without escapes, the path is returned as it is.
    if (!hasEscapedBytes(path))
        return path;
    QString out = path;
    for (QChar& c : out)
        if (isEscape(c.unicode())) {
            const char byte = char(c.unicode() - kEscapeBase);
            // Each escaped byte becomes the first character fromCp1252 gives for it.
            c = fromCp1252(std::string_view(&byte, 1)).at(0);
        }
    return out;
}

bool hasEscapedBytes(const QString& path)
{
    for (QChar c : path)
        if (isEscape(c.unicode()))
            return true;
    return false;
}

} // namespace fsys
