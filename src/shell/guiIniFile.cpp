/*
 * Moves the program's settings between the settings file and the controls of the registered
 * windows, with a SettingsStore in between. kHolders ties each file key to one control by window
 * and object name. settingsFromControls builds a store from those controls and settingsToControls
 * pushes a store into them, while a shadow store keeps the values that have no control and carries
 * them back to the file unchanged. settingsRead applies start-up defaults, then the file (creating
 * it from the defaults when it cannot be opened), then the steps that follow every read.
 * settingsWrite writes the controls' values or, with saving off, the stored values read back
 * again.
 */
#include "shell/guiIniFile.h"

#include "convert/frmToolSettings.h"
#include "files/frmDialog.h"
#include "index/frmIndexSettings.h"
#include "player/guiPlayerHooks.h"
#include "shell/frmForms.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "shell/guiBrowser.h"
#include "shell/guiTwips.h"
#include "viewer/frmTxtView.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>

#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The windows a key can belong to; each one maps to an entry of forms().
enum class Window { Main, Dialog, Preferences, InfSettings, IndexSettings, ToolSettings, TxtView };

// Null when the forms() entry is null, which makes every key of that window skip its control.
QWidget* windowOf(Window w)
{
    const Forms& f = forms();
    switch (w) {
    case Window::Main: return f.main;
    case Window::Dialog: return f.dialog;
    case Window::Preferences: return f.preferences;
    case Window::InfSettings: return f.infSettings;
    case Window::IndexSettings: return f.indexSettings;
    case Window::ToolSettings: return f.toolSettings;
    case Window::TxtView: return f.txtView;
    }
    return nullptr;
}

// The control that holds a key, for the keys held by one control each.
struct Holder {
    const char* key;
    Window window;
    const char* control;
};

// Keys without an entry here get no holder and are skipped by the table loops; Dir and the window
// geometry are handled separately below.
const Holder kHolders[] = {
    {"InfoLock", Window::Main, "chkMoreInfo"},
    {"AutoPlay", Window::Main, "chkAutoPlay"},
    {"PlayerDisplayMode", Window::Main, "lblDisplayMode"},
    {"DialogUseFileFilter", Window::Dialog, "chkFilter"},
    {"WindowSplit", Window::Main, "Slider1"},
    {"ViewerFont", Window::TxtView, "cmbFonts"},
    {"ViewerFontBold", Window::TxtView, "chkBold"},
    {"ViewerFontSize", Window::TxtView, "cmbFontSize"},
    {"ViewerForeColor", Window::TxtView, "colorViewFore"},
    {"ViewerBackColor", Window::TxtView, "colorViewBack"},

    {"SingleClick", Window::Preferences, "chkSingle"},
    {"DeleteAlert", Window::Preferences, "chkDeleteWarning"},
    {"SaveSettings", Window::Preferences, "chkSaveSettings"},
    {"FontLoad", Window::Preferences, "chkFontLoad"},
    {"FontSort", Window::Preferences, "chkFontSort"},
    {"ColorDirF", Window::Preferences, "colorDirFore"},
    {"ColorDirB", Window::Preferences, "colorDirBack"},
    {"ColorFileF", Window::Preferences, "colorFileFore"},
    {"ColorFileB", Window::Preferences, "colorFileBack"},
    {"ColorInfoF", Window::Preferences, "colorInfoFore"},
    {"ColorInfoB", Window::Preferences, "colorInfoBack"},
    {"WindowsColors", Window::Preferences, "chkWinColor"},

    {"Header", Window::InfSettings, "chkInfHeader"},
    {"Copyright", Window::InfSettings, "chkInfCopy"},
    {"SMPTE", Window::InfSettings, "chkInfSMPTE"},
    {"TimeSig", Window::InfSettings, "chkInfTimeSig"},
    {"Tempo", Window::InfSettings, "chkInfTempo"},
    {"Text", Window::InfSettings, "chkInfText"},
    {"Tracks", Window::InfSettings, "chkInfTrack"},
    {"Instruments", Window::InfSettings, "chkInfInstr"},
    {"Lyrics", Window::InfSettings, "chkInfLyric"},
    {"Markers", Window::InfSettings, "chkInfMarker"},
    {"CuePoints", Window::InfSettings, "chkInfCue"},
    {"ChannelPrefix", Window::InfSettings, "chkInfPrefix"},
    {"CopyrightAlert", Window::InfSettings, "chkInfCopyAlert"},

    {"Normalize", Window::IndexSettings, "chkIdxNormalize"},
    {"Extension", Window::IndexSettings, "chkIdxMid"},
    {"FileSize", Window::IndexSettings, "chkIdxSize"},
    {"FileDate", Window::IndexSettings, "chkIdxDate"},
    {"DateFormat", Window::IndexSettings, "combDate"},
    {"FileTime", Window::IndexSettings, "chkIdxTime"},
    {"SubDir", Window::IndexSettings, "chkIdxSubDir"},
    {"Separate", Window::IndexSettings, "chkIdxSeperate"},
    {"Prefix", Window::IndexSettings, "chkPrefix"},
    {"PrefixData", Window::IndexSettings, "txtPrefix"},
    {"IndexExtension", Window::IndexSettings, "txtExtension"},
    {"StandardFile", Window::IndexSettings, "chkStandardFile"},
    {"StandardFileData", Window::IndexSettings, "txtStandardFile"},
    {"DisplayRefresh", Window::IndexSettings, "chkIdxRefresh"},
    {"StatusInfo", Window::IndexSettings, "chkIdxStatus"},

    {"Type0Copy", Window::ToolSettings, "optCopy_0"},
    {"Type1Copy", Window::ToolSettings, "optCopy_1"},
    {"TrimCopy", Window::ToolSettings, "optCopy_2"},
    {"RepairCopy", Window::ToolSettings, "optCopy_3"},
    {"Type0Expand", Window::ToolSettings, "txtFileExpand_0"},
    {"Type1Expand", Window::ToolSettings, "txtFileExpand_1"},
    {"TrimExpand", Window::ToolSettings, "txtFileExpand_2"},
    {"TrackExpand", Window::ToolSettings, "txtFileExpand_4"},
    {"RepairExpand", Window::ToolSettings, "txtFileExpand_3"},
};

