#include "settings/iniFile.h"

#include "common/appInfo.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "common/codePage.h"
#include "common/numberText.h"
#include "common/programFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>
#include <unistd.h>

namespace {

const char* const kCrLf = "\r\n";

std::string upperAscii(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trimRight(std::string_view s)
{
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view trim(std::string_view s)
{
    return trimRight(trimLeft(s));
}

// A text as the file carries it: one line, Windows-1252. A line break
// inside a value would split the line and let the rest pass for a key of
// its own, so it is written as a blank.
std::string valueBytes(const QString& text)
{
    std::string b = toCp1252(text);
    for (char& c : b)
        if (c == '\r' || c == '\n')
            c = ' ';
    return b;
}

// The directory as the file carries it. A path that Windows-1252 can spell
// is written in that code page, as every other text; any other path (a
// folder named in Cyrillic or Japanese, or with bytes that are not UTF-8)
// is written as the file system's own bytes, which the reader recognises.
std::string dirValueBytes(const QString& dir)
{
    if (!fsys::hasEscapedBytes(dir) && fromCp1252(toCp1252(dir)) == dir)
        return valueBytes(dir);
    std::string b = fsys::toNativePath(dir);
    for (char& c : b)
        if (c == '\r' || c == '\n')
            c = ' ';
    return b;
}

// Twips are single-precision: written with the fewest digits that give the
// same float back, so 0.1 gives .1 and not the double's expansion of the
// float, and a large value keeps every digit it needs to read back equal.
// A magnitude too small for the plain decimal form to hold its digits
// (1E-33 would come out as 0) keeps its exponent, as Basic writes such a
// number.
std::string twipsText(float v)
{
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    double shortest = 0;
    std::from_chars(buf, r.ptr, shortest);
    const std::string text = numberText(shortest);
    const std::string_view digits = text[0] == ' ' ? std::string_view(text).substr(1) : std::string_view(text);
    double back = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), back);
    if (float(back) == v)
        return text;
    std::string exponent(buf, r.ptr);
    for (char& c : exponent)
        c = c == 'e' ? 'E' : c;
    return exponent[0] == '-' ? exponent : " " + exponent;
}

// Conversion of a value text to a number, as a Basic-style conversion
// function does it: blanks around it, an optional sign, digits with one
// decimal point, an optional exponent; or a hexadecimal "&H" number of up
// to 8 digits taken as a signed 32-bit value (so &H80000005 is the negative
// system colour, &HFFFF is 65535). Anything else is a text where a number
// is needed.
bool toNumber(std::string_view text, double& out)
{
    std::string_view s = trim(text);
    if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
        s.remove_prefix(2);
        if (s.size() > 8)
            return false;
        uint32_t v = 0;
        for (char c : s) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return false;
            v = v * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                              : std::toupper(c) - 'A' + 10);
        }
        out = double(int32_t(v));
        return true;
    }
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        size_t expDigits = 0;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            ++j;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        i = j;
    }
    if (i != s.size())
        return false;
    // from_chars takes no leading "+" and ignores the locale's decimal point.
    std::string_view digitsText = s.substr(0, i);
    if (!digitsText.empty() && digitsText.front() == '+')
        digitsText.remove_prefix(1);
    out = 0;
    std::from_chars(digitsText.data(), digitsText.data() + digitsText.size(), out);
    return std::isfinite(out);
}

// Whole-number conversion with round-half-to-even, failing outside the range.
bool toWhole(double v, double lo, double hi, int64_t& out)
{
    const double r = std::nearbyint(v); // default rounding mode: half to even
    if (!(r >= lo && r <= hi))
        return false;
    out = int64_t(r);
    return true;
}

// The value of a line: a number when its text is a number in canonical
// form, otherwise the text itself.
struct Value {
    bool isNumber = false;
    double number = 0;
    std::string text;
};

Value classify(std::string_view raw)
{
    Value v;
    v.text = std::string(raw);
    if (isCanonicalNumber(v.text)) {
        v.isNumber = true;
        v.number = leadingNumber(v.text);
    }
    return v;
}

bool valueAsNumber(const Value& v, double& out)
{
    if (v.isNumber) {
        out = v.number;
        return true;
    }
    return toNumber(v.text, out);
}

