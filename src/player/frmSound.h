// "Sound…" (Options menu): the SoundFont, the audio output and where the
// songs are played (the built-in synthesizer or a MIDI port of the ALSA
// sequencer). Every choice takes effect at once (player/soundSetup.h) and
// is stored in "CVT Options.ini" (player/soundChoice.h); a new SoundFont
// loads in the background while the song plays on, and lblStatus says when
// it is there or why it could not be loaded.
//
// Controls (objectName): cmbSoundFont (the SoundFonts found in the
// system's and the user's SoundFont folders), cmdSoundFontBrowse,
// cmbAudioOutput (Automatic, FluidSynth's audio drivers, none),
// cmbMidiOutput (the built-in synthesizer and the MIDI ports),
// cmdRefreshPorts, lblMidiPorts (why no port is listed), lblStatus,
// cmdClose.
#pragma once

#include "player/alsaMidiOutput.h"
#include "player/soundChoice.h"

#include <QDialog>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

class FrmSound : public QDialog {
    Q_OBJECT
public:
    // `sequencerDevice`: the ALSA sequencer's device file (tests name a
    // missing one).
    explicit FrmSound(QWidget* parent = nullptr, const std::string& sequencerDevice = player::kAlsaSequencerDevice);

    static QString menuCaption() { return tr("&Sound…"); }

    // Asks for a SoundFont file; the dialog by default, tests answer
    // themselves (an empty path: cancelled).
    std::function<QString()> chooseSoundFontFile;

    void cmdRefreshPorts_Click();
    void cmdSoundFontBrowse_Click();

private:
    void fontsShow();
    void driversShow();
    // Selects the item whose data is `value`, adding it (as `text`) when
    // the list lacks it.
    static void selectValue(QComboBox* box, const QString& value, const QString& text);
    // The user changed a list: the choice is taken, stored and applied.
    void choiceChanged();
    void statusShow(const QString& portMessage);
    void loadPoll();

    std::string m_sequencerDevice;
    player::SoundChoice m_choice;
    bool m_showing = false;   // lists being filled: their signals are not the user's
    QComboBox* cmbSoundFont = nullptr;
    QPushButton* cmdSoundFontBrowse = nullptr;
    QComboBox* cmbAudioOutput = nullptr;
    QComboBox* cmbMidiOutput = nullptr;
    QPushButton* cmdRefreshPorts = nullptr;
    QLabel* lblMidiPorts = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdClose = nullptr;
    QTimer* m_loadPoll = nullptr;
    QString m_portMessage;
};
