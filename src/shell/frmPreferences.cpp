/*
 * Builds a non-modal preferences dialog from three tables that tie each control's object name and
 * caption to a field of SettingsStore::Preferences through a member pointer. Every user change
 * goes straight into AppSettings through the store helper. Each changed or loaded signal of
 * AppSettings, and each activation of the dialog, fills the controls again from the stored values.
 * The flag m_showing separates the two directions: store drops its writes while m_showing is set,
 * so a refill done by settingsShow is not written back as a user change.
 */
#include "shell/frmPreferences.h"

#include "settings/appSettings.h"
#include "widgets/guiColorSwatch.h"
#include "widgets/guiModal.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Prefs = SettingsStore::Preferences;

// Each control and the setting it shows.
struct CheckRow {
    const char* name;
    const char* caption;
    // Member pointer into Preferences; the constructor and settingsShow use it to write and read
    // the field of the box at the same index.
    int Prefs::*state;
};
// The order matters: the constructor takes entries 3, 4 and 5 of m_checks as the font load, font
// sort and colour boxes.
constexpr CheckRow kChecks[] = {
    {"chkSingle", "Single &click to open directories", &Prefs::singleClick},
    {"chkDeleteWarning", "Show &warning before deleting files", &Prefs::deleteAlert},
    {"chkSaveSettings", "&Save all settings on program exit", &Prefs::saveSettings},
    {"chkFontLoad", "Load all fonts at startup", &Prefs::fontLoad},
    {"chkFontSort", "Sort &font names at startup", &Prefs::fontSort},
    {"chkWinColor", "Use Windows colors", &Prefs::windowsColors},
};

struct SwatchRow {
    const char* name;
    const char* caption;
    int32_t Prefs::*color;
};
// Entries pair up in twos (foreground, background), and each pair shares the kBolds entry at index
// i / 2 in the constructor.
constexpr SwatchRow kSwatches[] = {
    {"colorDirFore", "Directory window, foreground", &Prefs::colorDirF},
    {"colorDirBack", "Directory window, background", &Prefs::colorDirB},
    {"colorFileFore", "File window, foreground", &Prefs::colorFileF},
    {"colorFileBack", "File window, background", &Prefs::colorFileB},
    {"colorInfoFore", "Info window, foreground", &Prefs::colorInfoF},
    {"colorInfoBack", "Info window, background", &Prefs::colorInfoB},
};

// One "Bold" box beside each pair of swatches.
struct BoldRow {
    const char* name;
    bool Prefs::*bold;
};
constexpr BoldRow kBolds[] = {
    {"chkBoldDir", &Prefs::dirBold},
    {"chkBoldFile", &Prefs::fileBold},
    {"chkBoldInfo", &Prefs::infoBold},
};

// A label in the parent's font made bold; used for both frame headings.
QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

QString FrmPreferences::menuCaption()
{
    return tr("&Program preferences");
}