// A text key takes a number back as its text; canonical numbers give back
// exactly what the file said.
QString valueAsText(const Value& v)
{
    if (v.isNumber)
        return fromCp1252(bareNumberText(v.number));
    return fromCp1252(v.text);
}

// Applying one value to the member that holds its key. Each returns an
// empty text on success, otherwise why the value cannot be applied.
static_assert(std::is_same_v<int32_t, int>, "states, colours and integers share one field type");

QString applyValue(const SettingKey& key, int& field, const Value& v, const DirExistsCheck&)
{
    double n = 0;
    int64_t whole = 0;
    if (!valueAsNumber(v, n))
        return QStringLiteral("not a number");
    if (key.kind == SettingKind::State) {
        if (!toWhole(n, -32768, 32767, whole))
            return QStringLiteral("number out of range");
        if (whole < 0 || whole > 2)
            return QStringLiteral("not a check box state");
    } else if (!toWhole(n, -2147483648.0, 2147483647.0, whole)) {
        return QStringLiteral("number out of range");
    }
    field = int(whole);
    return {};
}

QString applyValue(const SettingKey&, bool& field, const Value& v, const DirExistsCheck&)
{
    const std::string word = upperAscii(std::string(trim(v.text)));
    double n = 0;
    if (word == "TRUE")
        field = true;
    else if (word == "FALSE")
        field = false;
    else if (valueAsNumber(v, n))
        field = n != 0;
    else
        return QStringLiteral("not True or False");
    return {};
}

QString applyValue(const SettingKey&, float& field, const Value& v, const DirExistsCheck&)
{
    double n = 0;
    if (!valueAsNumber(v, n))
        return QStringLiteral("not a number");
    if (std::fabs(n) > double(std::numeric_limits<float>::max()))
        return QStringLiteral("number out of range");
    field = float(n);
    return {};
}

// The deepest existing folder on the way up from `path`; empty when none.
QString nearestExisting(QString path, const DirExistsCheck& dirExists)
{
    while (!path.isEmpty()) {
        if (dirExists(path))
            return path;
        const QString parent = fsys::folderOf(path);
        if (parent == path)
            break;
        path = parent;
    }
    return QString();
}

// The browser's folder named by the bytes of a Dir value. The value is
// Windows-1252 text, unless that names no folder while the bytes taken as
// the file system's own (UTF-8, or bytes that are not UTF-8) do. A folder
// that is gone (an unplugged drive, a renamed folder) gives the nearest
// folder above it that still exists, else the home folder: a remembered
// folder never costs the preferences stored after it.
QString dirFromValue(const Value& v, const DirExistsCheck& dirExists)
{
    const QString asText = valueAsText(v);
    if (dirExists(asText))
        return asText;
    const QString asBytes = fsys::fromNativePath(v.text);
    if (asBytes != asText && dirExists(asBytes))
        return asBytes;
    QString best = nearestExisting(asText, dirExists);
    const QString viaBytes = asBytes != asText ? nearestExisting(asBytes, dirExists) : QString();
    if (viaBytes.size() > best.size())
        best = viaBytes;
    if (!best.isEmpty() && best != QStringLiteral("/"))
        return best;
    const QString home = fsys::fromNativePath(qgetenv("HOME").toStdString());
    if (!home.isEmpty() && dirExists(home))
        return home;
    return best;
}

QString applyValue(const SettingKey& key, QString& field, const Value& v, const DirExistsCheck& dirExists)
{
    if (std::string_view(key.key) == "Dir") {
        if (v.text.empty())
            return {};   // nothing remembered: the start folder stays
        const QString dir = dirFromValue(v, dirExists);
        if (!dir.isEmpty())
            field = dir;
        return {};
    }
    field = valueAsText(v);
    return {};
}

