/*
 * A dialog that renders a song to an audio file on a worker thread. cmdSave_Click checks the
 * target and asks before replacing a file, then starts the thread with a fresh shared Job; the
 * renderer reports progress and reads the cancel flag through the Job. m_poll reads the progress
 * every 50 ms and calls finish once done is set. finish joins the thread and takes the result
 * under the mutex. Cancel only sets the flag; closing the dialog or destroying it waits for the
 * thread.
 */
#include "player/frmSaveAudio.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <mutex>

using player::AudioFormat;

// What the rendering thread and the window share: the thread writes the
// progress and the result, the window reads them on its timer and sets
// the cancel flag.
struct FrmSaveAudio::Job : Progress {
    // The progress values and the flags are atomic, so the thread can write them while the window
    // reads them without a lock. result is larger and sits behind the mutex.
    std::atomic<int64_t> maximum{0};
    std::atomic<int64_t> value{0};
    std::atomic<bool> cancel{false};
    // The thread sets done only after storing result, so the window never reads a half-written
    // result.
    std::atomic<bool> done{false};
    std::mutex mutex;
    player::RenderResult result;   // with mutex held

    void setRange(int64_t m) override { maximum = m; }
    void setValue(int64_t v) override { value = v; }
    // The renderer reads this flag, which is set by Cancel, closeEvent or the destructor.
    bool cancelled() const override { return cancel.load(); }
};

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

