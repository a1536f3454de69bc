/*
 * Keeps an INI-style options file as a vector of raw Windows-1252 lines without line ends, so
 * lines the code does not interpret survive a rewrite. load or setText fills the lines. value and
 * setValue find a section by its header line and scan its key lines up to the next header,
 * comparing names without regard to case after decoding. text joins the lines with CR LF and save
 * writes them atomically. change bundles load, edit and save for the program folder's file, and
 * the text-decoding functions map the [Texts] CodePage and Automatic keys to a TextDecoding.
 */
#include "settings/optionsFile.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/programFolder.h"

namespace {

// An options file is a handful of lines; anything bigger is not ours.
constexpr uint64_t kMaxOptionsBytes = 1024 * 1024;

const QString kTextsSection = QStringLiteral("Texts");
const QString kCodePageKey = QStringLiteral("CodePage");
const QString kAutomaticKey = QStringLiteral("Automatic");

// Strips only spaces and tabs from both ends, so "\t a \t" gives "a" and an all-blank line gives
// an empty view; other whitespace stays.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The name inside "[name]", or nothing when the line is not a section line.
std::optional<std::string_view> sectionName(std::string_view line)
{
    const std::string_view t = trimmed(line);
    // A section line needs at least the two brackets, so "[]" gives an empty name, while "[a]b" is
    // no section because the last byte must be ']'.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return std::nullopt;
    return trimmed(t.substr(1, t.size() - 2));
}

bool sameName(std::string_view bytes, const QString& name)
{
    // The bytes are decoded as Windows-1252 first, so names with non-ASCII letters also match
    // regardless of case.
    return fromCp1252(bytes).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

QString OptionsFile::defaultPath()
{
    return programFile(QString::fromLatin1(kOptionsFileName));
}

bool OptionsFile::load(const QString& path, QString* message)
{
    // Cleared first so that a missing file or a failed read leaves no lines from an earlier load.
    m_lines.clear();
    const fsys::ReadResult r = fsys::readFile(path, kMaxOptionsBytes);
    // A missing file counts as success with no lines, so every value reads as absent.
    if (r.error == fsys::ReadError::NotFound)
        return true;
    if (!r.ok()) {
        if (message)
            *message = r.message;
        return false;
    }
    setText(r.bytes);
    return true;
}

void OptionsFile::setText(std::string_view text)
{
    m_lines.clear();
    size_t start = 0;
    // Splits on LF and drops one trailing CR per line: "a\r\nb" gives "a" and "b", a final newline
    // adds no empty line, and "a\n\n" gives "a" and "".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_lines.emplace_back(line);
        start = end + 1;
    }
}

std::optional<size_t> OptionsFile::sectionLine(const QString& section) const
{
    // Returns the first matching header, so a later section of the same name is never read or
    // written.
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i]);
        if (name && sameName(*name, section))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> OptionsFile::value(const QString& section, const QString& key) const
{
    const auto head = sectionLine(section);
    if (!head)
        return std::nullopt;
    // The scan stops at the next section header, and the first matching key wins; lines without
    // '=' are skipped.
    for (size_t i = *head + 1; i < m_lines.size() && !sectionName(m_lines[i]); ++i) {
        const std::string_view line = m_lines[i];
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && sameName(trimmed(line.substr(0, eq)), key))
            return fromCp1252(trimmed(line.substr(eq + 1)));
    }
    return std::nullopt;
}

void OptionsFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const std::string entry = toCp1252(key) + '=' + toCp1252(value);
    const auto head = sectionLine(section);
    if (!head) {
        // A blank line separates the new section from earlier text, unless the file is empty or
        // already ends with a blank line.
        if (!m_lines.empty() && !trimmed(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.push_back('[' + toCp1252(section) + ']');
        m_lines.push_back(entry);
        return;
    }
    // With "[T]" at 0, "A=1" at 1, a blank at 2 and "[B]" at 3, insertAt ends at 2, so a new key
    // goes before the blank line.
    size_t insertAt = *head + 1;   // after the section's last non-blank line
    for (size_t i = *head + 1; i < m_lines.size() && !sectionName(m_lines[i]); ++i) {
        const std::string_view line = m_lines[i];
        const size_t eq = line.find('=');
        if (eq != std::string_view::npos && sameName(trimmed(line.substr(0, eq)), key)) {
            // The whole line is replaced by "key=value", so spacing around '=' is not kept.
            m_lines[i] = entry;
            return;
        }
        if (!trimmed(line).empty())
            insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(insertAt), entry);
}

std::string OptionsFile::text() const
{
    std::string out;
    // Every line gets CR LF, the last one too, so a file read without a final newline gains one.
    for (const std::string& line : m_lines)
        out += line + "\r\n";
    return out;
}

QString OptionsFile::change(const std::function<void(OptionsFile&)>& edit)
{
    const QString path = defaultPath();
    OptionsFile options;
    QString message;
    // A failed read returns before edit runs, so the unreadable file is never overwritten; a
    // missing file loads empty and is created.
    if (!options.load(path, &message))
        return message;
    edit(options);
    return options.save(path);
}

QString OptionsFile::save(const QString& path) const
{
    return fsys::writeFileAtomic(path, text());
}

textcodec::TextDecoding textDecodingFrom(const OptionsFile& options)
{
    textcodec::TextDecoding choice;
    if (const auto page = options.value(kTextsSection, kCodePageKey)) {
        // "auto" here would leave the page at its default: only a page counts.
        const auto parsed = textcodec::parseCodePageName(*page);
        // An unknown name, or an automatic one, leaves choice.page at its default.
        if (parsed && !parsed->automatic)
            choice.page = parsed->page;
    }
    if (const auto automatic = options.value(kTextsSection, kAutomaticKey))
        choice.automatic = automatic->trimmed() == QLatin1String("1");
    return choice;
}

void setTextDecoding(OptionsFile& options, const textcodec::TextDecoding& choice)
{
    // Both keys are written every time, so the saved file always holds the full choice.
    options.setValue(kTextsSection, kCodePageKey, textcodec::codePageName(choice.page));
    options.setValue(kTextsSection, kAutomaticKey, choice.automatic ? QStringLiteral("1") : QStringLiteral("0"));
}

textcodec::TextDecoding loadTextDecoding()
{
    OptionsFile options;
    // load's result is ignored: a file that cannot be read leaves no lines and so yields the
    // defaults.
    options.load(OptionsFile::defaultPath());   // unreadable: the defaults
    return textDecodingFrom(options);
}

QString saveTextDecoding(const textcodec::TextDecoding& choice)
{
    return OptionsFile::change([&](OptionsFile& options) { setTextDecoding(options, choice); });
}
