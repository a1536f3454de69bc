// The settings file Corvatune.ini: the settings with their defaults, the
// exact text the program writes, and the reader that applies a file to the
// settings.
//
// While the program runs, the settings live in one SettingsStore held by
// the application (settings/appSettings.h); the windows show and edit it. This
// module only knows values. The batch tool uses loadSettingsReadOnly().
//
// The file is 8-bit Windows-1252 text with CR LF line ends. Texts are held
// here as QString and converted with fromCp1252/toCp1252 at the file edge.
#pragma once

#include "settings/infoFilters.h"
#include "settings/windowDefaults.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// System colours: &H80000005 window background, &H80000008 window text.
inline constexpr int32_t kSysColorWindow = int32_t(0x80000005u);
inline constexpr int32_t kSysColorWindowText = int32_t(0x80000008u);

// Every setting of the program with its default, the one place where the
// defaults are written down. A check box state is 0 (off), 1 (on) or 2
// (greyed, accepted but never produced); window measures are twips.
struct SettingsStore {
    struct Main {
        QString dir;                         // browser directory (Dir1)
        int infoLock = 0;                    // chkMoreInfo
        int autoPlay = 0;                    // chkAutoPlay
        QString playerDisplayMode = QStringLiteral("P"); // shown by lblDisplayMode
        int dialogUseFileFilter = 0;         // frmDialog chkFilter
        float windowPositionX = 0;           // main window, twips
        float windowPositionY = 0;
        float windowSizeX = windowdefaults::kMainWidth;
        float windowSizeY = windowdefaults::kMainHeight;
        int32_t windowSplit = windowdefaults::kMainSplit; // Slider1
        float viewerPositionX = 0;           // frmTxtView, twips
        float viewerPositionY = 0;
        float viewerSizeX = 0;
        float viewerSizeY = 0;
        QString viewerFont = QStringLiteral("Arial");   // cmbFonts
        int viewerFontBold = 0;              // chkBold
        QString viewerFontSize = QStringLiteral("9");   // cmbFontSize
        int32_t viewerForeColor = 0;         // colorViewFore
        int32_t viewerBackColor = kSysColorWindow; // colorViewBack
        bool operator==(const Main&) const = default;
    } main;
    struct Preferences {
        int singleClick = 1;                 // chkSingle
        int deleteAlert = 1;                 // chkDeleteWarning
        int saveSettings = 1;                // chkSaveSettings
        int fontLoad = 0;                    // chkFontLoad
        int fontSort = 0;                    // chkFontSort
        int32_t colorDirF = 8454016;         // colorDirFore  &H80FF80
        int32_t colorDirB = 0;               // colorDirBack
        int32_t colorFileF = 65535;          // colorFileFore &HFFFF
        int32_t colorFileB = 0;              // colorFileBack
        int32_t colorInfoF = 16777088;       // colorInfoFore &HFFFF80
        int32_t colorInfoB = 0;              // colorInfoBack
        int windowsColors = 0;               // chkWinColor
        bool dirBold = false;                // Dir1 (and Drive1) font
        bool fileBold = false;               // File1 font
        bool infoBold = false;               // Text1 font
        bool operator==(const Preferences&) const = default;
    } preferences;
    struct Info {                            // frmInfSettings check boxes
        // The scanner's own defaults are the designed states.
        static constexpr InfoFilters kDesigned{};
        int header = kDesigned.header;               // chkInfHeader
        int copyright = kDesigned.copyright;         // chkInfCopy
        int smpte = kDesigned.smpte;                 // chkInfSMPTE
        int timeSig = kDesigned.timeSig;             // chkInfTimeSig
        int tempo = kDesigned.tempo;                 // chkInfTempo
        int text = kDesigned.text;                   // chkInfText
        int tracks = kDesigned.tracks;               // chkInfTrack
        int instruments = kDesigned.instruments;     // chkInfInstr
        int lyrics = kDesigned.lyrics;               // chkInfLyric
        int markers = kDesigned.markers;             // chkInfMarker
        int cuePoints = kDesigned.cuePoints;         // chkInfCue
        int channelPrefix = kDesigned.channelPrefix; // chkInfPrefix
        int copyrightAlert = kDesigned.copyrightAlert; // chkInfCopyAlert
        bool operator==(const Info&) const = default;
        // The choices as the information scanner takes them (a greyed box counts as on).
        InfoFilters filters() const;
    } info;
    struct Index {                           // frmIndexSettings
        int normalize = 1;                   // chkIdxNormalize
        int extension = 1;                   // chkIdxMid
        int fileSize = 1;                    // chkIdxSize
        int fileDate = 0;                    // chkIdxDate
        QString dateFormat = QStringLiteral("MM/dd/yy"); // combDate
        int fileTime = 0;                    // chkIdxTime
        int subDir = 1;                      // chkIdxSubDir
        int separate = 0;                    // chkIdxSeperate
        int prefix = 0;                      // chkPrefix
        QString prefixData = QStringLiteral("_");        // txtPrefix
        QString indexExtension = QStringLiteral("lst");  // txtExtension
        int standardFile = 1;                // chkStandardFile
        QString standardFileData = QStringLiteral("index"); // txtStandardFile
        int displayRefresh = 1;              // chkIdxRefresh
        int statusInfo = 1;                  // chkIdxStatus
        bool operator==(const Index&) const = default;
    } index;
    struct Tools {                           // frmToolSettings, by ToolIndex
        bool type0Copy = true;               // optCopy_0 (false: optOverwrite_0)
        bool type1Copy = true;               // optCopy_1
        bool trimCopy = true;                // optCopy_2
        bool repairCopy = true;              // optCopy_3
        QString type0Expand = QStringLiteral("Tp0");     // txtFileExpand_0
        QString type1Expand = QStringLiteral("Tp1");     // txtFileExpand_1
        QString trimExpand = QStringLiteral("Trim");     // txtFileExpand_2
        QString trackExpand = QStringLiteral("Trk");     // txtFileExpand_4
        QString repairExpand = QStringLiteral("Fixed");  // txtFileExpand_3
        bool operator==(const Tools&) const = default;
    } tools;

