// The settings file: the text written, the reading rules, the atomic write.
#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "settings/iniFile.h"
#include "support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

using testsupport::readFile;
using testsupport::TempHome;
using testsupport::writeFile;

namespace {

// A 1024 x 768 screen at 96 dpi, in twips.
SettingsStore defaults()
{
    // The window and viewer lines of kDefaultFile fit these two sizes: WindowPositionX 2880 is
    // (15360 - 9600) / 2 and WindowPositionY 2160 is (11520 - 7200) / 2, while ViewerPositionX and
    // ViewerSizeX are each half of 15360. Changing either size argument means changing those
    // expected lines.
    return startupDefaults(15360, 11520, QStringLiteral("/music/midi"));
}

// Answers yes for any path, so a Dir value is kept exactly as written and the file system is never
// touched. Tests about missing folders pass defaultDirExists or their own check instead.
bool everyDirExists(const QString&)
{
    return true;
}

// Reads `text` over the defaults.
SettingsStore readOver(const std::string& text, SettingsReadResult* result = nullptr,
                       const DirExistsCheck& dirExists = everyDirExists)
{
    // Starting from the defaults means any key the text leaves out keeps its default value, which
    // is what the tests compare against.
    SettingsStore s = defaults();
    // The result is only copied out when the caller passes somewhere to put it. Callers that pass
    // nothing ignore completeness and the stop line.
    const SettingsReadResult r = applySettingsText(s, text, dirExists);
    if (result)
        *result = r;
    return s;
}

// These are the exact bytes expected for the defaults. Lines end in CR LF and each key line starts
// with one blank. A number follows " =" with a blank that a minus sign replaces, as in
// "=-2147483643", and it ends with a trailing blank. Most texts follow " = " with no trailing
// blank, but PrefixData, IndexExtension and StandardFileData follow "=" with no blank at all. The
// bold flags are written as True or False.
const char* const kDefaultFile =
    " ;This file contains all settings for Corvatune version 2.0\r\n"
    "\r\n"
    "[Main]\r\n"
    " Dir = /music/midi\r\n"
    " InfoLock = 0 \r\n"
    " AutoPlay = 0 \r\n"
    " PlayerDisplayMode = P\r\n"
    " DialogUseFileFilter = 0 \r\n"
    " WindowPositionX = 2880 \r\n"
    " WindowPositionY = 2160 \r\n"
    " WindowSizeX = 9600 \r\n"
    " WindowSizeY = 7200 \r\n"
    " WindowSplit = 1200 \r\n"
    " ViewerPositionX = 7680 \r\n"
    " ViewerPositionY = 0 \r\n"
    " ViewerSizeX = 7680 \r\n"
    " ViewerSizeY = 11040 \r\n"
    " ViewerFont = Arial\r\n"
    " ViewerFontBold = 0 \r\n"
    " ViewerFontSize = 9\r\n"
    " ViewerForeColor = 0 \r\n"
    " ViewerBackColor =-2147483643 \r\n"
    "\r\n"
    "[Preferences]\r\n"
    " SingleClick = 1 \r\n"
    " DeleteAlert = 1 \r\n"
    " SaveSettings = 1 \r\n"
    " FontLoad = 0 \r\n"
    " FontSort = 0 \r\n"
    " ColorDirF = 8454016 \r\n"
    " ColorDirB = 0 \r\n"
    " ColorFileF = 65535 \r\n"
    " ColorFileB = 0 \r\n"
    " ColorInfoF = 16777088 \r\n"
    " ColorInfoB = 0 \r\n"
    " WindowsColors = 0 \r\n"
    " DirBold = False\r\n"
    " FileBold = False\r\n"
    " InfoBold = False\r\n"
    "\r\n"
    "[Info]\r\n"
    " Header = 0 \r\n"
    " Copyright = 1 \r\n"
    " SMPTE = 0 \r\n"
    " TimeSig = 0 \r\n"
    " Tempo = 0 \r\n"
    " Text = 1 \r\n"
    " Tracks = 1 \r\n"
    " Instruments = 1 \r\n"
    " Lyrics = 1 \r\n"
    " Markers = 1 \r\n"
    " CuePoints = 0 \r\n"
    " ChannelPrefix = 0 \r\n"
    " CopyrightAlert = 1 \r\n"
    "\r\n"
    "[Index]\r\n"
    " Normalize = 1 \r\n"
    " Extension = 1 \r\n"
    " FileSize = 1 \r\n"
    " FileDate = 0 \r\n"
    " DateFormat = MM/dd/yy\r\n"
    " FileTime = 0 \r\n"
    " SubDir = 1 \r\n"
    " Separate = 0 \r\n"
    " Prefix = 0 \r\n"
    " PrefixData =_\r\n"
    " IndexExtension =lst\r\n"
    " StandardFile = 1 \r\n"
    " StandardFileData =index\r\n"
    " DisplayRefresh = 1 \r\n"
    " StatusInfo = 1 \r\n"
    "\r\n"
    "[Tools]\r\n"
    " Type0Copy = True\r\n"
    " Type1Copy = True\r\n"
    " TrimCopy = True\r\n"
    " RepairCopy = True\r\n"
    " Type0Expand = Tp0\r\n"
    " Type1Expand = Tp1\r\n"
    " TrimExpand = Trim\r\n"
    " TrackExpand = Trk\r\n"
    " RepairExpand = Fixed\r\n";

// A store in which every key differs from its default.
SettingsStore everyKeyChanged()
{
    // Built on the defaults so that each assignment below is a change; RoundTripOfEveryKey checks
    // that every key really ends up different.
    SettingsStore s = defaults();
    // Every letter here has a Windows-1252 byte, so this path takes the 1252 form when written.
    s.main.dir = QStringLiteral("/data/Karaoke \u00e9t\u00e9 \u20ac"); // 1252 letters
    s.main.infoLock = 1;
    s.main.autoPlay = 1;
    s.main.playerDisplayMode = QStringLiteral("R");
    s.main.dialogUseFileFilter = 1;
    s.main.windowPositionX = -60;
    s.main.windowPositionY = 15;
    s.main.windowSizeX = 9000;
    s.main.windowSizeY = 6000;
    s.main.windowSplit = 1234;
    s.main.viewerPositionX = 100;
    s.main.viewerPositionY = 200;
    s.main.viewerSizeX = 6000;
    s.main.viewerSizeY = 4000;
    s.main.viewerFont = QStringLiteral("Courier New");
    s.main.viewerFontBold = 1;
    s.main.viewerFontSize = QStringLiteral("12");
    s.main.viewerForeColor = 255;
    s.main.viewerBackColor = 0xFFFFFF;
    s.preferences.singleClick = 0;
    s.preferences.deleteAlert = 0;
    s.preferences.saveSettings = 0;
    s.preferences.fontLoad = 1;
    s.preferences.fontSort = 1;
    s.preferences.colorDirF = 1;
    s.preferences.colorDirB = 2;
    s.preferences.colorFileF = 3;
    s.preferences.colorFileB = 4;
    s.preferences.colorInfoF = 5;
    s.preferences.colorInfoB = kSysColorWindowText;
    s.preferences.windowsColors = 1;
    s.preferences.dirBold = true;
    s.preferences.fileBold = true;
    s.preferences.infoBold = true;
    SettingsStore::Info& i = s.info;
    // 1 - v turns 0 into 1 and 1 into 0. This flips every flag because each of these defaults is 0
    // or 1, as kDefaultFile shows.
    for (int* v : {&i.header, &i.copyright, &i.smpte, &i.timeSig, &i.tempo, &i.text, &i.tracks, &i.instruments,
                   &i.lyrics, &i.markers, &i.cuePoints, &i.channelPrefix, &i.copyrightAlert})
        *v = 1 - *v;
    SettingsStore::Index& x = s.index;
    for (int* v : {&x.normalize, &x.extension, &x.fileSize, &x.fileDate, &x.fileTime, &x.subDir, &x.separate,
                   &x.prefix, &x.standardFile, &x.displayRefresh, &x.statusInfo})
        *v = 1 - *v;
    x.dateFormat = QStringLiteral("MMMM d, yyyy");
    x.prefixData = QStringLiteral("001");
    x.indexExtension = QStringLiteral("txt");
    // The blanks and the "=" inside the value check that reading splits only at the first "=" and
    // keeps the rest of the line.
    x.standardFileData = QStringLiteral("catalogue = all");
    s.tools.type0Copy = false;
    s.tools.type1Copy = false;
    s.tools.trimCopy = false;
    s.tools.repairCopy = false;
    s.tools.type0Expand = QStringLiteral("T0");
    s.tools.type1Expand = QStringLiteral("T1");
    // An empty text still differs from the default "Trim", and it must read back as empty.
    s.tools.trimExpand = QStringLiteral("");
    s.tools.trackExpand = QStringLiteral("Track");
    s.tools.repairExpand = QStringLiteral("Ok");
    return s;
}

} // namespace

