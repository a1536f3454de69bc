#include "common/textCodec.h"

#include "common/codePage.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <string>

namespace textcodec {

namespace {

struct PageInfo {
    CodePage page;
    const char* label;      // menu text
    const char* name;       // stored name
    const char* iconvName;  // the C library's converter
    int windowsNumber;      // 0: none
};

const PageInfo kPages[] = {
    {CodePage::Western, "Western (Windows-1252)", "windows-1252", "CP1252", 1252},
    {CodePage::CentralEuropean, "Central European (Windows-1250)", "windows-1250", "CP1250", 1250},
    {CodePage::Cyrillic, "Cyrillic (Windows-1251)", "windows-1251", "CP1251", 1251},
    {CodePage::Greek, "Greek (Windows-1253)", "windows-1253", "CP1253", 1253},
    {CodePage::Turkish, "Turkish (Windows-1254)", "windows-1254", "CP1254", 1254},
    {CodePage::Hebrew, "Hebrew (Windows-1255)", "windows-1255", "CP1255", 1255},
    {CodePage::Arabic, "Arabic (Windows-1256)", "windows-1256", "CP1256", 1256},
    {CodePage::Baltic, "Baltic (Windows-1257)", "windows-1257", "CP1257", 1257},
    // Windows' Shift-JIS keeps 5Ch as the backslash, which the karaoke
    // page mark relies on; plain SHIFT_JIS would turn it into a yen sign.
    {CodePage::Japanese, "Japanese (Shift-JIS)", "shift_jis", "CP932", 932},
    {CodePage::Chinese, "Chinese (GBK)", "gbk", "CP936", 936},
    {CodePage::Korean, "Korean (EUC-KR)", "euc-kr", "CP949", 949},
    {CodePage::Utf8, "Unicode (UTF-8)", "utf-8", "UTF-8", 65001},
};

const PageInfo& info(CodePage page)
{
    for (const PageInfo& p : kPages)
        if (p.page == page)
            return p;
    return kPages[0];
}

constexpr char16_t kReplacement = 0xFFFD;

bool isSingleByte(CodePage page)
{
    return page != CodePage::Japanese && page != CodePage::Chinese && page != CodePage::Korean
        && page != CodePage::Utf8;
}

// Converts through iconv into UTF-8. A sequence the page does not define
// gives U+FFFD and the conversion goes on after its first byte; a sequence
// cut off by the end of the text gives U+FFFD too.
std::string iconvToUtf8(std::string_view bytes, const char* from)
{
    static const std::string kReplacementUtf8 = "\xEF\xBF\xBD";
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == iconv_t(-1)) {
        // The C library lacks the converter: keep the ASCII, mark the rest.
        std::string out;
        for (unsigned char b : bytes)
            out += b < 0x80 ? std::string(1, char(b)) : kReplacementUtf8;
        return out;
    }
    std::string out;
    char buffer[1024];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (true) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = inLeft ? iconv(cd, &in, &inLeft, &o, &oLeft) : iconv(cd, nullptr, nullptr, &o, &oLeft);
        const int err = errno;
        out.append(buffer, size_t(o - buffer));
        if (r != size_t(-1)) {
            if (inLeft == 0) {
                // Flush what a stateful converter still holds.
                o = buffer;
                oLeft = sizeof buffer;
                iconv(cd, nullptr, nullptr, &o, &oLeft);
                out.append(buffer, size_t(o - buffer));
                break;
            }
            continue;
        }
        if (err == E2BIG)
            continue;
        out += kReplacementUtf8;
        if (err == EINVAL)   // cut off at the end
            break;
        ++in;                // EILSEQ (or anything else): skip one byte
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (inLeft == 0)
            break;
    }
    iconv_close(cd);
    return out;
}

using ByteTable = std::array<char16_t, 256>;

