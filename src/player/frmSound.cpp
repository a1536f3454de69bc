/*
 * Builds the Sound dialog's grid and fills its three lists from the SoundFont folders, the audio
 * driver names and the sequencer's MIDI ports, each selecting the stored choice by its item data.
 * Filling runs with m_showing set, so only a user's change reaches choiceChanged. choiceChanged
 * rebuilds the whole choice from the three lists' data, applies and saves it, and reports both in
 * lblStatus. When the engine is not ready after applying, a 100 ms timer polls reloadTake until
 * the new SoundFont has loaded, then shows the status again with the port message kept by the last
 * statusShow.
 */
#include "player/frmSound.h"

#include "common/fsPath.h"
#include "player/playerDevice.h"
#include "player/soundFont.h"
#include "player/soundSetup.h"
#include "player/synthEvents.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Sets the object name and hands back the same pointer with its own type, so creating, naming and
// storing a widget fit in one expression.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

FrmSound::FrmSound(QWidget* parent, const std::string& sequencerDevice)
    : QDialog(parent)
    , m_sequencerDevice(sequencerDevice)
    , m_choice(player::soundChoiceInUse())
{
    setObjectName(QStringLiteral("frmSound"));
    setWindowTitle(tr("Sound"));
    // The default chooser opens in the folder of the SoundFont in the current choice.
    chooseSoundFontFile = [this] {
        return QFileDialog::getOpenFileName(this, tr("SoundFont"), QFileInfo(m_choice.soundFont).path(),
                                            tr("SoundFonts (*.sf2 *.sf3 *.SF2 *.SF3);;All files (*)"));
    };

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Sound&Font:"), this), 0, 0);
    cmbSoundFont = named(new QComboBox(this), "cmbSoundFont");
    cmbSoundFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSoundFont->setMinimumContentsLength(40);
    grid->addWidget(cmbSoundFont, 0, 1);
    cmdSoundFontBrowse = named(new QPushButton(tr("&Browse…"), this), "cmdSoundFontBrowse");
    grid->addWidget(cmdSoundFontBrowse, 0, 2);

    grid->addWidget(new QLabel(tr("&Audio output:"), this), 1, 0);
    cmbAudioOutput = named(new QComboBox(this), "cmbAudioOutput");
    grid->addWidget(cmbAudioOutput, 1, 1);

    grid->addWidget(new QLabel(tr("&Play through:"), this), 2, 0);
    cmbMidiOutput = named(new QComboBox(this), "cmbMidiOutput");
    grid->addWidget(cmbMidiOutput, 2, 1);
    cmdRefreshPorts = named(new QPushButton(tr("&Refresh"), this), "cmdRefreshPorts");
    cmdRefreshPorts->setToolTip(tr("List the MIDI ports again (after a device was plugged in)"));
    grid->addWidget(cmdRefreshPorts, 2, 2);
    lblMidiPorts = named(new QLabel(this), "lblMidiPorts");
    grid->addWidget(lblMidiPorts, 3, 1, 1, 2);

    lblStatus = named(new QLabel(this), "lblStatus");
    lblStatus->setWordWrap(true);
    grid->addWidget(lblStatus, 4, 0, 1, 3);
    cmdClose = named(new QPushButton(tr("Close"), this), "cmdClose");
    grid->addWidget(cmdClose, 5, 2);
    // The SoundFont list row takes the width.
    grid->setColumnStretch(1, 1);

    m_loadPoll = new QTimer(this);
    m_loadPoll->setInterval(100);

    // Filling the lists selects the stored choice; marking it as not the user's keeps that
    // selection from being applied and saved again. The change signals are connected only further
    // down in any case.
    m_showing = true;
    fontsShow();
    driversShow();
    m_showing = false;
    // Called after m_showing is reset, because it sets and restores the flag itself and may apply
    // a port that has come back.
    cmdRefreshPorts_Click();
    // No port message yet: only the SoundFont line and the environment notes are shown.
    statusShow({});

    // All three lists share one handler, because choiceChanged always reads all three lists.
    for (QComboBox* box : {cmbSoundFont, cmbAudioOutput, cmbMidiOutput})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_showing)
                choiceChanged();
        });
    connect(cmdSoundFontBrowse, &QPushButton::clicked, this, &FrmSound::cmdSoundFontBrowse_Click);
    connect(cmdRefreshPorts, &QPushButton::clicked, this, &FrmSound::cmdRefreshPorts_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_loadPoll, &QTimer::timeout, this, &FrmSound::loadPoll);
}