    bool operator==(const SettingsStore&) const = default;
};

// Value kinds of the keys, and how each is written.
enum class SettingKind {
    State,     // check box state 0/1/2: " =" numberText " "
    Flag,      // Boolean: " = True" / " = False"
    Twips,     // single-precision window measure: " =" numberText " "
    Colour,    // 32-bit colour: " =" numberText " "
    Integer,   // 32-bit integer (WindowSplit): " =" numberText " "
    Text,      // " = " text
    TightText, // " =" text (PrefixData, IndexExtension, StandardFileData)
};

// One key of the file: its section and name as written, and its kind.
struct SettingKey {
    const char* section; // "Main", "Preferences", "Info", "Index", "Tools"
    const char* key;     // "Dir", "InfoLock", ...
    SettingKind kind;
};

// Calls visit(key, field) for every key in file order, `field` being the
// member of the store that holds the key's value: an int (State), bool
// (Flag), float (Twips), int32_t (Colour, Integer) or QString (Text,
// TightText). `Store` may be const.
template <class Store, class Visit>
void forEachSetting(Store& s, Visit&& visit)
{
    using K = SettingKind;
    auto& m = s.main;
    visit(SettingKey{"Main", "Dir", K::Text}, m.dir);
    visit(SettingKey{"Main", "InfoLock", K::State}, m.infoLock);
    visit(SettingKey{"Main", "AutoPlay", K::State}, m.autoPlay);
    visit(SettingKey{"Main", "PlayerDisplayMode", K::Text}, m.playerDisplayMode);
    visit(SettingKey{"Main", "DialogUseFileFilter", K::State}, m.dialogUseFileFilter);
    visit(SettingKey{"Main", "WindowPositionX", K::Twips}, m.windowPositionX);
    visit(SettingKey{"Main", "WindowPositionY", K::Twips}, m.windowPositionY);
    visit(SettingKey{"Main", "WindowSizeX", K::Twips}, m.windowSizeX);
    visit(SettingKey{"Main", "WindowSizeY", K::Twips}, m.windowSizeY);
    visit(SettingKey{"Main", "WindowSplit", K::Integer}, m.windowSplit);
    visit(SettingKey{"Main", "ViewerPositionX", K::Twips}, m.viewerPositionX);
    visit(SettingKey{"Main", "ViewerPositionY", K::Twips}, m.viewerPositionY);
    visit(SettingKey{"Main", "ViewerSizeX", K::Twips}, m.viewerSizeX);
    visit(SettingKey{"Main", "ViewerSizeY", K::Twips}, m.viewerSizeY);
    visit(SettingKey{"Main", "ViewerFont", K::Text}, m.viewerFont);
    visit(SettingKey{"Main", "ViewerFontBold", K::State}, m.viewerFontBold);
    visit(SettingKey{"Main", "ViewerFontSize", K::Text}, m.viewerFontSize);
    visit(SettingKey{"Main", "ViewerForeColor", K::Colour}, m.viewerForeColor);
    visit(SettingKey{"Main", "ViewerBackColor", K::Colour}, m.viewerBackColor);

    auto& p = s.preferences;
    visit(SettingKey{"Preferences", "SingleClick", K::State}, p.singleClick);
    visit(SettingKey{"Preferences", "DeleteAlert", K::State}, p.deleteAlert);
    visit(SettingKey{"Preferences", "SaveSettings", K::State}, p.saveSettings);
    visit(SettingKey{"Preferences", "FontLoad", K::State}, p.fontLoad);
    visit(SettingKey{"Preferences", "FontSort", K::State}, p.fontSort);
    visit(SettingKey{"Preferences", "ColorDirF", K::Colour}, p.colorDirF);
    visit(SettingKey{"Preferences", "ColorDirB", K::Colour}, p.colorDirB);
    visit(SettingKey{"Preferences", "ColorFileF", K::Colour}, p.colorFileF);
    visit(SettingKey{"Preferences", "ColorFileB", K::Colour}, p.colorFileB);
    visit(SettingKey{"Preferences", "ColorInfoF", K::Colour}, p.colorInfoF);
    visit(SettingKey{"Preferences", "ColorInfoB", K::Colour}, p.colorInfoB);
    visit(SettingKey{"Preferences", "WindowsColors", K::State}, p.windowsColors);
    visit(SettingKey{"Preferences", "DirBold", K::Flag}, p.dirBold);
    visit(SettingKey{"Preferences", "FileBold", K::Flag}, p.fileBold);
    visit(SettingKey{"Preferences", "InfoBold", K::Flag}, p.infoBold);

    auto& i = s.info;
    visit(SettingKey{"Info", "Header", K::State}, i.header);
    visit(SettingKey{"Info", "Copyright", K::State}, i.copyright);
    visit(SettingKey{"Info", "SMPTE", K::State}, i.smpte);
    visit(SettingKey{"Info", "TimeSig", K::State}, i.timeSig);
    visit(SettingKey{"Info", "Tempo", K::State}, i.tempo);
    visit(SettingKey{"Info", "Text", K::State}, i.text);
    visit(SettingKey{"Info", "Tracks", K::State}, i.tracks);
    visit(SettingKey{"Info", "Instruments", K::State}, i.instruments);
    visit(SettingKey{"Info", "Lyrics", K::State}, i.lyrics);
    visit(SettingKey{"Info", "Markers", K::State}, i.markers);
    visit(SettingKey{"Info", "CuePoints", K::State}, i.cuePoints);
    visit(SettingKey{"Info", "ChannelPrefix", K::State}, i.channelPrefix);
    visit(SettingKey{"Info", "CopyrightAlert", K::State}, i.copyrightAlert);

    auto& x = s.index;
    visit(SettingKey{"Index", "Normalize", K::State}, x.normalize);
    visit(SettingKey{"Index", "Extension", K::State}, x.extension);
    visit(SettingKey{"Index", "FileSize", K::State}, x.fileSize);
    visit(SettingKey{"Index", "FileDate", K::State}, x.fileDate);
    visit(SettingKey{"Index", "DateFormat", K::Text}, x.dateFormat);
    visit(SettingKey{"Index", "FileTime", K::State}, x.fileTime);
    visit(SettingKey{"Index", "SubDir", K::State}, x.subDir);
    visit(SettingKey{"Index", "Separate", K::State}, x.separate);
    visit(SettingKey{"Index", "Prefix", K::State}, x.prefix);
    visit(SettingKey{"Index", "PrefixData", K::TightText}, x.prefixData);
    visit(SettingKey{"Index", "IndexExtension", K::TightText}, x.indexExtension);
    visit(SettingKey{"Index", "StandardFile", K::State}, x.standardFile);
    visit(SettingKey{"Index", "StandardFileData", K::TightText}, x.standardFileData);
    visit(SettingKey{"Index", "DisplayRefresh", K::State}, x.displayRefresh);
    visit(SettingKey{"Index", "StatusInfo", K::State}, x.statusInfo);

    auto& t = s.tools;
    visit(SettingKey{"Tools", "Type0Copy", K::Flag}, t.type0Copy);
    visit(SettingKey{"Tools", "Type1Copy", K::Flag}, t.type1Copy);
    visit(SettingKey{"Tools", "TrimCopy", K::Flag}, t.trimCopy);
    visit(SettingKey{"Tools", "RepairCopy", K::Flag}, t.repairCopy);
    visit(SettingKey{"Tools", "Type0Expand", K::Text}, t.type0Expand);
    visit(SettingKey{"Tools", "Type1Expand", K::Text}, t.type1Expand);
    visit(SettingKey{"Tools", "TrimExpand", K::Text}, t.trimExpand);
    visit(SettingKey{"Tools", "TrackExpand", K::Text}, t.trackExpand);
    visit(SettingKey{"Tools", "RepairExpand", K::Text}, t.repairExpand);
}