TEST(SettingsText, DefaultFileByteForByte)
{
    // Compares the whole text, so any change to spacing, order or line ends breaks this test.
    EXPECT_EQ(settingsText(defaults()), kDefaultFile);
}

TEST(SettingsText, EveryKeyOnceInSectionOrder)
{
    // 71 keys in all. Each term is one section's count in kDefaultFile, in section order.
    EXPECT_EQ(settingKeys().size(), 19u + 15u + 13u + 15u + 9u);
    const std::string text = settingsText(defaults());
    // The sections in their order, and within each the keys of the tables
    // in their order: every key comes after the one before it and lies
    // between its own section's heading and the next heading.
    const std::vector<std::string> sections = {"Main", "Preferences", "Info", "Index", "Tools"};
    size_t previous = 0;
    for (const SettingKey& k : settingKeys()) {
        // The leading "\r\n " and the trailing " =" match the whole key name at the start of a
        // line. Without them "Extension" would also be found inside "IndexExtension =", and
        // "Prefix" inside "PrefixData =".
        const std::string line = std::string("\r\n ") + k.key + " =";
        const size_t at = text.find(line);
        ASSERT_NE(at, std::string::npos) << k.key;
        // Searching again from just past the first hit proves the key is written only once.
        EXPECT_EQ(text.find(line, at + 1), std::string::npos) << k.key;
        // previous starts at 0, and the first key cannot sit at 0 because the text opens with the
        // comment line.
        EXPECT_GT(at, previous) << k.key << " is out of order";
        previous = at;
        const auto own = std::find(sections.begin(), sections.end(), k.section);
        ASSERT_NE(own, sections.end()) << k.section;
        const size_t heading = text.find("\r\n[" + *own + "]\r\n");
        ASSERT_NE(heading, std::string::npos) << k.section;
        EXPECT_GT(at, heading) << k.key << " before [" << k.section << "]";
        // The last section has no following heading, so only its lower bound is checked.
        if (own + 1 != sections.end()) {
            EXPECT_LT(at, text.find("\r\n[" + *(own + 1) + "]\r\n")) << k.key << " after [" << *(own + 1) << "]";
        }
    }
}