const Holder* holderOf(const char* key)
{
    // Linear search that returns the first match; an unknown key gives null.
    for (const Holder& h : kHolders)
        if (qstrcmp(h.key, key) == 0)
            return &h;
    return nullptr;
}

QWidget* control(Window window, const char* name)
{
    QWidget* w = windowOf(window);
    // Searches the window's whole child tree; null when either the window or the control is
    // missing.
    return w ? w->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

// ---- Reading and setting controls by kind ----------------------------------

std::optional<int> stateOf(const QWidget* w)
{
    // Check boxes map partially checked to 2, checked to 1 and unchecked to 0; other buttons give
    // 1 or 0; any other widget gives no value, so callers leave the field as it was.
    if (const auto* c = qobject_cast<const QCheckBox*>(w))
        return c->checkState() == Qt::PartiallyChecked ? 2 : (c->isChecked() ? 1 : 0);
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isChecked() ? 1 : 0;
    return std::nullopt;
}

void setState(QWidget* w, int state)
{
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // The inverse of stateOf: 2 is partial and any other non-zero value is checked; other
        // buttons get setChecked.
        const Qt::CheckState s = state == 2 ? Qt::PartiallyChecked : (state ? Qt::Checked : Qt::Unchecked);
        if (c->checkState() != s)
            c->setCheckState(s);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setChecked(state != 0);
    }
}

std::optional<QString> textOf(const QWidget* w)
{
    // No value for any other widget kind, so the field keeps its value.
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return std::nullopt;
}

void setText(QWidget* w, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != text)
            e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->currentText() == text)
            return;
        // An exact, case-sensitive match selects the row; with no match, a non-editable box keeps
        // its current item.
        const int row = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (row >= 0)
            c->setCurrentIndex(row);
        if (c->isEditable())
            c->setEditText(text); // a text that is not in the list still shows
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    }
}

bool hasColorProperty(const QWidget* w)
{
    // True for a declared colorValue property, or for a dynamic one already set on the widget.
    return w->metaObject()->indexOfProperty("colorValue") >= 0 || w->property("colorValue").isValid();
}

QPalette listPalette(const QWidget* w, const QColor& fore, const QColor& back)
{
    // Starts from the application palette for this widget; only the Active and Inactive groups get
    // the list colours, while the Disabled group keeps the application's.
    QPalette p = QApplication::palette(w);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, back);
        p.setColor(g, QPalette::Window, back);
        p.setColor(g, QPalette::Button, back);
        p.setColor(g, QPalette::Text, fore);
        p.setColor(g, QPalette::WindowText, fore);
        p.setColor(g, QPalette::ButtonText, fore);
    }
    return p;
}