// The character of every byte of a single-byte page, asked of iconv once.
ByteTable makeTable(CodePage page)
{
    ByteTable table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QString s = QString::fromUtf8(iconvToUtf8(std::string_view(&byte, 1), info(page).iconvName));
        table[size_t(b)] = s.size() == 1 ? s.at(0).unicode() : kReplacement;
    }
    return table;
}

const ByteTable& tableFor(CodePage page)
{
    // One table per page, built on first use (thread-safe statics).
    static const std::array<ByteTable, 8> tables = [] {
        std::array<ByteTable, 8> t{};
        const CodePage pages[] = {CodePage::Western, CodePage::CentralEuropean, CodePage::Cyrillic,
                                  CodePage::Greek, CodePage::Turkish, CodePage::Hebrew,
                                  CodePage::Arabic, CodePage::Baltic};
        for (size_t i = 0; i < 8; ++i)
            t[i] = makeTable(pages[i]);
        return t;
    }();
    return tables[size_t(page)];
}

} // namespace

const std::vector<CodePage>& allCodePages()
{
    static const std::vector<CodePage> pages = [] {
        std::vector<CodePage> v;
        for (const PageInfo& p : kPages)
            v.push_back(p.page);
        return v;
    }();
    return pages;
}

QString codePageLabel(CodePage page)
{
    return QString::fromLatin1(info(page).label);
}

QString codePageName(CodePage page)
{
    return QString::fromLatin1(info(page).name);
}

std::optional<TextDecoding> parseCodePageName(const QString& name, TextDecoding base)
{
    QString n = name.trimmed().toLower();
    if (n == QLatin1String("auto") || n == QLatin1String("automatic")) {
        base.automatic = true;
        return base;
    }
    if (n == QLatin1String("utf8"))
        n = QStringLiteral("utf-8");
    if (n == QLatin1String("shift-jis") || n == QLatin1String("sjis"))
        n = QStringLiteral("shift_jis");
    if (n == QLatin1String("euc_kr"))
        n = QStringLiteral("euc-kr");
    // "1251", "cp1251", "windows-1251" all name the same page.
    for (const char* prefix : {"windows-", "cp"})
        if (n.startsWith(QLatin1String(prefix)))
            n = n.mid(int(qstrlen(prefix)));
    bool isNumber = false;
    const int number = n.toInt(&isNumber);
    for (const PageInfo& p : kPages) {
        if ((isNumber && number == p.windowsNumber) || n == QLatin1String(p.name)) {
            return TextDecoding{false, p.page};
        }
    }
    return std::nullopt;
}

QString codePageNamesHelp()
{
    return QStringLiteral("auto, utf-8, 1250 to 1257 (also cp1251 or windows-1251), shift_jis, gbk, euc-kr");
}

bool looksLikeUtf8(std::string_view bytes)
{
    bool multiByte = false;
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = uint8_t(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        uint32_t cp = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;   // a continuation byte out of place, C0h, C1h or F5h..FFh
        }
        if (i + len > n)
            return false;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char c = uint8_t(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (c & 0x3F);
        }
        // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
        if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF)
            || cp > 0x10FFFF)
            return false;
        multiByte = true;
        i += len;
    }
    return multiByte;
}

CodePage settledPage(const TextDecoding& choice, std::string_view sample)
{
    if (choice.automatic && looksLikeUtf8(sample))
        return CodePage::Utf8;
    return choice.page;
}

QString decode(std::string_view bytes, CodePage page)
{
    if (page == CodePage::Western)
        return fromCp1252(bytes);
    if (page == CodePage::Utf8)
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));   // bad bytes become U+FFFD
    if (isSingleByte(page)) {
        const ByteTable& table = tableFor(page);
        QString out;
        out.resize(qsizetype(bytes.size()));
        QChar* d = out.data();
        for (unsigned char b : bytes)
            *d++ = QChar(table[b]);
        return out;
    }
    return QString::fromStdString(iconvToUtf8(bytes, info(page).iconvName));
}

QString decode(std::string_view bytes, const TextDecoding& choice)
{
    return decode(bytes, settledPage(choice, bytes));
}

} // namespace textcodec