FrmPreferences::FrmPreferences(AppSettings& settings, QWidget* mainWindow, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_main(mainWindow)
{
    // The settings file code finds the dialog and its controls by these object names (its kHolders
    // table).
    setObjectName(QStringLiteral("frmPreferences"));
    setModal(false);
    QString caption = menuCaption();
    // Removes only the first '&': "&Program preferences" becomes "Program preferences" for the
    // title.
    if (const qsizetype amp = caption.indexOf(QLatin1Char('&')); amp >= 0)
        caption.remove(amp, 1);
    setWindowTitle(caption);

    // Standard settings.
    auto* standard = new QFrame(this);
    standard->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* standardLayout = new QVBoxLayout(standard);
    auto* standardHeading = heading(tr(" Standard settings"), standard);
    standardHeading->setObjectName(QStringLiteral("lblStandard"));
    standardLayout->addWidget(standardHeading);
    for (const CheckRow& row : kChecks) {
        auto* check = new QCheckBox(tr(row.caption), this);
        check->setObjectName(QLatin1String(row.name));
        standardLayout->addWidget(check);
        m_checks << check;
    }
    // Indexes into m_checks follow kChecks: 3 is chkFontLoad, 4 chkFontSort and 5 chkWinColor;
    // reordering the table means changing these too.
    m_fontLoad = m_checks[3];
    m_fontSort = m_checks[4];
    m_winColor = m_checks[5];

    // Colours: six swatches in pairs, a "Bold" box beside each pair.
    auto* colors = new QFrame(this);
    colors->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* colorsLayout = new QGridLayout(colors);
    m_colorsHeading = heading(tr(" Colors"), colors);
    m_colorsHeading->setObjectName(QStringLiteral("lblColors"));
    colorsLayout->addWidget(m_colorsHeading, 0, 0, 1, 3);
    // Row 0 is the heading, so swatch i sits on row i + 1 with its caption in column 1. On even i
    // a Bold box spanning two rows is added: i = 0 gives rows 1-2 and kBolds[0] (Dir), i = 2 gives
    // rows 3-4 (File), i = 4 gives rows 5-6 (Info).
    for (int i = 0; i < int(std::size(kSwatches)); ++i) {
        const int row = i + 1;
        auto* swatch = new ColorSwatch(colors);
        swatch->setObjectName(QLatin1String(kSwatches[i].name));
        swatch->setFixedSize(twips::sizeToPixels(600, 285));
        auto* label = new QLabel(tr(kSwatches[i].caption), colors);
        label->setObjectName(QLatin1String("lbl") + QLatin1String(kSwatches[i].name));
        colorsLayout->addWidget(swatch, row, 0);
        colorsLayout->addWidget(label, row, 1);
        m_swatches << swatch;
        if (i % 2 == 0) {
            auto* bold = new QCheckBox(tr("Bold"), colors);
            bold->setObjectName(QLatin1String(kBolds[i / 2].name));
            colorsLayout->addWidget(bold, row, 2, 2, 1);
            m_bolds << bold;
        }
    }
    // Only the caption column takes extra width.
    colorsLayout->setColumnStretch(1, 1);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FrmPreferences::cmdOk_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standard);
    layout->addWidget(colors);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every change is a setting at once; some have more to do.
    auto store = [this](auto write) {
        // Applies the caller's write to the preferences through m_settings.change; nothing is
        // written while m_showing is set.
        if (!m_showing)
            m_settings.change([&](SettingsStore& s) { write(s.preferences); });
    };
    for (size_t i = 0; i < std::size(kChecks); ++i) {
        QCheckBox* check = m_checks[qsizetype(i)];
        // Each box writes its own kChecks field; i and check are captured by value, so every
        // connection keeps its own index.
        connect(check, &QCheckBox::stateChanged, this, [store, check, i] {
            store([&](Prefs& p) { p.*kChecks[i].state = checkStateOf(check); });
        });
    }
    // toggled also fires when settingsShow changes these boxes, so the dependent controls follow a
    // change that came from the settings as well.
    connect(m_fontLoad, &QCheckBox::toggled, this, &FrmPreferences::chkFontLoad_Click);
    connect(m_winColor, &QCheckBox::toggled, this, &FrmPreferences::chkWinColor_Click);
    for (size_t i = 0; i < std::size(kBolds); ++i) {
        QCheckBox* bold = m_bolds[qsizetype(i)];
        // The main window's lists follow the setting.
        connect(bold, &QCheckBox::toggled, this, [store, i](bool on) {
            store([&](Prefs& p) { p.*kBolds[i].bold = on; });
        });
    }
    for (size_t i = 0; i < std::size(kSwatches); ++i) {
        ColorSwatch* swatch = m_swatches[qsizetype(i)];
        connect(swatch, &ColorSwatch::clicked, this, [this, swatch] { color_Click(swatch); });
        // colorValueChanged fires only when the value differs, either from a colour dialog pick or
        // from settingsShow; the latter is dropped by store through m_showing.
        connect(swatch, &ColorSwatch::colorValueChanged, this, [store, i](qint32 value) {
            store([&](Prefs& p) { p.*kSwatches[i].color = value; });
        });
    }

    // Both signals refill every control from the stored values.
    connect(&m_settings, &AppSettings::changed, this, &FrmPreferences::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmPreferences::settingsShow);
    settingsShow();
    // The handlers' effects for the states shown, as if the user had set them.
    chkFontLoad_Click();
    chkWinColor_Click();
}

void FrmPreferences::settingsShow()
{
    // SettingsShowing is built on m_showing for the whole function; every control change below
    // reaches store, which drops writes while m_showing is set.
    const SettingsShowing showing(m_showing);
    const Prefs& p = m_settings.values().preferences;
    for (size_t i = 0; i < std::size(kChecks); ++i)
        checkStateShow(m_checks[qsizetype(i)], p.*kChecks[i].state);
    for (size_t i = 0; i < std::size(kSwatches); ++i)
        m_swatches[qsizetype(i)]->setColorValue(p.*kSwatches[i].color);
    for (size_t i = 0; i < std::size(kBolds); ++i)
        m_bolds[qsizetype(i)]->setChecked(p.*kBolds[i].bold);
}

bool FrmPreferences::event(QEvent* e)
{
    // Activation repositions and refills the dialog; the base handler still runs afterwards.
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    return QDialog::event(e);
}

void FrmPreferences::formActivate()
{
    if (m_main) {
        const QPoint at = m_main->frameGeometry().topLeft();
        // Placed 1500 twips right of and 750 twips below the main window's frame corner, on every
        // activation.
        move(at.x() + twips::toPixelsX(1500), at.y() + twips::toPixelsY(750));
    }
    // The bold boxes show the lists' fonts as they are now (the information
    // pane can also be made bold from the main window).
    settingsShow();
}

void FrmPreferences::chkFontLoad_Click()
{
    // The sort choice is kept, only not offered.
    m_fontSort->setEnabled(m_fontLoad->isChecked());
}

void FrmPreferences::chkWinColor_Click()
{
    // The main window switches its lists' colours with the setting. The
    // swatches keep their colours, so unchecking brings them back.
    const bool windows = m_winColor->isChecked();
    for (ColorSwatch* s : std::as_const(m_swatches))
        s->setEnabled(!windows);
    m_colorsHeading->setEnabled(!windows);
}

void FrmPreferences::color_Click(ColorSwatch* swatch)
{
    // A local dialog started at the swatch's current colour; cancelling or an invalid colour
    // leaves the swatch unchanged.
    QColorDialog dlg(swatch->color(), this);
    dlg.setObjectName(QStringLiteral("CommonDialog1"));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (modal::run(dlg) == QDialog::Accepted && dlg.currentColor().isValid())
        swatch->setColor(dlg.currentColor());   // applied at once through the setting
    // The dialog is raised and activated again after the colour dialog closes; that activation
    // also runs formActivate.
    show();
    raise();
    activateWindow();
}

void FrmPreferences::cmdOk_Click()
{
    // m_main is a QPointer, so this is skipped once the main window is gone.
    if (m_main) {
        m_main->show();
        m_main->activateWindow();
    }
    // Hidden, not closed, so the dialog and its connections remain for the next opening.
    hide();
}