// Applies a value to the key of that (upper-cased) section and name.
// `found` tells whether the key exists.
QString applyKey(SettingsStore& store, const std::string& sectionUpper, const std::string& keyUpper, const Value& v,
                 const DirExistsCheck& dirExists, bool& found)
{
    QString why;
    found = false;
    forEachSetting(store, [&](const SettingKey& k, auto& field) {
        if (found || upperAscii(k.section) != sectionUpper || upperAscii(k.key) != keyUpper)
            return;
        found = true;
        why = applyValue(k, field, v, dirExists);
        if (!why.isEmpty())
            why = QString::fromLatin1(k.key) + QStringLiteral(": ") + why;
    });
    return why;
}

// Splits a text into lines at CR LF, CR or LF.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

} // namespace

InfoFilters SettingsStore::Info::filters() const
{
    InfoFilters s;
    s.header = header != 0;
    s.copyright = copyright != 0;
    s.smpte = smpte != 0;
    s.timeSig = timeSig != 0;
    s.tempo = tempo != 0;
    s.text = text != 0;
    s.tracks = tracks != 0;
    s.instruments = instruments != 0;
    s.lyrics = lyrics != 0;
    s.markers = markers != 0;
    s.cuePoints = cuePoints != 0;
    s.channelPrefix = channelPrefix != 0;
    s.copyrightAlert = copyrightAlert != 0;
    return s;
}

const std::vector<SettingKey>& settingKeys()
{
    static const std::vector<SettingKey> keys = [] {
        std::vector<SettingKey> all;
        const SettingsStore any;
        forEachSetting(any, [&all](const SettingKey& k, const auto&) { all.push_back(k); });
        return all;
    }();
    return keys;
}

void applyStartupPositions(SettingsStore& s, ScreenTwips screen)
{
    s.main.windowPositionX = (screen.width - s.main.windowSizeX) / 2;
    s.main.windowPositionY = (screen.height - s.main.windowSizeY) / 2;
    s.main.viewerPositionX = screen.width / 2;
    s.main.viewerPositionY = 0;
    s.main.viewerSizeX = screen.width / 2;
    s.main.viewerSizeY = screen.height - 480;
    s.index.indexExtension = QStringLiteral("lst");
    s.index.standardFileData = QStringLiteral("index");
}

SettingsStore startupDefaults(ScreenTwips screen, const QString& dir)
{
    SettingsStore s;
    s.main.dir = dir;
    applyStartupPositions(s, screen);
    return s;
}

std::string settingsText(const SettingsStore& store)
{
    std::string out = " ;This file contains all settings for Corvatune version ";
    out += std::to_string(appinfo::versionMajor) + "." + std::to_string(appinfo::versionMinor);
    if (appinfo::versionRevision != 0)
        out += numberText(appinfo::versionRevision) + " ";
    out += kCrLf;

    std::string section;
    forEachSetting(store, [&](const SettingKey& k, const auto& field) {
        if (section != k.section) {
            out += kCrLf; // an empty line before every section
            section = k.section;
            out += "[" + section + "]" + kCrLf;
        }
        out += " ";
        out += k.key;
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>) {
            out += field ? " = True" : " = False";
        } else if constexpr (std::is_same_v<Field, float>) {
            out += " =" + twipsText(field) + " ";
        } else if constexpr (std::is_same_v<Field, int>) {
            out += " =" + numberText(field) + " ";
        } else if (k.kind == SettingKind::TightText) {
            out += " =" + valueBytes(field);
        } else {
            out += " = " + (std::string_view(k.key) == "Dir" ? dirValueBytes(field) : valueBytes(field));
        }
        out += kCrLf;
    });
    return out;
}

bool defaultDirExists(const QString& path)
{
    return fsys::fileInfo(path).isDir;
}

bool browsableDir(const QString& path)
{
    return fsys::fileInfo(path).isDir && ::access(fsys::toNativePath(path).c_str(), R_OK | X_OK) == 0;
}

SettingsReadResult applySettingsText(SettingsStore& store, std::string_view fileText, const DirExistsCheck& dirExists)
{
    SettingsReadResult result;
    std::string section;
    int lineNo = 0;
    for (std::string_view raw : splitLines(fileText)) {
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) {
                result.complete = false;
                result.stopLine = lineNo;
                result.reason = QStringLiteral("section name without \"]\"");
                return result;
            }
            section = upperAscii(std::string(trim(line.substr(1, close - 1))));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string key = upperAscii(std::string(trimRight(line.substr(0, eq))));
        bool found = false;
        const QString why = applyKey(store, section, key, classify(trimLeft(line.substr(eq + 1))), dirExists, found);
        if (!why.isEmpty()) {
            result.complete = false;
            result.stopLine = lineNo;
            result.reason = why;
            return result;
        }
    }
    return result;
}

