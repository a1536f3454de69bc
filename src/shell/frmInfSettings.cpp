#include "shell/frmInfSettings.h"

#include "shell/guiFindForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct InfoBox {
    const char* name;
    const char* caption;
    bool on; // designed state, the settings' default
};

// Dialog order (two columns, top to bottom).
constexpr InfoBox kBoxes[] = {
    {"chkInfHeader", "&Header info", false},
    {"chkInfCopy", "&Copyright notices", true},
    {"chkInfTrack", "Track &names", true},
    {"chkInfInstr", "&Instrument names", true},
    {"chkInfText", "Te&xt / Karaoke", true},
    {"chkInfLyric", "&Lyrics", true},
    {"chkInfMarker", "&Markers", true},
    {"chkInfCue", "C&ue points", false},
    {"chkInfPrefix", "Channel &prefixes", false},
    {"chkInfTempo", "&Tempo settings", false},
    {"chkInfSMPTE", "SMPTE &offsets", false},
    {"chkInfTimeSig", "Time &signatures", false},
    {"chkInfCopyAlert", "Copyright &Alert", true},
};

// The order of "All on" and "All off".
constexpr const char* kAllOrder[] = {
    "chkInfHeader", "chkInfCopy", "chkInfSMPTE", "chkInfTimeSig", "chkInfTempo", "chkInfText", "chkInfTrack",
    "chkInfInstr", "chkInfLyric", "chkInfMarker", "chkInfCue", "chkInfPrefix", "chkInfCopyAlert",
};

} // namespace

FrmInfSettings::FrmInfSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfSettings"));
    setWindowTitle(tr("Info settings"));
    setModal(false);

    auto* grid = new QGridLayout;
    const int rows = (int(std::size(kBoxes)) + 1) / 2;
    for (int i = 0; i < int(std::size(kBoxes)); ++i) {
        auto* check = new QCheckBox(tr(kBoxes[i].caption), this);
        check->setObjectName(QLatin1String(kBoxes[i].name));
        check->setChecked(kBoxes[i].on);
        grid->addWidget(check, i % rows, i / rows);
    }
    for (const char* name : kAllOrder)
        m_allOrder.push_back(box(name));

    auto* allOn = new QPushButton(tr("All on"), this);
    allOn->setObjectName(QStringLiteral("cmdAllOn"));
    auto* allOff = new QPushButton(tr("All off"), this);
    allOff->setObjectName(QStringLiteral("cmdAllOff"));
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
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
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(allOn, &QPushButton::clicked, this, &FrmInfSettings::cmdAllOn_Click);
    connect(allOff, &QPushButton::clicked, this, &FrmInfSettings::cmdAllOff_Click);
    connect(ok, &QPushButton::clicked, this, &FrmInfSettings::cmdOk_Click);
}

QCheckBox* FrmInfSettings::box(const char* name) const
{
    return findChild<QCheckBox*>(QLatin1String(name));
}

smf::InfoSettings FrmInfSettings::settings() const
{
    smf::InfoSettings s;
    s.header = box("chkInfHeader")->isChecked();
    s.copyright = box("chkInfCopy")->isChecked();
    s.smpte = box("chkInfSMPTE")->isChecked();
    s.timeSig = box("chkInfTimeSig")->isChecked();
    s.tempo = box("chkInfTempo")->isChecked();
    s.text = box("chkInfText")->isChecked();
    s.tracks = box("chkInfTrack")->isChecked();
    s.instruments = box("chkInfInstr")->isChecked();
    s.lyrics = box("chkInfLyric")->isChecked();
    s.markers = box("chkInfMarker")->isChecked();
    s.cuePoints = box("chkInfCue")->isChecked();
    s.channelPrefix = box("chkInfPrefix")->isChecked();
    s.copyrightAlert = box("chkInfCopyAlert")->isChecked();
    return s;
}

void FrmInfSettings::setAll(bool on)
{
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
    if (QWidget* main = findform::mainWindow()) {
        main->show();
        main->activateWindow();
    }
    hide();
}

void FrmInfSettings::showEvent(QShowEvent* e)
{
    // Centred over the main window, wherever that stands now.
    if (QWidget* main = findform::mainWindow()) {
        const QRect m = main->frameGeometry();
        const QSize own = frameGeometry().size();
        move((m.width() - own.width()) / 2 + m.left(), (m.height() - own.height()) / 2 + m.top());
    }
    QDialog::showEvent(e);
}