TEST(SettingsText, ValueForms)
{
    SettingsStore s = defaults();
    s.main.dir = QStringLiteral("/m");
    s.main.windowPositionX = -1500;
    // 0.1 is written as ".1", with no zero before the point.
    s.main.windowSizeX = 0.1f;
    s.preferences.fileBold = true;
    s.index.prefixData = QStringLiteral("x_");
    // Each of CR and LF is written as one blank, giving "a  [Main]" with two blanks. The value
    // therefore stays on its own line and cannot read back as a section heading.
    s.tools.trimExpand = QStringLiteral("a\r\n[Main]"); // a line break cannot split the line
    const std::string text = settingsText(s);
    for (const char* line : {"\r\n Dir = /m\r\n", "\r\n WindowPositionX =-1500 \r\n", "\r\n WindowSizeX = .1 \r\n",
                             "\r\n FileBold = True\r\n", "\r\n PrefixData =x_\r\n",
                             "\r\n TrimExpand = a  [Main]\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(SettingsText, TwipsReadBackToTheSameValue)
{
    // The plain decimal form where it holds every digit, the exponent form
    // where it would lose them (a tiny value written as 0 read back as 0).
    const struct {
        float value;
        const char* line;
    } cases[] = {
        {0.1f, "WindowPositionX = .1 "},
        {-1500.f, "WindowPositionX =-1500 "},
        {16777216.f, "WindowPositionX = 16777216 "},
        {1e-33f, "WindowPositionX = 1E-33 "},
        {-1.2345678e-12f, "WindowPositionX =-1.2345678E-12 "},
    };
    for (const auto& c : cases) {
        SettingsStore s = defaults();
        s.main.windowPositionX = c.value;
        const std::string text = settingsText(s);
        EXPECT_NE(text.find(std::string("\r\n ") + c.line + "\r\n"), std::string::npos) << c.line;
        // An exact float comparison: the written digits must give back the very same float, not
        // just a close one.
        EXPECT_EQ(readOver(text).main.windowPositionX, c.value) << c.line;
    }
}

TEST(SettingsText, TextsKeepTheirCodePageBytes)
{
    SettingsStore s = defaults();
    // The three bytes must appear unchanged in the text. Texts are therefore written in code page
    // 1252 and not in UTF-8.
    s.tools.trackExpand = fromCp1252("\xe9\x80\xff");
    EXPECT_NE(settingsText(s).find("\r\n TrackExpand = \xe9\x80\xff\r\n"), std::string::npos);
}

TEST(SettingsText, DirIsWindows1252WhenItCanBeAndTheFileSystemsBytesOtherwise)
{
    const struct {
        const char* label;
        QString dir;
        std::string line;
    } cases[] = {
        {"ascii", QStringLiteral("/music/midi"), "/music/midi"},
        {"latin letters keep their 1252 byte", QStringLiteral("/m/\u00e9t\u00e9"), "/m/\xe9t\xe9"},
        {"japanese as utf-8", QStringLiteral("/music/\u65e5\u672c"), "/music/\xe6\x97\xa5\xe6\x9c\xac"},
        {"bytes that are not utf-8 as they are", fsys::fromNativePath("/m/caf\xe9\x81"), "/m/caf\xe9\x81"},
    };
    // Each case changes only Dir, so the search for the whole " Dir = ...\r\n" line also checks
    // that nothing extra is added around the path.
    for (const auto& c : cases) {
        SettingsStore s = defaults();
        s.main.dir = c.dir;
        EXPECT_NE(settingsText(s).find("\r\n Dir = " + c.line + "\r\n"), std::string::npos) << c.label;
    }
}

TEST(SettingsRead, RoundTripOfEveryKey)
{
    // everyDirExists is used, so the Dir containing 1252 letters is read back as written without
    // needing such a folder.
    const SettingsStore changed = everyKeyChanged();
    SettingsReadResult r;
    const SettingsStore back = readOver(settingsText(changed), &r);
    EXPECT_TRUE(r.complete) << r.reason.toStdString();
    // Comparing both the written texts and the stores catches a field that == compares but the
    // text drops, and the other way round.
    EXPECT_EQ(settingsText(back), settingsText(changed));
    EXPECT_TRUE(back == changed);
    // And every key of the fixture really differs from its default: each
    // line alone, read over the defaults, changes the store.
    const std::string text = settingsText(changed);
    for (const SettingKey& k : settingKeys()) {
        // The + 2 skips the "\r\n" so the substring starts at the line's own leading blank and
        // runs up to the next line end.
        const size_t at = text.find(std::string("\r\n ") + k.key + " =") + 2;
        SettingsStore one = defaults();
        // One line under its own heading, applied to fresh defaults. If everyKeyChanged missed a
        // key, or the reader ignored that key, the store would still equal the defaults.
        applySettingsText(one, std::string("[") + k.section + "]\r\n" + text.substr(at, text.find("\r\n", at) - at),
                          everyDirExists);
        EXPECT_FALSE(one == defaults()) << k.key;
    }
}

TEST(SettingsRead, KeysAndSectionsInAnyCase)
{
    // Section and key names match in any letter case. Blanks inside the brackets and around the
    // key are ignored.
    const SettingsStore s = readOver("[main]\r\ninfolock=1\r\n[ PREFERENCES ]\r\n  SaVeSeTtInGs = 0\r\n"
                                     "[tOoLs]\r\ntype0copy = false\r\n");
    EXPECT_EQ(s.main.infoLock, 1);
    EXPECT_EQ(s.preferences.saveSettings, 0);
    EXPECT_FALSE(s.tools.type0Copy);
}

TEST(SettingsRead, TextValues)
{
    const struct {
        const char* line;
        // A pointer to member lets a single loop check several text fields of Index.
        QString SettingsStore::Index::*field;
        const char* expected;
    } cases[] = {
        {"DateFormat = MMMM d, yyyy", &SettingsStore::Index::dateFormat, "MMMM d, yyyy"},
        {"PrefixData =001", &SettingsStore::Index::prefixData, "001"},
        {"PrefixData = 5", &SettingsStore::Index::prefixData, "5"},
        {"PrefixData =1.50", &SettingsStore::Index::prefixData, "1.50"},
        {"StandardFileData = a=b ", &SettingsStore::Index::standardFileData, "a=b"},
        {"IndexExtension =", &SettingsStore::Index::indexExtension, ""},
    };
    for (const auto& c : cases) {
        const SettingsStore s = readOver(std::string("[Index]\r\n") + c.line);
        EXPECT_EQ(s.index.*c.field, QString::fromLatin1(c.expected)) << c.line;
    }
}

TEST(SettingsRead, NumbersConvertToTheirKind)
{
    // Numbers may be written in several forms. "001" reads as 1, a fraction is rounded into an
    // integer field, and a hex value with the "&H" prefix and a signed decimal both land on the
    // system colour constants. "1e3" becomes 1000 for an integer colour.
    const SettingsStore s = readOver("[Main]\r\n"
                                     "InfoLock = 001\r\n"
                                     "WindowPositionX = -60\r\n"
                                     "WindowSizeY = 7575.5\r\n"
                                     "WindowSplit = 2.5\r\n"
                                     "ViewerBackColor = &H80000008\r\n"
                                     "ViewerForeColor = -2147483643\r\n"
                                     "[Preferences]\r\n"
                                     "DirBold = 1\r\n"
                                     "FileBold = TRUE\r\n"
                                     "InfoBold = 0\r\n"
                                     "ColorDirF = 1e3\r\n");
    EXPECT_EQ(s.main.infoLock, 1);
    EXPECT_EQ(s.main.windowPositionX, -60.0f);
    EXPECT_EQ(s.main.windowSizeY, 7575.5f);
    EXPECT_EQ(s.main.windowSplit, 2); // half to even
    EXPECT_EQ(s.main.viewerBackColor, kSysColorWindowText);
    EXPECT_EQ(s.main.viewerForeColor, kSysColorWindow);
    EXPECT_TRUE(s.preferences.dirBold);
    EXPECT_TRUE(s.preferences.fileBold);
    EXPECT_FALSE(s.preferences.infoBold);
    EXPECT_EQ(s.preferences.colorDirF, 1000);
}

TEST(SettingsRead, UnusableValueEndsTheReading)
{
    // Each line is rejected: a word where a number belongs, 3 and -1 outside the 0 to 1 range of
    // InfoLock, an empty number, text for a float, trailing junk after a number, and 4294967295,
    // which exceeds 2147483647.
    const char* const bad[] = {
        "InfoLock = yes", "InfoLock = 3", "InfoLock = -1", "InfoLock =", "WindowSizeX = wide",
        "WindowSplit = 1x", "ViewerForeColor = 4294967295",
    };
    for (const char* line : bad) {
        SettingsReadResult r;
        const SettingsStore s = readOver(std::string("[Main]\r\nAutoPlay = 1\r\n") + line +
                                             "\r\nInfoLock = 1\r\n[Index]\r\nFileDate = 1\r\n",
                                         &r, [](const QString& d) { return d != QStringLiteral("/gone"); });
        EXPECT_FALSE(r.complete) << line;
        EXPECT_EQ(r.stopLine, 3) << line;
        EXPECT_EQ(s.main.autoPlay, 1) << line;   // read before the bad line
        // The "InfoLock = 1" after the bad line is never applied, so the value already read is
        // kept and everything later stays at its default.
        EXPECT_EQ(s.main.infoLock, 0) << line;   // after it: default
        EXPECT_EQ(s.index.fileDate, 0) << line;  // later sections: default
    }
    SettingsReadResult r;
    // Boolean keys take 1, 0 and True or False in any case, but not other words.
    readOver("[Preferences]\r\nDirBold = maybe\r\n", &r);
    EXPECT_FALSE(r.complete);
}

TEST(SettingsRead, AVanishedDirCostsNoLaterPreference)
{
    TempHome home;
    const QString there = home.path();
    SettingsReadResult r;
    // defaultDirExists checks the real file system, so the temporary home must exist for Dir to be
    // kept.
    SettingsStore s = readOver(("[Main]\r\nDir = " + there + "\r\nAutoPlay = 1\r\n").toStdString(), &r,
                               defaultDirExists);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(s.main.dir, there);
    EXPECT_EQ(s.main.autoPlay, 1);

    // The folder is gone: the nearest one above it that exists, and every
    // later key is read.
    s = readOver(("[Main]\r\nDir = " + there + "/missing/deeper\r\nAutoPlay = 1\r\n[Info]\r\nHeader = 1\r\n")
                     .toStdString(),
                 &r, defaultDirExists);
    EXPECT_TRUE(r.complete) << r.reason.toStdString();
    EXPECT_EQ(s.main.dir, there);
    EXPECT_EQ(s.main.autoPlay, 1);
    EXPECT_EQ(s.info.header, 1);

    // Nothing of it exists but the root: the home folder.
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is swapped in only for the one read and restored before any check, so other tests see
    // the real value.
    qputenv("HOME", there.toLocal8Bit());
    s = readOver("[Main]\r\nDir = /no/such/folder/at/all\r\nAutoPlay = 1\r\n", &r, defaultDirExists);
    qputenv("HOME", oldHome);
    EXPECT_EQ(s.main.dir, there);
    EXPECT_EQ(s.main.autoPlay, 1);
}

TEST(SettingsRead, DirInAnyAlphabetComesBack)
{
    TempHome home;
    const QString folders[] = {
        home.file(QStringLiteral("\u041f\u0435\u0441\u043d\u0438")),        // Cyrillic
        home.file(QStringLiteral("\u65e5\u672c\u306e\u6b4c")),                // Japanese
        home.file(QStringLiteral("\u00e9t\u00e9")),                            // Latin-1 letters, in 1252
        home.path() + QLatin1Char('/') + fsys::fromNativePath("caf\xe9"),      // bytes that are not UTF-8
    };
    for (const QString& dir : folders) {
        // makeDirectory returns an empty string on success. The folder must exist, or
        // defaultDirExists would move Dir up to its parent.
        ASSERT_EQ(fsys::makeDirectory(dir), QString());
        SettingsStore s = defaults();
        s.main.dir = dir;
        s.main.autoPlay = 1;
        SettingsReadResult r;
        const SettingsStore back = readOver(settingsText(s), &r, defaultDirExists);
        EXPECT_TRUE(r.complete) << r.reason.toStdString();
        EXPECT_EQ(back.main.dir, dir) << fsys::toNativePath(dir);
        EXPECT_EQ(back.main.autoPlay, 1);
    }
}

TEST(SettingsRead, SectionLineWithoutBracketEndsTheReading)
{
    SettingsReadResult r;
    const SettingsStore s = readOver("[Main]\r\nAutoPlay = 1\r\n[Index\r\nInfoLock = 1\r\n", &r);
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.stopLine, 3);
    EXPECT_EQ(s.main.autoPlay, 1);
    EXPECT_EQ(s.main.infoLock, 0);
}

TEST(SettingsRead, IgnoredLines)
{
    SettingsReadResult r;
    // Ignored lines neither stop the reading nor change anything. The result stays complete and
    // the store equals the defaults.
    const SettingsStore s = readOver("InfoLock = 1\r\n"            // before any section
                                     "[Unknown]\r\nInfoLock = 1\r\n" // unknown section
                                     "[Main]\r\n"
                                     "   ; AutoPlay = 1\r\n"         // comment after blanks
                                     "AutoPlay 1\r\n"                // no "="
                                     "Colour = 5\r\n"                // unknown key
                                     "Header = 1\r\n"                // key of another section
                                     "\r\n",
                                     &r);
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(s == defaults());
}

TEST(SettingsRead, LastValueWinsAndLineEndsVary)
{
    // A lone LF, a lone CR and CR LF each end a line, and the last line needs no line end. A
    // repeated "[Main]" continues that section. AutoPlay accepts 2 though InfoLock rejects 3, so
    // the allowed ranges differ by key.
    const SettingsStore s = readOver("[Main]\nInfoLock = 1\rInfoLock = 0\r\nAutoPlay = 1\n[Main]\r\nAutoPlay = 2");
    EXPECT_EQ(s.main.infoLock, 0);
    EXPECT_EQ(s.main.autoPlay, 2);
}

TEST(SettingsFile, WriteAndReadBack)
{
    TempHome home;
    const SettingsStore changed = everyKeyChanged();
    const QString path = settingsFilePath();
    EXPECT_EQ(path, home.file(QStringLiteral("Corvatune.ini")));
    // An empty string means success; otherwise it holds the error message.
    ASSERT_TRUE(writeSettingsFile(path, changed).isEmpty());
    EXPECT_EQ(readFile(path), settingsText(changed));
    SettingsStore back = defaults();
    SettingsReadResult r;
    ASSERT_TRUE(readSettingsFile(path, back, &r, everyDirExists));
    EXPECT_TRUE(back == changed);

    SettingsStore untouched = defaults();
    // A missing file returns false and leaves the store exactly as it was.
    EXPECT_FALSE(readSettingsFile(home.file(QStringLiteral("none.ini")), untouched));
    EXPECT_TRUE(untouched == defaults());
}

TEST(SettingsFile, FailedWriteKeepsTheOldFile)
{
    TempHome home;
    const QString path = settingsFilePath();
    ASSERT_TRUE(writeFile(path, "[Main]\r\nInfoLock = 1 \r\n"));
    // A file size limit makes the write fail half-way, for any user.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going past the size limit sends SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 100 bytes is far shorter than the default text, so the write must stop part way.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = writeSettingsFile(path, defaults());
    // The limit and the handler are restored before any check, so a failing check cannot leave
    // them set for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(error.contains(QStringLiteral("Corvatune.ini"))) << error.toStdString();
    EXPECT_EQ(readFile(path), "[Main]\r\nInfoLock = 1 \r\n");
    // Only the settings file remains. Hidden entries are listed too, so no leftover temporary file
    // may remain after the failed write.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Corvatune.ini")});
}

TEST(SettingsFile, ReadOnlyLoadForTheBatchTool)
{
    TempHome home;
    // With no file present the defaults are returned, including the "lst" extension.
    EXPECT_EQ(loadSettingsReadOnly().index.indexExtension, QStringLiteral("lst"));
    EXPECT_FALSE(QFile::exists(settingsFilePath())); // never created
    ASSERT_TRUE(writeFile(settingsFilePath(), "[Info]\r\nHeader = 1\r\n[Index]\r\nIndexExtension =kar\r\n"));
    const SettingsStore s = loadSettingsReadOnly();
    EXPECT_EQ(s.info.header, 1);
    EXPECT_EQ(s.index.indexExtension, QStringLiteral("kar"));
    // Loading leaves the file byte for byte as written and does not rewrite it in the full format.
    EXPECT_EQ(readFile(settingsFilePath()), "[Info]\r\nHeader = 1\r\n[Index]\r\nIndexExtension =kar\r\n");
}