void keepMainOnScreen(SettingsStore& store, ScreenTwips screen)
{
    SettingsStore::Main& m = store.main;
    if (m.windowPositionX > screen.width - m.windowSizeX)
        m.windowPositionX = std::trunc((screen.width - m.windowSizeX) / 2);
    if (m.windowPositionY > screen.height - m.windowSizeY)
        m.windowPositionY = std::trunc((screen.height - m.windowSizeY) / 2);
}

QString settingsFilePath()
{
    return programFile(QStringLiteral("Corvatune.ini"));
}

bool readSettingsFile(const QString& path, SettingsStore& store, SettingsReadResult* result,
                      const DirExistsCheck& dirExists)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    const SettingsReadResult r =
        applySettingsText(store, std::string_view(all.constData(), size_t(all.size())), dirExists);
    if (result)
        *result = r;
    return true;
}

QString writeSettingsFile(const QString& path, const SettingsStore& store)
{
    const std::string text = settingsText(store);
    const auto failure = [&](const QString& why) {
        return QStringLiteral("Cannot write the settings file %1: %2").arg(QDir::toNativeSeparators(path), why);
    };
    // The text goes to a temporary file beside the old one, which replaces
    // it only when everything was written: a failure keeps the old file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return failure(f.errorString());
    const qint64 size = qint64(text.size());
    // A short write (disk full, size limit) is not always reported as an
    // error by the buffered writer, so the bytes on disk are counted too.
    if (f.write(text.data(), size) != size || !f.flush() || f.size() != size) {
        const QString why = f.error() != QFileDevice::NoError ? f.errorString() : QStringLiteral("the file was not written completely");
        f.cancelWriting();
        return failure(why);
    }
    if (!f.commit())
        return failure(f.errorString());
    return {};
}

namespace {

std::optional<QByteArray> settingsFileBytes()
{
    QFile f(settingsFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

// The reading proper over `store`, given the file's bytes.
SettingsReadResult settingsApply(SettingsStore& store, const QByteArray& file, ScreenTwips screen,
                                 const DirExistsCheck& dirExists)
{
    const SettingsReadResult r =
        applySettingsText(store, std::string_view(file.constData(), size_t(file.size())), dirExists);
    keepMainOnScreen(store, screen);
    return r;
}

} // namespace

SettingsLoad settingsRead(SettingsStore& store, ScreenTwips screen, const DirExistsCheck& dirExists)
{
    SettingsLoad load;
    const std::optional<QByteArray> file = settingsFileBytes();
    if (!file) {
        // First start: the file is created with the values in use, the defaults.
        load.created = true;
        load.writeError = writeSettingsFile(settingsFilePath(), store);
        keepMainOnScreen(store, screen);
        return load;
    }
    load.read = settingsApply(store, *file, screen, dirExists);
    return load;
}

QString settingsWrite(const SettingsStore& current, ScreenTwips screen, const DirExistsCheck& dirExists)
{
    SettingsStore s = current;
    if (s.preferences.saveSettings == 0) {
        // This run's changes are not kept: the stored settings come back
        // and are written again, with saving still off. When the file has
        // gone meanwhile there is nothing to come back to, and the current
        // values are written (reading again would only try to create it).
        if (const std::optional<QByteArray> file = settingsFileBytes()) {
            applyStartupPositions(s, screen);
            settingsApply(s, *file, screen, dirExists);
        }
        s.preferences.saveSettings = 0;
    }
    return writeSettingsFile(settingsFilePath(), s);
}

SettingsStore loadSettingsReadOnly()
{
    // A nominal 1024 x 768 screen: the batch tool has no windows, the
    // window keys only need plausible values.
    SettingsStore s = startupDefaults(15360, 11520, fsys::currentDirectory());
    readSettingsFile(settingsFilePath(), s);
    return s;
}
