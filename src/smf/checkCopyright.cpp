#include "smf/checkCopyright.h"

#include "common/codePage.h"
#include "common/programFolder.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace smf {

namespace {

// A key inside a longer word is no match, but one bordered by a digit, space or punctuation from
// this set is.
constexpr std::string_view kSeparators = "\"0123456789!()_-\\/[]{}:;'`.,| +*<>";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isSeparator(QChar c)
{
    // The cast to char happens only after the ASCII test, so no other code unit can fold onto a
    // separator.
    return c.unicode() < 0x80 && kSeparators.find(char(c.unicode())) != std::string_view::npos;
}

} // namespace

QString copyrightKeysPath()
{
    return programFile(QStringLiteral("CVT Copyright.txt"));
}

bool isCopyrightSeparator(char c)
{
    return c != '\0' && kSeparators.find(c) != std::string_view::npos;
}

QString copyrightKeysText(std::string_view bytes)
{
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    }
    return fromCp1252(bytes);
}

std::string copyrightKeysBytes(const QString& text)
{
    const std::string western = toCp1252(text);
    if (fromCp1252(western) == text)
        return western;
    return std::string(kByteOrderMark) + text.toStdString();
}

std::vector<QString> parseCopyrightKeys(std::string_view fileBytes)
{
    QString text = copyrightKeysText(fileBytes);
    // CR LF is one line end; a lone CR or LF is one as well.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::vector<QString> keys;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        qsizetype first = 0;
        qsizetype last = line.size();
        // Only spaces are trimmed, and an empty or all-space line gives no key.
        while (first < last && line.at(first) == QLatin1Char(' '))
            ++first;
        while (last > first && line.at(last - 1) == QLatin1Char(' '))
            --last;
        if (first < last)
            keys.push_back(line.mid(first, last - first).toLower());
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

bool copyrightKeyFound(const QString& text, const std::vector<QString>& keys)
{
    if (keys.empty() || text.isEmpty())
        return false;
    // Lower case keeps the length for the letters keys hold; where it does
    // not (a rare ligature), the positions are checked on the lowered text.
    const QString low = text.toLower();
    for (const QString& key : keys) {
        // Only the first occurrence of each key is tested: for the key "ab" in "xab ab" it follows
        // an x, so that key counts as not found.
        const qsizetype p = low.indexOf(key);
        if (p < 0)
            continue;
        if (p > 0 && !isSeparator(low.at(p - 1)))
            continue;
        const qsizetype after = p + key.size();
        if (after < low.size() && !isSeparator(low.at(after)))
            continue;
        return true;
    }
    return false;
}

CopyrightCheck::CopyrightCheck(QString keysPath, textcodec::TextDecoding decoding)
    : m_path(std::move(keysPath))
    , m_decoding(decoding)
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
    if (m_keys.keys.empty() || !copyrightKeyFound(textcodec::decode(text, m_decoding), m_keys.keys))
        return false;
    m_found = true;
    m_matched.assign(text);
    return true;
}

} // namespace smf
