#include "shell/iniFile.h"

#include "common/appInfo.h"
#include "common/codePage.h"
#include "common/numberText.h"
#include "common/programFolder.h"

#include <QDir>
#include <QFile>

#include <charconv>
#include <QFileInfo>
#include <QSaveFile>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

#define FIELD(path) [](SettingsStore& s) -> void* { return &s.path; }

const std::vector<SettingKey> kKeys = {
    {"Main", "Dir", SettingKind::Text, FIELD(main.dir)},
    {"Main", "InfoLock", SettingKind::State, FIELD(main.infoLock)},
    {"Main", "AutoPlay", SettingKind::State, FIELD(main.autoPlay)},
    {"Main", "PlayerDisplayMode", SettingKind::Text, FIELD(main.playerDisplayMode)},
    {"Main", "DialogUseFileFilter", SettingKind::State, FIELD(main.dialogUseFileFilter)},
    {"Main", "WindowPositionX", SettingKind::Twips, FIELD(main.windowPositionX)},
    {"Main", "WindowPositionY", SettingKind::Twips, FIELD(main.windowPositionY)},
    {"Main", "WindowSizeX", SettingKind::Twips, FIELD(main.windowSizeX)},
    {"Main", "WindowSizeY", SettingKind::Twips, FIELD(main.windowSizeY)},
    {"Main", "WindowSplit", SettingKind::Integer, FIELD(main.windowSplit)},
    {"Main", "ViewerPositionX", SettingKind::Twips, FIELD(main.viewerPositionX)},
    {"Main", "ViewerPositionY", SettingKind::Twips, FIELD(main.viewerPositionY)},
    {"Main", "ViewerSizeX", SettingKind::Twips, FIELD(main.viewerSizeX)},
    {"Main", "ViewerSizeY", SettingKind::Twips, FIELD(main.viewerSizeY)},
    {"Main", "ViewerFont", SettingKind::Text, FIELD(main.viewerFont)},
    {"Main", "ViewerFontBold", SettingKind::State, FIELD(main.viewerFontBold)},
    {"Main", "ViewerFontSize", SettingKind::Text, FIELD(main.viewerFontSize)},
    {"Main", "ViewerForeColor", SettingKind::Colour, FIELD(main.viewerForeColor)},
    {"Main", "ViewerBackColor", SettingKind::Colour, FIELD(main.viewerBackColor)},

    {"Preferences", "SingleClick", SettingKind::State, FIELD(preferences.singleClick)},
    {"Preferences", "DeleteAlert", SettingKind::State, FIELD(preferences.deleteAlert)},
    {"Preferences", "SaveSettings", SettingKind::State, FIELD(preferences.saveSettings)},
    {"Preferences", "FontLoad", SettingKind::State, FIELD(preferences.fontLoad)},
    {"Preferences", "FontSort", SettingKind::State, FIELD(preferences.fontSort)},
    {"Preferences", "ColorDirF", SettingKind::Colour, FIELD(preferences.colorDirF)},
    {"Preferences", "ColorDirB", SettingKind::Colour, FIELD(preferences.colorDirB)},
    {"Preferences", "ColorFileF", SettingKind::Colour, FIELD(preferences.colorFileF)},
    {"Preferences", "ColorFileB", SettingKind::Colour, FIELD(preferences.colorFileB)},
    {"Preferences", "ColorInfoF", SettingKind::Colour, FIELD(preferences.colorInfoF)},
    {"Preferences", "ColorInfoB", SettingKind::Colour, FIELD(preferences.colorInfoB)},
    {"Preferences", "WindowsColors", SettingKind::State, FIELD(preferences.windowsColors)},
    {"Preferences", "DirBold", SettingKind::Flag, FIELD(preferences.dirBold)},
    {"Preferences", "FileBold", SettingKind::Flag, FIELD(preferences.fileBold)},
    {"Preferences", "InfoBold", SettingKind::Flag, FIELD(preferences.infoBold)},

    {"Info", "Header", SettingKind::State, FIELD(info.header)},
    {"Info", "Copyright", SettingKind::State, FIELD(info.copyright)},
    {"Info", "SMPTE", SettingKind::State, FIELD(info.smpte)},
    {"Info", "TimeSig", SettingKind::State, FIELD(info.timeSig)},
    {"Info", "Tempo", SettingKind::State, FIELD(info.tempo)},
    {"Info", "Text", SettingKind::State, FIELD(info.text)},
    {"Info", "Tracks", SettingKind::State, FIELD(info.tracks)},
    {"Info", "Instruments", SettingKind::State, FIELD(info.instruments)},
    {"Info", "Lyrics", SettingKind::State, FIELD(info.lyrics)},
    {"Info", "Markers", SettingKind::State, FIELD(info.markers)},
    {"Info", "CuePoints", SettingKind::State, FIELD(info.cuePoints)},
    {"Info", "ChannelPrefix", SettingKind::State, FIELD(info.channelPrefix)},
    {"Info", "CopyrightAlert", SettingKind::State, FIELD(info.copyrightAlert)},

    {"Index", "Normalize", SettingKind::State, FIELD(index.normalize)},
    {"Index", "Extension", SettingKind::State, FIELD(index.extension)},
    {"Index", "FileSize", SettingKind::State, FIELD(index.fileSize)},
    {"Index", "FileDate", SettingKind::State, FIELD(index.fileDate)},
    {"Index", "DateFormat", SettingKind::Text, FIELD(index.dateFormat)},
    {"Index", "FileTime", SettingKind::State, FIELD(index.fileTime)},
    {"Index", "SubDir", SettingKind::State, FIELD(index.subDir)},
    {"Index", "Separate", SettingKind::State, FIELD(index.separate)},
    {"Index", "Prefix", SettingKind::State, FIELD(index.prefix)},
    {"Index", "PrefixData", SettingKind::TightText, FIELD(index.prefixData)},
    {"Index", "IndexExtension", SettingKind::TightText, FIELD(index.indexExtension)},
    {"Index", "StandardFile", SettingKind::State, FIELD(index.standardFile)},
    {"Index", "StandardFileData", SettingKind::TightText, FIELD(index.standardFileData)},
    {"Index", "DisplayRefresh", SettingKind::State, FIELD(index.displayRefresh)},
    {"Index", "StatusInfo", SettingKind::State, FIELD(index.statusInfo)},

    {"Tools", "Type0Copy", SettingKind::Flag, FIELD(tools.type0Copy)},
    {"Tools", "Type1Copy", SettingKind::Flag, FIELD(tools.type1Copy)},
    {"Tools", "TrimCopy", SettingKind::Flag, FIELD(tools.trimCopy)},
    {"Tools", "RepairCopy", SettingKind::Flag, FIELD(tools.repairCopy)},
    {"Tools", "Type0Expand", SettingKind::Text, FIELD(tools.type0Expand)},
    {"Tools", "Type1Expand", SettingKind::Text, FIELD(tools.type1Expand)},
    {"Tools", "TrimExpand", SettingKind::Text, FIELD(tools.trimExpand)},
    {"Tools", "TrackExpand", SettingKind::Text, FIELD(tools.trackExpand)},
    {"Tools", "RepairExpand", SettingKind::Text, FIELD(tools.repairExpand)},
};