void FrmSound::selectValue(QComboBox* box, const QString& value, const QString& text)
{
    // Looks the item up by its data, not its text. A stored SoundFont outside the searched folders
    // is therefore added at the end under its display path.
    int i = box->findData(value);
    if (i < 0) {
        box->addItem(text, value);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void FrmSound::fontsShow()
{
    cmbSoundFont->clear();
    // The first item's empty data stands for the default SoundFont, so an empty soundFont in the
    // choice selects it.
    cmbSoundFont->addItem(tr("Default General MIDI SoundFont"), QString());
    for (const QString& path : player::findSoundFontFiles(player::soundFontFolders()))
        cmbSoundFont->addItem(fsys::displayPath(path), path);
    selectValue(cmbSoundFont, m_choice.soundFont, fsys::displayPath(m_choice.soundFont));
}

void FrmSound::driversShow()
{
    cmbAudioOutput->clear();
    cmbAudioOutput->addItem(tr("Automatic"), QString());
    // "none" is skipped here and added last with its own caption, so it appears once, at the end,
    // whether or not the driver list contains it.
    for (const std::string& name : player::audioDriverNames())
        if (name != "none")
            cmbAudioOutput->addItem(QString::fromStdString(name), QString::fromStdString(name));
    cmbAudioOutput->addItem(tr("none (plays silently)"), QStringLiteral("none"));
    selectValue(cmbAudioOutput, m_choice.audioDriver, m_choice.audioDriver);
}

void FrmSound::cmdRefreshPorts_Click()
{
    const player::MidiPortList list = player::listMidiPorts(m_sequencerDevice);
    // clear() and addItem() change the current index and so emit currentIndexChanged. The flag is
    // saved and restored so that a click on Refresh does not apply the refilled list, and a call
    // during filling stays marked as filling.
    const bool showing = m_showing;
    m_showing = true;
    cmbMidiOutput->clear();
    cmbMidiOutput->addItem(tr("Built-in synthesizer"), QString());
    for (const player::MidiPort& port : list.ports)
        cmbMidiOutput->addItem(QString::fromStdString(port.label()), QString::fromStdString(port.address()));
    if (!list.available)
        lblMidiPorts->setText(QString::fromStdString(list.message));
    else if (list.ports.empty())
        lblMidiPorts->setText(tr("No MIDI ports"));
    else
        lblMidiPorts->clear();
    // The label takes no room when there is nothing to say.
    lblMidiPorts->setVisible(!lblMidiPorts->text().isEmpty());
    // A chosen port that is away stays chosen (by its last known name) but
    // is not listed as if it were there.
    const int i = cmbMidiOutput->findData(m_choice.midiPort);
    // An empty midiPort matches the built-in synthesizer's item at index 0, so the "(not found)"
    // branch is taken only for a port address that is not listed.
    if (i >= 0) {
        cmbMidiOutput->setCurrentIndex(i);
    } else {
        // Without a stored name the address is shown, e.g. "128:0 (not found)".
        cmbMidiOutput->addItem(tr("%1 (not found)").arg(m_choice.midiPortName.isEmpty() ? m_choice.midiPort
                                                                                       : m_choice.midiPortName),
                               m_choice.midiPort);
        cmbMidiOutput->setCurrentIndex(cmbMidiOutput->count() - 1);
    }
    m_showing = showing;
    // The chosen port is there again (plugged in since): it takes the song.
    if (!m_showing && i > 0 && !player::device().midiOutput())
        choiceChanged();
}

void FrmSound::cmdSoundFontBrowse_Click()
{
    const QString path = chooseSoundFontFile();
    // An empty path means the chooser was cancelled.
    if (path.isEmpty())
        return;
    // A file that is no SoundFont would leave the player without sound at
    // the next start: it is not taken.
    if (!player::isSoundFontFile(QFile::encodeName(path).toStdString())) {
        lblStatus->setText(tr("%1 is not a SoundFont file; the SoundFont stays as it was.").arg(fsys::displayPath(path)));
        return;
    }
    // If the path is already the current item, the index does not change, no signal is sent and
    // nothing is applied again.
    selectValue(cmbSoundFont, path, fsys::displayPath(path));   // the change signal applies it
}

void FrmSound::choiceChanged()
{
    player::SoundChoice c;
    c.soundFont = cmbSoundFont->currentData().toString();
    c.audioDriver = cmbAudioOutput->currentData().toString();
    c.midiPort = cmbMidiOutput->currentData().toString();
    // On the "(not found)" placeholder of the stored port, the stored name is kept, so the caption
    // with " (not found)" is never saved as the name. The built-in synthesizer (empty port) keeps
    // an empty name.
    if (!c.midiPort.isEmpty())
        c.midiPortName = c.midiPort == m_choice.midiPort && cmbMidiOutput->currentText().endsWith(tr(" (not found)"))
            ? m_choice.midiPortName
            : cmbMidiOutput->currentText();
    m_choice = c;
    // The apply's message and, when not empty, the save's message each go on their own line in
    // lblStatus.
    const QString portMessage = player::applySoundChoice(c, m_sequencerDevice);
    const QString saved = player::saveSoundChoice(c);
    statusShow(saved.isEmpty() ? portMessage : portMessage + QLatin1Char('\n') + saved);
    // The engine is not ready while a new SoundFont loads in the background; the timer watches for
    // the end of the load.
    if (!player::device().engineReady())
        m_loadPoll->start();
}

void FrmSound::loadPoll()
{
    std::string error;
    // false: the load is still running, so the next timeout checks again. true: it has ended, and
    // `error` is filled if it failed.
    if (!player::device().reloadTake(error))
        return;
    m_loadPoll->stop();
    // Rebuilds the status from the kept port message so "Loading…" is replaced by the SoundFont in
    // use.
    statusShow(m_portMessage);
    if (!error.empty())
        lblStatus->setText(lblStatus->text() + QLatin1Char('\n') + tr("The new choice could not be loaded: %1")
                                                    .arg(QString::fromStdString(error)));
}

void FrmSound::statusShow(const QString& portMessage)
{
    // Kept so loadPoll can show the same port message again once loading ends.
    m_portMessage = portMessage;
    QStringList lines;
    if (!player::device().engineReady())
        lines << tr("Loading the SoundFont…");
    else if (!player::findSoundFont().isEmpty())
        lines << tr("SoundFont in use: %1").arg(fsys::displayPath(player::findSoundFont()));
    else
        lines << QString::fromStdString(player::noSoundFontText());
    // The environment variables override the stored choice for this run, so the status names them.
    if (qEnvironmentVariableIsSet("CORVATUNE_SOUNDFONT"))
        lines << tr("CORVATUNE_SOUNDFONT names the SoundFont for this run.");
    if (qEnvironmentVariableIsSet("CORVATUNE_AUDIO_DRIVER"))
        lines << tr("CORVATUNE_AUDIO_DRIVER names the audio output for this run.");
    if (!portMessage.isEmpty())
        lines << portMessage + QLatin1Char(' ') + tr("The built-in synthesizer plays.");
    lblStatus->setText(lines.join(QLatin1Char('\n')));
}