FrmSaveAudio::FrmSaveAudio(const QString& song, int semitones, int tempoPercent, QWidget* parent)
    : QDialog(parent)
    , m_song(song)
    , m_semitones(semitones)
    , m_tempoPercent(tempoPercent)
{
    setObjectName(QStringLiteral("frmSaveAudio"));
    setWindowTitle(QStringLiteral("Save as audio"));
    // The question is asked by cmdSave_Click before anything is written, and only Yes lets the
    // file be replaced.
    confirmReplace = [this](const QString& path) {
        return QMessageBox::question(this, windowTitle(),
                                     QStringLiteral("%1 exists. Replace it?").arg(fsys::displayPath(path)))
            == QMessageBox::Yes;
    };

    auto* grid = new QGridLayout(this);
    auto* songLabel = new QLabel(QStringLiteral("Song: ") + fsys::displayPath(song), this);
    songLabel->setObjectName(QStringLiteral("lblSong"));
    grid->addWidget(songLabel, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("&Format:"), this), 1, 0);
    cmbFormat = new QComboBox(this);
    cmbFormat->setObjectName(QStringLiteral("cmbFormat"));
    cmbFormat->addItem(QStringLiteral("WAV"), int(AudioFormat::Wav));
    cmbFormat->addItem(QStringLiteral("FLAC"), int(AudioFormat::Flac));
    cmbFormat->addItem(QStringLiteral("Ogg Vorbis"), int(AudioFormat::Ogg));
    grid->addWidget(cmbFormat, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("F&ile:"), this), 2, 0);
    // The first file name is made for WAV, the format listed first, with an empty folder argument.
    txtFile = new QLineEdit(player::audioFilePath(song, {}, AudioFormat::Wav), this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    grid->addWidget(txtFile, 2, 1);
    cmdBrowse = button(this, "cmdBrowse", QStringLiteral("&Browse…"));
    grid->addWidget(cmdBrowse, 2, 2);
    chkKeyTempo = new QCheckBox(QStringLiteral("Apply the &key (%1 semitones) and tempo (%2 %) chosen in the player")
                                    .arg(semitones)
                                    .arg(tempoPercent),
                                this);
    chkKeyTempo->setObjectName(QStringLiteral("chkKeyTempo"));
    // The box starts checked only when the player's settings differ from neutral; 0 semitones at
    // 100 % leaves it unchecked.
    chkKeyTempo->setChecked(semitones != 0 || tempoPercent != 100);
    grid->addWidget(chkKeyTempo, 3, 0, 1, 3);
    prgRender = new QProgressBar(this);
    prgRender->setObjectName(QStringLiteral("prgRender"));
    prgRender->setRange(0, 100);
    prgRender->setValue(0);
    grid->addWidget(prgRender, 4, 0, 1, 3);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    grid->addWidget(lblStatus, 5, 0, 1, 3);
    cmdSave = button(this, "cmdSave", QStringLiteral("&Save"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdSave->setDefault(true);
    grid->addWidget(cmdSave, 6, 1);
    grid->addWidget(cmdCancel, 6, 2);

    m_poll = new QTimer(this);
    m_poll->setInterval(50);
    connect(m_poll, &QTimer::timeout, this, &FrmSaveAudio::poll);
    connect(cmbFormat, &QComboBox::currentIndexChanged, this, &FrmSaveAudio::cmbFormat_Change);
    connect(cmdBrowse, &QPushButton::clicked, this, &FrmSaveAudio::cmdBrowse_Click);
    connect(cmdSave, &QPushButton::clicked, this, &FrmSaveAudio::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSaveAudio::cmdCancel_Click);
}

FrmSaveAudio::~FrmSaveAudio()
{
    // The destructor asks the thread to stop and waits for it, so the thread never outlives the
    // dialog. The Job itself is shared with the thread.
    if (m_job)
        m_job->cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

void FrmSaveAudio::cmbFormat_Change()
{
    // The file name follows the format: its extension is replaced.
    const auto format = AudioFormat(cmbFormat->currentData().toInt());
    const QString path = txtFile->text();
    // An empty field is rebuilt from the song's name and folder; otherwise the typed path keeps
    // its folder and gets the new format.
    txtFile->setText(player::audioFilePath(path.isEmpty() ? m_song : path, fsys::folderOf(path.isEmpty() ? m_song : path),
                                           format));
}

void FrmSaveAudio::cmdBrowse_Click()
{
    // The file dialog does not ask about overwriting, because cmdSave_Click asks once for every
    // way of naming the file.
    const QString chosen = QFileDialog::getSaveFileName(this, windowTitle(), txtFile->text(), {}, nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (!chosen.isEmpty())
        txtFile->setText(chosen);
}

void FrmSaveAudio::cmdSave_Click()
{
    if (rendering())
        return;
    const QString target = txtFile->text().trimmed();
    if (target.isEmpty()) {
        lblStatus->setText(QStringLiteral("Name the audio file first."));
        return;
    }
    player::RenderOptions options;
    options.format = AudioFormat(cmbFormat->currentData().toInt());
    if (chkKeyTempo->isChecked()) {
        options.semitones = m_semitones;
        options.tempoPercent = m_tempoPercent;
    }
    // When the user agrees, replace is passed on to the renderer.
    if (fsys::fileInfo(target).exists) {
        if (!confirmReplace(target)) {
            lblStatus->setText(QStringLiteral("Not saved: %1 is kept.").arg(fsys::displayPath(target)));
            return;
        }
        options.replace = true;
    }

    // Each save gets a new Job; the thread keeps its own copy of the pointer, so the Job lives
    // until both sides are done with it.
    m_job = std::make_shared<Job>();
    lblStatus->setText(QStringLiteral("Saving %1…").arg(fsys::displayPath(target)));
    prgRender->setValue(0);
    cmdSave->setEnabled(false);
    cmdCancel->setText(QStringLiteral("Cancel"));
    // The song, target and options are copied into the thread, which never touches the widgets.
    m_worker = std::thread([job = m_job, song = m_song, target, options] {
        std::string error;
        player::RenderResult r;
        // The SoundFont loads on this thread too: a large one takes a
        // moment the window must not wait for.
        if (auto renderer = player::AudioRenderer::create({}, error))
            r = renderer->renderFile(song, target, options, *job);
        else
            r.message = QString::fromStdString(error);
        {
            // The result is stored under the mutex before done is set.
            const std::lock_guard lock(job->mutex);
            job->result = r;
        }
        job->done = true;
    });
    // Polling starts only after the thread is running, and finish stops it again.
    m_poll->start();
}

void FrmSaveAudio::poll()
{
    if (!m_job)
        return;
    const int64_t max = m_job->maximum.load();
    // The bar shows a percentage: for example, 300 of 1200 gives 25. It shows 0 until the renderer
    // sets a range.
    prgRender->setValue(max > 0 ? int(m_job->value.load() * 100 / max) : 0);
    if (m_job->done.load())
        finish();
}

void FrmSaveAudio::finish()
{
    m_poll->stop();
    // done is already set, so this join waits only for the thread's last steps.
    m_worker.join();
    player::RenderResult r;
    {
        const std::lock_guard lock(m_job->mutex);
        r = m_job->result;
    }
    m_job.reset();
    cmdSave->setEnabled(true);
    cmdCancel->setText(QStringLiteral("Close"));
    // The result is checked in order: success, then cancelled, then any other failure with its
    // message.
    if (r.ok) {
        prgRender->setValue(100);
        lblStatus->setText(QStringLiteral("Saved %1.").arg(fsys::displayPath(txtFile->text().trimmed())));
    } else if (r.cancelled) {
        prgRender->setValue(0);
        lblStatus->setText(QStringLiteral("Cancelled: no file was written."));
    } else {
        lblStatus->setText(QStringLiteral("Not saved: ") + r.message);
    }
}

void FrmSaveAudio::cmdCancel_Click()
{
    if (rendering()) {
        m_job->cancel = true;   // the thread stops at its next progress report
        return;
    }
    reject();
}

void FrmSaveAudio::closeEvent(QCloseEvent* e)
{
    // Closing during a render cancels it, waits for the thread and lets finish report before the
    // dialog closes.
    if (rendering()) {
        m_job->cancel = true;
        m_worker.join();
        finish();
    }
    QDialog::closeEvent(e);
}