void setBold(QWidget* w, bool bold)
{
    if (!w || w->font().bold() == bold)
        return;
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// ---- Window geometry in twips -------------------------------------------------

struct TwipsRect {
    float left, top, width, height;
};

// Whole twips: a screen whose resolution does not divide 1440 would
// otherwise give long fractions in the file.
TwipsRect windowTwips(const QWidget* w)
{
    // x() and y() give a top-level window's frame position and width() and height() its client
    // size, the same terms move() and resize() take in setWindowTwips, so reading and then writing
    // puts the window back where it was.
    return {float(std::round(twips::fromPixelsX(w->x()))), float(std::round(twips::fromPixelsY(w->y()))),
            float(std::round(twips::fromPixelsX(w->width()))), float(std::round(twips::fromPixelsY(w->height())))};
}

void setWindowTwips(QWidget* w, const TwipsRect& r)
{
    const QPoint pos(twips::toPixelsX(r.left), twips::toPixelsY(r.top));
    // Each size is at least one pixel, so a zero or negative twips size still gives a window.
    const QSize size(std::max(1, twips::toPixelsX(r.width)), std::max(1, twips::toPixelsY(r.height)));
    // Only changed values are applied, so unchanged geometry causes no resize or move.
    if (w->size() != size)
        w->resize(size);
    if (w->pos() != pos)
        w->move(pos);
}

// ---- State of this module --------------------------------------------------------

DirExistsCheck& dirCheck()
{
    // Starts unset; settingsApplyFile then falls back to readableDir.
    static DirExistsCheck check;
    return check;
}

bool readableDir(const QString& path)
{
    const QFileInfo fi(path);
    // A path counts as a directory only when it can be both read and entered (execute permission).
    return fi.isDir() && fi.isReadable() && fi.isExecutable();
}

// Values of keys whose control does not exist (yet): they go back to the
// file as they came.
std::optional<SettingsStore>& shadow()
{
    // Empty until first needed; settingsShadowReset empties it again.
    static std::optional<SettingsStore> s;
    return s;
}

SettingsReadResult& lastRead()
{
    static SettingsReadResult r;
    return r;
}

SettingsStore& shadowStore()
{
    // Built on first use from the start-up defaults for the current screen size and working
    // directory.
    if (!shadow()) {
        const QSizeF screen = screenSizeTwips();
        shadow() = startupDefaults(float(screen.width()), float(screen.height()), QDir::currentPath());
    }
    return *shadow();
}

void reportError(const QString& message)
{
    // Written as local 8-bit text, one message per line.
    const QByteArray b = (message + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

// ---- Steps of the reading ----------------------------------------------------------

// Values set before the file is read: window positions from the screen
// size, and the two index name texts.
void startupDefaultsApply()
{
    const QSizeF screen = screenSizeTwips();
    const float sw = float(screen.width());
    const float sh = float(screen.height());
    // Starts from the controls so that only the values listed here change. Example: a screen 19200
    // twips wide and a main window 9600 wide give windowPositionX (19200 - 9600) / 2 = 4800. The
    // viewer takes the right half of the screen from the top, 480 twips short of the full height.
    SettingsStore s = settingsFromControls();
    s.main.windowPositionX = (sw - s.main.windowSizeX) / 2;
    s.main.windowPositionY = (sh - s.main.windowSizeY) / 2;
    s.main.viewerPositionX = sw / 2;
    s.main.viewerPositionY = 0;
    s.main.viewerSizeY = sh - 480;
    s.main.viewerSizeX = sw / 2;
    s.index.indexExtension = QStringLiteral("lst");
    s.index.standardFileData = QStringLiteral("index");
    settingsToControls(s);
}

// The main window stays on the screen; negative positions are left to the
// window's activation handler.
void keepMainOnScreen()
{
    FrmMain* m = forms().main;
    if (!m)
        return;
    const QSizeF screen = screenSizeTwips();
    TwipsRect r = windowTwips(m);
    // Only a window that reaches past the right or bottom edge is moved back to the centre: with a
    // screen 19200 wide and a window 9600 wide, left 12000 exceeds 9600 and becomes trunc(9600 /
    // 2) = 4800.
    if (r.left > float(screen.width()) - r.width)
        r.left = std::trunc((float(screen.width()) - r.width) / 2);
    if (r.top > float(screen.height()) - r.height)
        r.top = std::trunc((float(screen.height()) - r.height) / 2);
    setWindowTwips(m, r);
}

// A conversion row without "copy" chosen gets "overwrite".
void toolRowsComplete()
{
    // Rows 0 to 3; a row is skipped when either of its two buttons is missing.
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i);
        auto* copy = qobject_cast<QAbstractButton*>(control(Window::ToolSettings, ("optCopy_" + n).constData()));
        auto* overwrite =
            qobject_cast<QAbstractButton*>(control(Window::ToolSettings, ("optOverwrite_" + n).constData()));
        if (copy && overwrite && !copy->isChecked())
            overwrite->setChecked(true);
    }
}

// The reading proper, given the file's bytes (none: the file could not be
// opened).
void settingsApplyFile(const std::optional<QByteArray>& file)
{
    if (file) {
        // The file's text is applied on top of the current control values, so keys the file lacks
        // keep their defaults.
        SettingsStore s = settingsFromControls();
        // An unset check falls back to readableDir; the result is kept for lastSettingsReadResult.
        const DirExistsCheck check = dirCheck() ? dirCheck() : DirExistsCheck(readableDir);
        lastRead() = applySettingsText(s, std::string_view(file->constData(), size_t(file->size())), check);
        settingsToControls(s);
    }
    // These steps run with or without a file, so a first start also gets the on-screen check, the
    // player device and the list colours.
    keepMainOnScreen();
    playerPrepareDevice();
    // Only the value 1 chooses the system colours; every other value gives the user's colours.
    if (settingsFromControls().preferences.windowsColors == 1)
        colorsWindows();
    else
        colorsUser();
    toolRowsComplete();
}

std::optional<QByteArray> settingsFileBytes()
{
    QFile f(settingsFilePath());
    // No value only when opening fails; an empty file gives empty bytes, which are still applied
    // as text.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

// ---- Public operations ------------------------------------------------------------

QSizeF screenSizeTwips()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, a screen of 1024 by 768 pixels is assumed.
    const QSize px = s ? s->geometry().size() : QSize(1024, 768);
    return QSizeF(twips::fromPixelsX(px.width()), twips::fromPixelsY(px.height()));
}

SettingsStore settingsFromControls()
{
    // Starts from the shadow, so keys without a control carry their last known values.
    SettingsStore s = shadowStore();
    const Forms& f = forms();
    if (f.main) {
        // An empty path from the directory list leaves the stored directory unchanged.
        if (auto* dir = qobject_cast<DirListBox*>(f.main->findChild<QWidget*>(QStringLiteral("Dir1"))))
            if (!dir->path().isEmpty())
                s.main.dir = dir->path();
        const TwipsRect r = windowTwips(f.main);
        s.main.windowPositionX = r.left;
        s.main.windowPositionY = r.top;
        s.main.windowSizeX = r.width;
        s.main.windowSizeY = r.height;
        // The bold flags are read from the fonts of the lists themselves, not from the Bold boxes
        // of the preferences dialog.
        if (const QWidget* w = control(Window::Main, "Dir1"))
            s.preferences.dirBold = w->font().bold();
        if (const QWidget* w = control(Window::Main, "File1"))
            s.preferences.fileBold = w->font().bold();
        if (const QWidget* w = control(Window::Main, "Text1"))
            s.preferences.infoBold = w->font().bold();
    }
    if (f.txtView) {
        const TwipsRect r = windowTwips(f.txtView);
        s.main.viewerPositionX = r.left;
        s.main.viewerPositionY = r.top;
        s.main.viewerSizeX = r.width;
        s.main.viewerSizeY = r.height;
    }
    for (const SettingKey& k : settingKeys()) {
        const Holder* h = holderOf(k.key);
        QWidget* w = h ? control(h->window, h->control) : nullptr;
        if (!w)
            continue;
        void* field = k.field(s);
        // Each kind reads only from a matching widget type; any mismatch leaves the field as it
        // was.
        switch (k.kind) {
        case SettingKind::State:
            if (const auto v = stateOf(w))
                *static_cast<int*>(field) = *v;
            break;
        case SettingKind::Flag:
            if (const auto v = stateOf(w))
                *static_cast<bool*>(field) = *v != 0;
            break;
        case SettingKind::Colour:
            *static_cast<int32_t*>(field) = swatchColor(w, *static_cast<int32_t*>(field));
            break;
        case SettingKind::Integer:
            if (const auto* slider = qobject_cast<const QAbstractSlider*>(w))
                *static_cast<int32_t*>(field) = slider->value();
            break;
        case SettingKind::Text:
        case SettingKind::TightText:
            if (const auto v = textOf(w))
                *static_cast<QString*>(field) = *v;
            break;
        case SettingKind::Twips:
            break; // window geometry, above
        }
    }
    return s;
}

void settingsToControls(const SettingsStore& store)
{
    // What has no control stays here, to be written back as it came.
    shadowStore() = store;
    // k.field needs a writable store, hence the copy.
    SettingsStore s = store;
    const Forms& f = forms();
    for (const SettingKey& k : settingKeys()) {
        // Dir has no holder: it goes to the directory list, with the drive list kept in step.
        if (qstrcmp(k.key, "Dir") == 0) {
            auto* dir = f.main ? qobject_cast<DirListBox*>(f.main->findChild<QWidget*>(QStringLiteral("Dir1"))) : nullptr;
            // Nothing happens when the list already shows that path.
            if (dir && dir->path() != s.main.dir) {
                // The drive's root first, then the directory itself; the
                // drive list then shows the directory's drive.
                auto* drive = qobject_cast<DriveListBox*>(f.main->findChild<QWidget*>(QStringLiteral("Drive1")));
                if (drive)
                    dir->setPath(drive->driveOf(s.main.dir));
                dir->setPath(s.main.dir);
                if (drive) {
                    const QSignalBlocker block(drive); // the directory is already there
                    drive->setPath(s.main.dir);
                }
            }
            continue;
        }
        const Holder* h = holderOf(k.key);
        QWidget* w = h ? control(h->window, h->control) : nullptr;
        if (!w)
            continue;
        void* field = k.field(s);
        switch (k.kind) {
        case SettingKind::State:
            setState(w, *static_cast<int*>(field));
            break;
        case SettingKind::Flag: {
            // optCopy_n: True chooses the copy, False the overwrite of the row.
            const bool on = *static_cast<bool*>(field);
            // True checks this button; false leaves it alone and checks the overwrite button of
            // the same row instead.
            if (on) {
                setState(w, 1);
            } else {
                // For example, optCopy_2 becomes optOverwrite_2.
                QByteArray partner = QByteArray(h->control).replace("optCopy_", "optOverwrite_");
                if (QWidget* o = control(h->window, partner.constData()))
                    setState(o, 1);
            }
            break;
        }
        case SettingKind::Colour:
            setSwatchColor(w, *static_cast<int32_t*>(field));
            break;
        case SettingKind::Integer:
            if (auto* slider = qobject_cast<QAbstractSlider*>(w))
                slider->setValue(*static_cast<int32_t*>(field));
            break;
        case SettingKind::Text:
        case SettingKind::TightText:
            setText(w, *static_cast<QString*>(field));
            break;
        case SettingKind::Twips:
            break;
        }
    }
    // Geometry and fonts are applied after the table, so they win over anything the table set;
    // Drive1 follows the directory list's bold flag.
    if (f.main) {
        setWindowTwips(f.main, {s.main.windowPositionX, s.main.windowPositionY, s.main.windowSizeX, s.main.windowSizeY});
        setBold(control(Window::Main, "Dir1"), s.preferences.dirBold);
        setBold(control(Window::Main, "Drive1"), s.preferences.dirBold);
        setBold(control(Window::Main, "File1"), s.preferences.fileBold);
        setBold(control(Window::Main, "Text1"), s.preferences.infoBold);
    }
    if (f.txtView)
        setWindowTwips(f.txtView, {s.main.viewerPositionX, s.main.viewerPositionY, s.main.viewerSizeX, s.main.viewerSizeY});
}

void settingsRead()
{
    // Defaults first, so keys missing from the file, or a missing file, fall back to them.
    startupDefaultsApply();
    const std::optional<QByteArray> file = settingsFileBytes();
    if (!file) {
        // First start: the file is created with the values the controls
        // have now, the defaults.
        lastRead() = SettingsReadResult{};
        const QString error = writeSettingsFile(settingsFilePath(), settingsFromControls());
        // A failed write is only reported on stderr; reading goes on.
        if (!error.isEmpty())
            reportError(error);
    }
    // Also runs without a file, for the steps that follow every read.
    settingsApplyFile(file);
}

QString settingsWrite()
{
    SettingsStore s = settingsFromControls();
    if (s.preferences.saveSettings == 0) {
        // This run's changes are not kept: the stored settings come back
        // and are written again, with saving still off. When the file has
        // gone meanwhile there is nothing to come back to, and the current
        // values are written (reading again would only try to create it).
        if (const std::optional<QByteArray> file = settingsFileBytes()) {
            startupDefaultsApply();
            settingsApplyFile(file);
            // The re-read file can bring saving back as on; the box is unchecked so the values
            // taken next have saving off.
            if (QWidget* w = control(Window::Preferences, "chkSaveSettings"))
                setState(w, 0);
            s = settingsFromControls();
        }
        s.preferences.saveSettings = 0;
        // The shadow gets the value too, so a key without a control cannot bring it back through a
        // later settingsFromControls.
        shadowStore().preferences.saveSettings = 0;
    }
    // settingsRead treats a non-empty text from writeSettingsFile as an error.
    return writeSettingsFile(settingsFilePath(), s);
}

void colorsUser()
{
    const SettingsStore s = settingsFromControls();
    const SettingsStore::Preferences& p = s.preferences;
    // Drive1 and Dir1 share the directory colours, Dir3 and File1 the file colours, and Text1 the
    // info colours; lists that do not exist are skipped.
    const struct {
        const char* list;
        int32_t fore, back;
    } lists[] = {
        {"Drive1", p.colorDirF, p.colorDirB}, {"Dir1", p.colorDirF, p.colorDirB},
        {"Dir3", p.colorFileF, p.colorFileB}, {"File1", p.colorFileF, p.colorFileB},
        {"Text1", p.colorInfoF, p.colorInfoB},
    };
    for (const auto& l : lists)
        if (QWidget* w = control(Window::Main, l.list))
            w->setPalette(listPalette(w, colorFromValue(uint32_t(l.fore)), colorFromValue(uint32_t(l.back))));
}

void colorsWindows()
{
    // The same five lists get the system colour values for text and background in place of the
    // user's colours.
    const QColor fore = colorFromValue(uint32_t(kSysColorWindowText));
    const QColor back = colorFromValue(uint32_t(kSysColorWindow));
    for (const char* list : {"Drive1", "Dir1", "Dir3", "File1", "Text1"})
        if (QWidget* w = control(Window::Main, list))
            w->setPalette(listPalette(w, fore, back));
}

SettingsReadResult lastSettingsReadResult()
{
    return lastRead();
}

void settingsShadowReset()
{
    // The next shadowStore call builds fresh defaults from the screen again.
    shadow().reset();
    lastRead() = SettingsReadResult{};
}

void setSettingsDirCheck(const DirExistsCheck& check)
{
    // An unset check restores readableDir for the next read.
    dirCheck() = check;
}

int32_t swatchColor(const QWidget* swatch, int32_t fallback)
{
    if (!swatch)
        return fallback;
    // With a colorValue property, that value is used, or the fallback when it does not convert to
    // an int; without one, the colour of the widget's background role is converted.
    if (hasColorProperty(swatch)) {
        bool ok = false;
        const int32_t v = swatch->property("colorValue").toInt(&ok);
        return ok ? v : fallback;
    }
    return int32_t(colorToValue(swatch->palette().color(swatch->backgroundRole())));
}

void setSwatchColor(QWidget* swatch, int32_t value)
{
    // Skipped when the swatch already holds the value; ~value as the fallback never equals value,
    // so a failed read does not count as a match.
    if (!swatch || (hasColorProperty(swatch) && swatchColor(swatch, ~value) == value))
        return;
    // A declared property is only set; the widget's palette is not touched here.
    if (swatch->metaObject()->indexOfProperty("colorValue") >= 0) {
        swatch->setProperty("colorValue", QVariant::fromValue<qint32>(value));
        return;
    }
    // Other widgets get a dynamic property, which the next swatchColor reads, and their background
    // role is painted in the colour.
    swatch->setProperty("colorValue", QVariant::fromValue<qint32>(value));
    QPalette p = swatch->palette();
    p.setColor(swatch->backgroundRole(), colorFromValue(uint32_t(value)));
    swatch->setPalette(p);
    swatch->setAutoFillBackground(true);
}
