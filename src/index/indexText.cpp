/*
 * Builds the Windows-1252 bytes of the index files and the captions of a run, each function
 * turning settings, counts or times into one piece of text. The header builders join smaller
 * pieces through line(), so every line ends in CR LF, and Qt texts pass through toCp1252 before
 * joining the byte strings.
 */
#include "index/indexText.h"

#include "common/codePage.h"
#include "common/fsPath.h"
#include "common/numberText.h"

#include <algorithm>
#include <ctime>

namespace midiindex {

namespace {

std::string line(std::string_view text)
{
    std::string out(text);
    out += kCrLf;
    return out;
}

// Empty when neither option is on; the headers still add it through line(), so an empty line then
// stands in its place.
std::string fileNamesLine(const SettingsStore::Index& s)
{
    const bool normalize = isOn(s.normalize);
    const bool noExtension = isOn(s.extension);
    std::string out;
    if (normalize || noExtension)
        out = "File names: ";
    if (normalize)
        out += "Normalized";
    if (normalize && noExtension)
        out += ", ";
    if (noExtension)
        out += "MID extension not included";
    return out;
}

// The part of a duration: "1 minute ", "5 seconds ".
QString durationPart(int64_t count, const char* unit)
{
    // A zero part is left out, so 3600 seconds read "1 hour " alone.
    if (count == 0)
        return {};
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(unit)
           + QLatin1String(count > 1 ? "s " : " ");
}

} // namespace

QString fileNameNormalize(const QString& name)
{
    static const QString wordStarts = QStringLiteral(" _-,();");
    QString out = name.toLower();
    bool startOfWord = true;
    // Whether the next character is upper-cased depends on the lowered current one, so "(live)"
    // becomes "(Live)" while ".mid" stays lower, '.' not being a word start.
    for (QChar& c : out) {
        if (startOfWord)
            c = c.toUpper();
        startOfWord = wordStarts.contains(c);
    }
    return out;
}

QString indexedFileName(const QString& fileName, const SettingsStore::Index& s)
{
    QString name = isOn(s.normalize) ? fileNameNormalize(fileName) : fileName;
    if (isOn(s.extension))
        name.chop(4);
    return name;
}

int64_t kilobyteTenths(uint64_t bytes)
{
    // Multiplied before dividing, so the tenth is kept before the cut: 400 bytes -> 4000 / 1024 ->
    // 3.
    return int64_t(bytes * 10 / 1024);
}

std::string fileSizeText(int64_t tenths)
{
    const double kb = double(tenths) / 10;
    std::string text = bareNumberText(kb) + " KB";
    // Below one kilobyte a "0" goes in front of the number text.
    return kb < 1 ? "0" + text : text;
}

std::string playTimeText(int64_t milliseconds)
{
    // Milliseconds are cut to whole seconds and minutes never roll into hours: 185400 ms -> 185 s
    // -> "3:05"; 3900000 ms -> "65:00".
    const int64_t seconds = milliseconds / 1000;
    const int64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

std::string fileDateText(int64_t modifiedSeconds, const QString& pattern, const QLocale& locale)
{
    // The C library's conversion, not QDateTime's local time: Qt re-reads
    // the zone settings under a process-wide lock on every conversion,
    // which the measuring threads would take turns at for every file.
    const time_t t = time_t(modifiedSeconds);
    tm local {};
    // A time the C library cannot convert gives an empty date.
    if (!localtime_r(&t, &local))
        return {};
    // tm_sec can be 60 on a leap second, which QTime rejects, hence the cap at 59; the fixed
    // offset from tm_gmtoff lets Qt format the local time without a zone lookup.
    const QDateTime when(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                         QTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59)), Qt::OffsetFromUTC,
                         int(local.tm_gmtoff));
    return toCp1252(locale.toString(when, pattern));
}

std::string summaryText(int64_t files, bool withSize, int64_t kilobyteTenths)
{
    // Only a count above one takes the plural "s"; 0 and 1 both read "MIDI".
    std::string text = numberText(double(files)) + " MIDI" + (files > 1 ? "s" : "");
    if (withSize)
        text += ", " + numberText(double(kilobyteTenths) / 10) + " KB";
    // Leading blanks right-align the text to kLineWidth; a longer text is left as it is.
    if (text.size() < size_t(kLineWidth))
        text.insert(0, size_t(kLineWidth) - text.size(), ' ');
    return text;
}

std::string dashes(size_t count)
{
    return std::string(count, '-');
}

std::string createdText(const QDateTime& created, const QLocale& locale)
{
    return toCp1252(locale.toString(created, QStringLiteral("dddd, dd MMMM yyyy")) + QStringLiteral(", ")
                    + locale.toString(created, QStringLiteral("HH:mm:ss")));
}

std::string mainIndexHeader(const QString& startDirectory, const SettingsStore::Index& s,
                            const QDateTime& created, const QLocale& locale)
{
    std::string out = line("Index created " + createdText(created, locale));
    out += kCrLf;
    out += line("Directory : " + fsys::toNativePath(startDirectory));
    out += line(isOn(s.subDir) ? "            All sub-directory levels included."
                               : "            No sub-directories.");
    out += line(fileNamesLine(s));
    std::string info;
    // Only the details that are on are listed, in this fixed order: with size and date on, "File
    // info : {File size, File date}".
    for (const auto& [state, name] : {std::pair{s.fileSize, "File size"}, std::pair{s.fileTime, "Play time"},
                                      std::pair{s.fileDate, "File date"}}) {
        if (!isOn(state))
            continue;
        if (!info.empty())
            info += ", ";
        info += name;
    }
    if (!info.empty())
        out += line("File info : {" + info + "}");
    return out;
}

std::string subIndexHeader(const std::string& heading, const SettingsStore::Index& s,
                           const QDateTime& created, const QLocale& locale)
{
    std::string out = line(heading);
    // The underline is as long as the heading in bytes, which in Windows-1252 is one per
    // character.
    out += line(dashes(heading.size()));
    out += line("Index created " + createdText(created, locale));
    out += line(fileNamesLine(s));
    out += kCrLf;
    return out;
}

std::string errorLogLine(const QDateTime& when, const QLocale& locale, const char* what, const QString& path,
                         std::string_view reason)
{
    std::string line = toCp1252(locale.toString(when, QStringLiteral("dd-MMM-yy H:mm:ss"))) + ' ' + what + ": "
                       + fsys::toNativePath(path);
    // The reason arrives as UTF-8 and is added in parentheses only when there is one.
    if (!reason.empty())
        line += " (" + toCp1252(QString::fromUtf8(reason.data(), qsizetype(reason.size()))) + ')';
    return line + kCrLf;
}

QString elapsedText(int64_t seconds)
{
    // Each part takes what the larger unit leaves: 3725 s -> 1 hour, 62 % 60 = 2 minutes, 5
    // seconds.
    return durationPart(seconds / 3600, "hour") + durationPart(seconds / 60 % 60, "minute")
           + durationPart(seconds % 60, "second");
}

QString completedCaption(int64_t seconds)
{
    const QString elapsed = elapsedText(seconds);
    return QStringLiteral("Indexing completed") + (elapsed.isEmpty() ? QString() : QStringLiteral(" in ") + elapsed);
}

} // namespace midiindex