#undef FIELD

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

// The directory as it can be written. A path with characters outside the
// code page would come back as another path that does not exist, and a
// missing directory ends the reading of every later key; so the nearest
// enclosing directory that survives the code page is written instead.
QString writableDir(const QString& dir)
{
    QString d = dir;
    while (!d.isEmpty() && fromCp1252(toCp1252(d)) != d) {
        const qsizetype cut = d.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            return QString();
        d = cut == 0 ? QStringLiteral("/") : d.left(cut);
    }
    return d;
}

// Twips are single-precision: written with the fewest digits that give the
// same float back, so 0.1 gives .1 and not the double's expansion of the
// float, and a large value keeps every digit it needs to read back equal.
std::string twipsText(float v)
{
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    double shortest = 0;
    std::from_chars(buf, r.ptr, shortest);
    return numberText(shortest);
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

// Applies one value to its field. Returns an empty text on success,
// otherwise why it cannot be applied.
QString applyValue(const SettingKey& key, SettingsStore& store, const Value& v, const DirExistsCheck& dirExists)
{
    void* field = key.field(store);
    double n = 0;
    int64_t whole = 0;
    switch (key.kind) {
    case SettingKind::State:
        if (!valueAsNumber(v, n))
            return QStringLiteral("not a number");
        if (!toWhole(n, -32768, 32767, whole))
            return QStringLiteral("number out of range");
        if (whole < 0 || whole > 2)
            return QStringLiteral("not a check box state");
        *static_cast<int*>(field) = int(whole);
        return {};
    case SettingKind::Flag: {
        const std::string word = upperAscii(std::string(trim(v.text)));
        if (word == "TRUE")
            *static_cast<bool*>(field) = true;
        else if (word == "FALSE")
            *static_cast<bool*>(field) = false;
        else if (valueAsNumber(v, n))
            *static_cast<bool*>(field) = n != 0;
        else
            return QStringLiteral("not True or False");
        return {};
    }
    case SettingKind::Twips:
        if (!valueAsNumber(v, n))
            return QStringLiteral("not a number");
        if (std::fabs(n) > double(std::numeric_limits<float>::max()))
            return QStringLiteral("number out of range");
        *static_cast<float*>(field) = float(n);
        return {};
    case SettingKind::Colour:
    case SettingKind::Integer:
        if (!valueAsNumber(v, n))
            return QStringLiteral("not a number");
        if (!toWhole(n, -2147483648.0, 2147483647.0, whole))
            return QStringLiteral("number out of range");
        *static_cast<int32_t*>(field) = int32_t(whole);
        return {};
    case SettingKind::Text:
    case SettingKind::TightText: {
        const QString text = valueAsText(v);
        if (std::string_view(key.key) == "Dir" && (text.isEmpty() || !dirExists(text)))
            return QStringLiteral("directory does not exist");
        *static_cast<QString*>(field) = text;
        return {};
    }
    }
    return QStringLiteral("unknown kind");
}

const SettingKey* findKey(const std::string& sectionUpper, const std::string& keyUpper)
{
    for (const SettingKey& k : kKeys)
        if (upperAscii(k.section) == sectionUpper && upperAscii(k.key) == keyUpper)
            return &k;
    return nullptr;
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

const std::vector<SettingKey>& settingKeys()
{
    return kKeys;
}

SettingsStore startupDefaults(float screenWidthTwips, float screenHeightTwips, const QString& dir)
{
    SettingsStore s;
    s.main.dir = dir;
    s.main.windowPositionX = (screenWidthTwips - s.main.windowSizeX) / 2;
    s.main.windowPositionY = (screenHeightTwips - s.main.windowSizeY) / 2;
    s.main.viewerPositionX = screenWidthTwips / 2;
    s.main.viewerPositionY = 0;
    s.main.viewerSizeX = screenWidthTwips / 2;
    s.main.viewerSizeY = screenHeightTwips - 480;
    s.index.indexExtension = QStringLiteral("lst");
    s.index.standardFileData = QStringLiteral("index");
    return s;
}

std::string settingsText(const SettingsStore& store)
{
    SettingsStore& s = const_cast<SettingsStore&>(store); // fields are only read
    std::string out = " ;This file contains all settings for Corvatune version ";
    out += std::to_string(appinfo::versionMajor) + "." + std::to_string(appinfo::versionMinor);
    if (appinfo::versionRevision != 0)
        out += numberText(appinfo::versionRevision) + " ";
    out += kCrLf;

    std::string section;
    for (const SettingKey& k : kKeys) {
        if (section != k.section) {
            out += kCrLf; // an empty line before every section
            section = k.section;
            out += "[" + section + "]" + kCrLf;
        }
        out += " ";
        out += k.key;
        const void* field = k.field(s);
        switch (k.kind) {
        case SettingKind::State:
            out += " =" + numberText(*static_cast<const int*>(field)) + " ";
            break;
        case SettingKind::Flag:
            out += *static_cast<const bool*>(field) ? " = True" : " = False";
            break;
        case SettingKind::Twips:
            out += " =" + twipsText(*static_cast<const float*>(field)) + " ";
            break;
        case SettingKind::Colour:
        case SettingKind::Integer:
            out += " =" + numberText(*static_cast<const int32_t*>(field)) + " ";
            break;
        case SettingKind::Text: {
            const QString& text = *static_cast<const QString*>(field);
            out += " = " + valueBytes(std::string_view(k.key) == "Dir" ? writableDir(text) : text);
            break;
        }
        case SettingKind::TightText:
            out += " =" + valueBytes(*static_cast<const QString*>(field));
            break;
        }
        out += kCrLf;
    }
    return out;
}

bool defaultDirExists(const QString& path)
{
    return QDir(path).exists();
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
        const SettingKey* def = findKey(section, key);
        if (!def)
            continue;
        const QString why = applyValue(*def, store, classify(trimLeft(line.substr(eq + 1))), dirExists);
        if (!why.isEmpty()) {
            result.complete = false;
            result.stopLine = lineNo;
            result.reason = QString::fromLatin1(def->key) + QStringLiteral(": ") + why;
            return result;
        }
    }
    return result;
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

SettingsStore loadSettingsReadOnly()
{
    // A nominal 1024 x 768 screen: the batch tool has no windows, the
    // window keys only need plausible values.
    SettingsStore s = startupDefaults(15360, 11520, QDir::currentPath());
    readSettingsFile(settingsFilePath(), s);
    return s;
}
