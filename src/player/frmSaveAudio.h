// "Save as audio…": the selected song rendered into an audio file through
// the player's synthesizer (player/audioRender.h), on a thread of its own so
// the window stays responsive; a progress bar follows the song and Cancel
// stops the rendering and leaves no file behind. The key and tempo chosen
// in the player panel are applied when chkKeyTempo is on. An existing file
// is replaced only when the user agrees.
//
// Controls (objectName): txtFile (the audio file), cmdBrowse, cmbFormat
// (WAV, FLAC, Ogg Vorbis), chkKeyTempo, prgRender, lblStatus, cmdSave,
// cmdCancel.
#pragma once

#include "player/audioRender.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

class FrmSaveAudio : public QDialog {
    Q_OBJECT
public:
    // `song`: the MIDI file; `semitones` and `tempoPercent`: the player's key and tempo.
    FrmSaveAudio(const QString& song, int semitones, int tempoPercent, QWidget* parent = nullptr);
    ~FrmSaveAudio() override;

    // Asked before an existing file is replaced; true replaces it. A
    // message box by default; tests answer themselves.
    std::function<bool(const QString& path)> confirmReplace;

    void cmdSave_Click();
    void cmdCancel_Click();
    bool rendering() const { return m_worker.joinable(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void cmbFormat_Change();
    void cmdBrowse_Click();
    void poll();
    void finish();

    QString m_song;
    int m_semitones;
    int m_tempoPercent;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QComboBox* cmbFormat = nullptr;
    QCheckBox* chkKeyTempo = nullptr;
    QProgressBar* prgRender = nullptr;
    QLabel* lblStatus = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* m_poll = nullptr;

    // Shared with the rendering thread.
    struct Job;
    std::shared_ptr<Job> m_job;
    std::thread m_worker;
};