// Every key in file order.
const std::vector<SettingKey>& settingKeys();

// Screen measures in twips, for the values that depend on the screen.
struct ScreenTwips {
    float width = 0;
    float height = 0;
};

// The values start-up sets before the file is read: the main window
// centred on the screen (for the window size the store holds), the viewer
// on the right half of the screen (top 0, height screen height - 480), and
// the two index name texts.
void applyStartupPositions(SettingsStore& store, ScreenTwips screen);

// The designed defaults with the start-up positions and the browser
// directory `dir`.
SettingsStore startupDefaults(ScreenTwips screen, const QString& dir);
inline SettingsStore startupDefaults(float screenWidthTwips, float screenHeightTwips, const QString& dir)
{
    return startupDefaults(ScreenTwips{screenWidthTwips, screenHeightTwips}, dir);
}

// The whole file, byte for byte (Windows-1252, CR LF).
std::string settingsText(const SettingsStore& store);

// How a reading went. Reading stops at the first value that cannot be
// applied (and at a section line without "]"); what was read before stays.
struct SettingsReadResult {
    bool complete = true; // false when a line ended the reading
    int stopLine = 0;     // 1-based line that ended it
    QString reason;       // why, for diagnostics
};

// Tells whether a directory can be used as the browser's directory;
// replaceable for tests.
using DirExistsCheck = std::function<bool(const QString&)>;
// The directory exists.
bool defaultDirExists(const QString& path);
// The directory exists and can be listed and entered (the browser's test).
bool browsableDir(const QString& path);

