#include "common/textCodec.h"

#include "common/codePage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cerrno>
#include <iconv.h>
#include <uchardet/uchardet.h>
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
//
// The converter's own account of where it stopped is not trusted: some
// converters take a whole bad sequence before reporting it (CP949 with
// A2 E8 does), so the position is recomputed from the start of the text
// and kept inside it, and the bytes left are never taken from iconv.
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
    const size_t size = bytes.size();
    size_t pos = 0;
    // Where the last reported bad sequence stood. When the next call fails
    // at the same place without taking a byte, the byte there is skipped
    // (its U+FFFD is already out); when the converter had taken the bad
    // sequence itself, the next call simply goes on.
    size_t badAt = size_t(-1);
    while (pos < size) {
        char* in = const_cast<char*>(bytes.data()) + pos;
        size_t inLeft = size - pos;
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        const int err = errno;
        out.append(buffer, size_t(o - buffer));
        const std::ptrdiff_t taken = in - bytes.data();
        const size_t reached = taken < std::ptrdiff_t(pos) ? pos : std::min(size, size_t(taken));
        if (r != size_t(-1)) {
            // All taken, as the converter says; go on only if it was not so.
            if (reached < size && reached > pos) {
                pos = reached;
                continue;
            }
            break;
        }
        if (err == E2BIG) {   // the buffer is full: empty it and go on
            if (reached == pos && o == buffer)
                break;        // no progress at all: stop rather than spin
            pos = reached;
            continue;
        }
        if (err == EINVAL) {   // cut off at the end
            out += kReplacementUtf8;
            pos = size;
            break;
        }
        // EILSEQ (or anything else).
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (reached == badAt && reached == pos) {
            pos = reached + 1;   // the same byte again: step over it
            badAt = size_t(-1);
            continue;
        }
        out += kReplacementUtf8;
        badAt = reached;
        pos = reached;
    }
    // Flush what a stateful converter still holds.
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buffer, size_t(o - buffer));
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

std::optional<CodePage> detectedPage(std::string_view sample)
{
    // A few letters above ASCII say too little: one accented word of a
    // Western song would be taken for Greek or Cyrillic.
    constexpr size_t kFewestHighBytes = 4;
    const size_t high = size_t(std::count_if(sample.begin(), sample.end(), [](char c) { return uint8_t(c) >= 0x80; }));
    if (high < kFewestHighBytes)
        return std::nullopt;
    // The start of a long text tells as much as the whole (the information
    // pane settles its page again on every line it adds).
    constexpr size_t kSampleBytes = 64 * 1024;
    sample = sample.substr(0, kSampleBytes);
    uchardet_t detector = uchardet_new();
    if (!detector)
        return std::nullopt;
    std::optional<CodePage> found;
    if (uchardet_handle_data(detector, sample.data(), sample.size()) == 0) {
        uchardet_data_end(detector);
        const QString name = QString::fromLatin1(uchardet_get_charset(detector)).toUpper();
        // The detector's names for the offered pages (and the ISO pages
        // that the Windows pages contain).
        static const struct {
            const char* name;
            CodePage page;
        } kNames[] = {
            {"WINDOWS-1252", CodePage::Western},         {"ISO-8859-1", CodePage::Western},
            {"ISO-8859-15", CodePage::Western},          {"WINDOWS-1250", CodePage::CentralEuropean},
            {"ISO-8859-2", CodePage::CentralEuropean},   {"WINDOWS-1251", CodePage::Cyrillic},
            {"WINDOWS-1253", CodePage::Greek},           {"ISO-8859-7", CodePage::Greek},
            {"WINDOWS-1254", CodePage::Turkish},         {"ISO-8859-9", CodePage::Turkish},
            {"WINDOWS-1255", CodePage::Hebrew},          {"ISO-8859-8", CodePage::Hebrew},
            {"WINDOWS-1256", CodePage::Arabic},          {"WINDOWS-1257", CodePage::Baltic},
            {"ISO-8859-13", CodePage::Baltic},           {"SHIFT_JIS", CodePage::Japanese},
            {"GB18030", CodePage::Chinese},              {"GB2312", CodePage::Chinese},
            {"GBK", CodePage::Chinese},                  {"EUC-KR", CodePage::Korean},
            {"UHC", CodePage::Korean},                   {"CP949", CodePage::Korean},
        };
        for (const auto& n : kNames)
            if (name == QLatin1String(n.name))
                found = n.page;
    }
    uchardet_delete(detector);
    if (found && decode(sample, *found).contains(QChar(kReplacement)))
        found.reset();   // the text is not all in that page after all
    return found;
}

QString pageNote(const TextDecoding& choice, CodePage shown)
{
    QString note = QStringLiteral("Code page: ") + codePageLabel(shown);
    if (choice.automatic && shown != choice.page)
        note += QStringLiteral(", found by Automatic");
    return note;
}

CodePage settledPage(const TextDecoding& choice, std::string_view sample)
{
    if (!choice.automatic)
        return choice.page;
    if (looksLikeUtf8(sample))
        return CodePage::Utf8;
    return detectedPage(sample).value_or(choice.page);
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
