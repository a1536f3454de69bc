// The settings file Corvatune.ini: its keys and defaults, the exact text the
// program writes, and the reader that applies a file to the settings.
//
// While the program runs, the settings live in the controls of the windows
// (guiIniFile.h moves them between the controls and a SettingsStore); this
// module only knows values. The batch tool uses loadSettingsReadOnly().
//
// The file is 8-bit Windows-1252 text with CR LF line ends. Texts are held
// here as QString and converted with fromCp1252/toCp1252 at the file edge.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Designed size of the main window and designed position of its splitter
// (slider range 0..2000). The real window may be designed differently; the
// settings code always takes the live window's values.
inline constexpr float kMainDesignedWidthTwips = 9600;
inline constexpr float kMainDesignedHeightTwips = 7200;
inline constexpr int32_t kSplitDesigned = 1200;

// System colours: &H80000005 window background, &H80000008 window text.
inline constexpr int32_t kSysColorWindow = int32_t(0x80000005u);
inline constexpr int32_t kSysColorWindowText = int32_t(0x80000008u);

struct SettingsStore {
    struct Main {
        QString dir;                         // browser directory (Dir1)
        int infoLock = 0;                    // chkMoreInfo
        int autoPlay = 0;                    // chkAutoPlay
        QString playerDisplayMode = QStringLiteral("P"); // lblDisplayMode
        int dialogUseFileFilter = 0;         // frmDialog chkFilter
        float windowPositionX = 0;           // main window, twips
        float windowPositionY = 0;
        float windowSizeX = kMainDesignedWidthTwips;
        float windowSizeY = kMainDesignedHeightTwips;
        int32_t windowSplit = kSplitDesigned; // Slider1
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
        int header = 0;                      // chkInfHeader
        int copyright = 1;                   // chkInfCopy
        int smpte = 0;                       // chkInfSMPTE
        int timeSig = 0;                     // chkInfTimeSig
        int tempo = 0;                       // chkInfTempo
        int text = 1;                        // chkInfText
        int tracks = 1;                      // chkInfTrack
        int instruments = 1;                 // chkInfInstr
        int lyrics = 1;                      // chkInfLyric
        int markers = 1;                     // chkInfMarker
        int cuePoints = 0;                   // chkInfCue
        int channelPrefix = 0;               // chkInfPrefix
        int copyrightAlert = 1;              // chkInfCopyAlert
        bool operator==(const Info&) const = default;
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
        bool type0Copy = true;               // optCopy_0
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

// One key of the file: section and key as written, kind, and where the
// value lives in a SettingsStore. `field` returns a pointer to an int
// (State), bool (Flag), float (Twips), int32_t (Colour, Integer) or QString
// (Text, TightText).
struct SettingKey {
    const char* section; // "Main", "Preferences", "Info", "Index", "Tools"
    const char* key;     // "Dir", "InfoLock", ...
    SettingKind kind;
    void* (*field)(SettingsStore&);
};

// Every key in file order.
const std::vector<SettingKey>& settingKeys();

// The store with the values start-up sets before reading the file: the
// designed defaults, the main window centred on the screen, the viewer on
// the right half of the screen (top 0, height screen height - 480), and the
// browser directory `dir`. Screen measures in twips.
SettingsStore startupDefaults(float screenWidthTwips, float screenHeightTwips, const QString& dir);

// The whole file, byte for byte (Windows-1252, CR LF).
std::string settingsText(const SettingsStore& store);

// How a reading went. Reading stops at the first value that cannot be
// applied (and at a section line without "]"); what was read before stays.
struct SettingsReadResult {
    bool complete = true; // false when a line ended the reading
    int stopLine = 0;     // 1-based line that ended it
    QString reason;       // why, for diagnostics
};

// Tells whether a directory exists; replaceable for tests.
using DirExistsCheck = std::function<bool(const QString&)>;
bool defaultDirExists(const QString& path);

// Applies the text of a settings file to `store` following the reading
// rules (trimming, ";" comments, case-blind sections and keys, canonical
// numbers, last value wins, the first unusable value ends the reading).
SettingsReadResult applySettingsText(SettingsStore& store, std::string_view fileText,
                                     const DirExistsCheck& dirExists = defaultDirExists);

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

// For the batch tool: the defaults, overlaid with Corvatune.ini of the
// program folder when it exists. Never writes anything.
SettingsStore loadSettingsReadOnly();
