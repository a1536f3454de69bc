/*
 * Builds the Info settings dialog from a table of check boxes, each bound by a pointer-to-member
 * to an int field of SettingsStore::Info. The boxes fill a grid column by column. Each state
 * change is written through AppSettings::change at once, except while settingsShow refreshes the
 * boxes, which it does on every changed or loaded signal. All on and All off tick the boxes in
 * their own order, and each tick goes through the same write path. OK brings back the main window
 * and hides the dialog.
 */
#include "shell/frmInfSettings.h"

#include "settings/appSettings.h"
#include "widgets/guiSettingControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Info = SettingsStore::Info;

// Each check box and the setting it shows.
struct InfoBox {
    // The box's objectName, which kAllOrder refers to.
    const char* name;
    const char* caption;
    // The Info field that holds this box's setting as an int check state.
    int Info::*state;
};

// Dialog order (two columns, top to bottom).
constexpr InfoBox kBoxes[] = {
    {"chkInfHeader", "&Header info", &Info::header},
    {"chkInfCopy", "&Copyright notices", &Info::copyright},
    {"chkInfTrack", "Track &names", &Info::tracks},
    {"chkInfInstr", "&Instrument names", &Info::instruments},
    {"chkInfText", "Te&xt / Karaoke", &Info::text},
    {"chkInfLyric", "&Lyrics", &Info::lyrics},
    {"chkInfMarker", "&Markers", &Info::markers},
    {"chkInfCue", "C&ue points", &Info::cuePoints},
    {"chkInfPrefix", "Channel &prefixes", &Info::channelPrefix},
    {"chkInfTempo", "&Tempo settings", &Info::tempo},
    {"chkInfSMPTE", "SMPTE &offsets", &Info::smpte},
    {"chkInfTimeSig", "Time &signatures", &Info::timeSig},
    {"chkInfCopyAlert", "Copyright &Alert", &Info::copyrightAlert},
};

// The order of "All on" and "All off".
constexpr const char* kAllOrder[] = {
    "chkInfHeader", "chkInfCopy", "chkInfSMPTE", "chkInfTimeSig", "chkInfTempo", "chkInfText", "chkInfTrack",
    "chkInfInstr", "chkInfLyric", "chkInfMarker", "chkInfCue", "chkInfPrefix", "chkInfCopyAlert",
};

} // namespace

FrmInfSettings::FrmInfSettings(AppSettings& settings, QWidget* mainWindow, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmInfSettings"));
    setWindowTitle(tr("Info settings"));
    setModal(false);

    auto* grid = new QGridLayout;
    // Rows per column, rounded up: with 13 boxes rows is 7, and box i goes to row i % 7, column i
    // / 7, so box 9 lands in row 2 of column 1.
    const int rows = (int(std::size(kBoxes)) + 1) / 2;
    for (int i = 0; i < int(std::size(kBoxes)); ++i) {
        auto* check = new QCheckBox(tr(kBoxes[i].caption), this);
        check->setObjectName(QLatin1String(kBoxes[i].name));
        grid->addWidget(check, i % rows, i / rows);
        m_boxes.push_back(check);
        // The index i picks the field to write; while m_showing is set, a state change comes from
        // settingsShow and is not written back.
        connect(check, &QCheckBox::stateChanged, this, [this, check, i] {
            if (!m_showing)
                m_settings.change([&](SettingsStore& s) { s.info.*kBoxes[i].state = checkStateOf(check); });
        });
    }
    // Pairs each name in kAllOrder with its box; a name missing from kBoxes adds nothing.
    for (const char* name : kAllOrder)
        for (size_t i = 0; i < std::size(kBoxes); ++i)
            if (qstrcmp(kBoxes[i].name, name) == 0)
                m_allOrder.push_back(m_boxes[i]);

    auto* allOn = new QPushButton(tr("All on"), this);
    allOn->setObjectName(QStringLiteral("cmdAllOn"));
    auto* allOff = new QPushButton(tr("All off"), this);
    allOff->setObjectName(QStringLiteral("cmdAllOff"));
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    // Only OK answers Enter; the other two buttons never become the default.
    for (QPushButton* b : {allOn, allOff})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(allOn);
    buttons->addWidget(allOff);
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The dialog's size is fixed to what the layout needs, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(allOn, &QPushButton::clicked, this, &FrmInfSettings::cmdAllOn_Click);
    connect(allOff, &QPushButton::clicked, this, &FrmInfSettings::cmdAllOff_Click);
    connect(ok, &QPushButton::clicked, this, &FrmInfSettings::cmdOk_Click);

    // Either signal redraws the boxes, so the dialog follows changes made elsewhere and settings
    // read again.
    connect(&m_settings, &AppSettings::changed, this, &FrmInfSettings::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmInfSettings::settingsShow);
    settingsShow();
}

void FrmInfSettings::settingsShow()
{
    // The guard on m_showing keeps the stateChanged handlers from writing back the values being
    // shown.
    const SettingsShowing showing(m_showing);
    const Info& info = m_settings.values().info;
    for (size_t i = 0; i < std::size(kBoxes); ++i)
        checkStateShow(m_boxes[i], info.*kBoxes[i].state);
}

void FrmInfSettings::setAll(bool on)
{
    // setChecked emits stateChanged only for boxes whose state actually changes, and each emission
    // writes that one setting.
    for (QCheckBox* check : m_allOrder)
        check->setChecked(on);
}

void FrmInfSettings::cmdAllOn_Click()
{
    setAll(true);
}

void FrmInfSettings::cmdAllOff_Click()
{
    setAll(false);
}

void FrmInfSettings::cmdOk_Click()
{
    // The report on screen stays; the choices count from the next scan.
    if (m_main) {
        // Shown before it is activated, so a hidden main window comes back and takes the focus.
        m_main->show();
        m_main->activateWindow();
    }
    hide();
}

void FrmInfSettings::showEvent(QShowEvent* e)
{
    // Centred over the main window, wherever that stands now.
    if (m_main) {
        const QRect m = m_main->frameGeometry();
        const QSize own = frameGeometry().size();
        // For a main window 800 wide at left 100 and a dialog 300 wide, x = (800 - 300) / 2 + 100
        // = 350; this happens on every show, before the base handler.
        move((m.width() - own.width()) / 2 + m.left(), (m.height() - own.height()) / 2 + m.top());
    }
    QDialog::showEvent(e);
}