// Applies the text of a settings file to `store` following the reading
// rules (trimming, ";" comments, case-blind sections and keys, canonical
// numbers, last value wins, the first unusable value ends the reading).
// A Dir whose folder is gone is no unusable value: the nearest existing
// folder above it (else the home folder) is taken and the reading goes on.
SettingsReadResult applySettingsText(SettingsStore& store, std::string_view fileText,
                                     const DirExistsCheck& dirExists = defaultDirExists);

// Keeps the main window on the screen after a reading: a window whose left
// edge lies beyond screen width - its width is centred horizontally (to a
// whole twip), likewise vertically. Negative positions are kept.
void keepMainOnScreen(SettingsStore& store, ScreenTwips screen);

// Full path of the settings file in the program folder.
QString settingsFilePath();

// Reads the settings file at `path` into `store`. Returns false when the
// file cannot be opened (store unchanged, `result` untouched).
bool readSettingsFile(const QString& path, SettingsStore& store, SettingsReadResult* result = nullptr,
                      const DirExistsCheck& dirExists = defaultDirExists);

// Writes the file atomically (temporary file beside it, then rename), so an
// existing file is never lost. Returns an empty text on success, otherwise
// a message that names the file and the cause.
QString writeSettingsFile(const QString& path, const SettingsStore& store);

// The reading at start-up (settingsRead): the file of the program folder
// over the values in `store`, which hold the start-up values already
// (startupDefaults); a missing file is created at once with those values.
// Afterwards the main window is kept on the screen.
struct SettingsLoad {
    SettingsReadResult read;
    bool created = false;   // there was no file: it was written now
    QString writeError;     // creating it failed: why (the values stay in use)
};
SettingsLoad settingsRead(SettingsStore& store, ScreenTwips screen, const DirExistsCheck& dirExists = browsableDir);

// The writing at exit (settingsWrite). With "Save all settings on program
// exit" off, the stored file is read again over the current values (so this
// run's changes are dropped, the reading rules as at start-up) and written
// back with that preference off; when the file has gone meanwhile, the
// current values are written. Returns an empty text on success, otherwise
// a message naming the file and the cause (the old file is then kept).
QString settingsWrite(const SettingsStore& current, ScreenTwips screen, const DirExistsCheck& dirExists = browsableDir);

// For the batch tool: the defaults, overlaid with Corvatune.ini of the
// program folder when it exists. Never writes anything.
SettingsStore loadSettingsReadOnly();
