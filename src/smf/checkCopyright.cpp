#include "smf/checkCopyright.h"

#include "common/programFolder.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace smf {

namespace {

// Lower case of Windows-1252: ASCII, the Latin-1 capitals and Š Œ Ž Ÿ.
constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = (unsigned char)i;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = (unsigned char)(c + 32);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[size_t(c)] = (unsigned char)(c + 32);
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

constexpr std::array<bool, 256> makeSeparatorTable()
{
    std::array<bool, 256> t{};
    constexpr std::string_view chars = "\"0123456789!()_-\\/[]{}:;'`.,| +*<>";
    for (char c : chars)
        t[(unsigned char)c] = true;
    return t;
}

constexpr std::array<bool, 256> kSeparator = makeSeparatorTable();

std::string lower(std::string_view s)
{
    std::string out(s.size(), '\0');
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = char(kLower[(unsigned char)s[i]]);
    return out;
}

} // namespace

QString copyrightKeysPath()
{
    return programFile(QStringLiteral("CVT Copyright.txt"));
}

bool isCopyrightSeparator(char c)
{
    return kSeparator[(unsigned char)c];
}

std::vector<std::string> parseCopyrightKeys(std::string_view text)
{
    std::vector<std::string> keys;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // CR LF is one line end; a lone CR or LF is one as well.
        pos = end;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(' ') - first + 1);
        keys.push_back(lower(line));
    }
    return keys;
}

CopyrightKeys loadCopyrightKeys(const QString& path)
{
    CopyrightKeys result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = CopyrightKeys::Status::Missing;
        return result;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = CopyrightKeys::Status::Unreadable;
        return result;
    }
    const QByteArray all = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = CopyrightKeys::Status::Unreadable;
        return result;
    }
    result.status = CopyrightKeys::Status::Ok;
    result.keys = parseCopyrightKeys(std::string_view(all.constData(), size_t(all.size())));
    return result;
}

bool copyrightKeyFound(std::string_view text, const std::vector<std::string>& keys)
{
    if (keys.empty() || text.empty())
        return false;
    const std::string low = lower(text);
    for (const std::string& key : keys) {
        const size_t p = low.find(key);
        if (p == std::string::npos)
            continue;
        if (p > 0 && !isCopyrightSeparator(text[p - 1]))
            continue;
        const size_t after = p + key.size();
        if (after < text.size() && !isCopyrightSeparator(text[after]))
            continue;
        return true;
    }
    return false;
}

CopyrightCheck::CopyrightCheck(QString keysPath)
    : m_path(std::move(keysPath))
{
}

bool CopyrightCheck::check(std::string_view text)
{
    if (m_found)
        return false;
    if (!m_loaded) {
        m_keys = loadCopyrightKeys(m_path);
        m_loaded = true;
    }
    if (!copyrightKeyFound(text, m_keys.keys))
        return false;
    m_found = true;
    m_matched.assign(text);
    return true;
}

} // namespace smf
