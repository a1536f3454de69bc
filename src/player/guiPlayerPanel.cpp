#include "player/guiPlayerPanel.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "common/programFolder.h"
#include "player/guiChannelStrip.h"
#include "player/playTime.h"
#include "player/playerDevice.h"
#include "player/soundFont.h"
#include "settings/appSettings.h"
#include "widgets/guiMainParts.h"
#include "widgets/guiSettingControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace {

// Turns a left click on a label into a call.
class LabelClick : public QObject {
public:
    LabelClick(QObject* parent, std::function<void()> onClick)
        : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_onClick();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_onClick;
};

QString tempCopyPath()
{
    return programFile(QStringLiteral("temp.mid"));
}

// How often a command waiting for the synthesizer looks whether it is ready.
constexpr int kReadyPollMs = 50;

} // namespace

PlayerPanel::PlayerPanel(const Controls& controls, AppSettings& settings, const FileSelection& selection,
                         InfoPane& info, QObject* parent)
    : QObject(parent), m_c(controls), m_settings(settings), m_selection(selection), m_info(info)
{
    m_readyPoll = new QTimer(this);
    m_readyPoll->setInterval(kReadyPollMs);
    connect(m_readyPoll, &QTimer::timeout, this, &PlayerPanel::waitingCheck);

    connect(m_c.cmdPlay, &QPushButton::clicked, this, &PlayerPanel::playFile);
    connect(m_c.cmdStop, &QPushButton::clicked, this, &PlayerPanel::stopPlay);
    // The Pause button stays down while the song is paused, so a paused
    // song does not look stopped; it follows the device, not the clicks.
    m_c.cmdPause->setCheckable(true);
    connect(m_c.cmdPause, &QPushButton::clicked, this, [this] {
        player::device().pause();
        pauseShow();
    });
    connect(m_c.cmdGMreset, &QPushButton::clicked, this, &PlayerPanel::gmReset);
    connect(m_c.playerPoll, &QTimer::timeout, this, &PlayerPanel::playTimeShow);
    auto* toggle = new LabelClick(this, [this] { displayModeToggle(); });
    for (QLabel* l : {m_c.lblCount, m_c.lblDisplayMode, m_c.lblPlayDuration, m_c.lblPlayRemain})
        l->installEventFilter(toggle);

    // Key and tempo reach the device at once, also while a song plays;
    // the time labels show the new playing time.
    player::SequencerDevice& dev = player::device();
    m_c.spnTranspose->setRange(player::SequencerDevice::kMinTranspose, player::SequencerDevice::kMaxTranspose);
    m_c.spnTranspose->setValue(dev.transpose());
    m_c.spnTempo->setRange(player::SequencerDevice::kMinTempoPercent, player::SequencerDevice::kMaxTempoPercent);
    m_c.spnTempo->setValue(dev.tempoPercent());
    connect(m_c.spnTranspose, &QSpinBox::valueChanged, this, [](int semitones) {
        player::device().setTranspose(semitones);
    });
    connect(m_c.spnTempo, &QSpinBox::valueChanged, this, [this](int percent) {
        player::device().setTempoPercent(percent);
        playTimeShow();
    });

    // The position slider: a drag jumps when the slider is let go; a key,
    // a click beside the handle or the wheel at once.
    m_c.sldPosition->setRange(0, 0);
    m_c.sldPosition->setSingleStep(kSeekStepMs);
    m_c.sldPosition->setPageStep(kSeekPageMs);
    m_c.sldPosition->setTracking(false);
    m_c.sldPosition->setEnabled(false);
    connect(m_c.sldPosition, &QSlider::actionTriggered, this, [this](int action) {
        // A drag moves the handle only (it jumps on release); the wheel
        // moves it without holding it down and jumps at once.
        const bool dragging = action == QAbstractSlider::SliderMove && m_c.sldPosition->isSliderDown();
        if (action != QAbstractSlider::SliderNoAction && !dragging)
            seekTo(m_c.sldPosition->sliderPosition());
    });
    connect(m_c.sldPosition, &QSlider::sliderReleased, this, [this] { seekTo(m_c.sldPosition->sliderPosition()); });
    connect(m_c.cmdChannels, &QPushButton::clicked, this, [this] {
        ChannelStrip* strip = channelStrip();
        strip->show();
        strip->raise();
        strip->activateWindow();
    });

    connect(m_c.chkAutoPlay, &QCheckBox::stateChanged, this, [this] {
        if (!m_showing)
            m_settings.change([this](SettingsStore& s) { s.main.autoPlay = checkStateOf(m_c.chkAutoPlay); });
    });
    connect(&m_settings, &AppSettings::changed, this, &PlayerPanel::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &PlayerPanel::settingsShow);
    settingsShow();
    m_playTip = m_c.cmdPlay->toolTip();
    playableShow();
}

void PlayerPanel::settingsShow()
{
    const SettingsShowing showing(m_showing);
    const SettingsStore::Main& m = m_settings.values().main;
    checkStateShow(m_c.chkAutoPlay, m.autoPlay);
    if (m_c.lblDisplayMode->text() != m.playerDisplayMode)
        m_c.lblDisplayMode->setText(m.playerDisplayMode);
    // Until a song plays, the counters hold nothing the mode could swap.
    if (player::device().fileName().isEmpty())
        timeTipsShow();
}

// ---- Waiting for the synthesizer ---------------------------------------------

void PlayerPanel::whenReady(std::function<void()> command)
{
    if (player::device().engineReady()) {
        m_waiting = nullptr;
        m_readyPoll->stop();
        command();
        return;
    }
    m_waiting = std::move(command);
    m_readyPoll->start();
}

void PlayerPanel::waitingCheck()
{
    if (!player::device().engineReady())
        return;
    m_readyPoll->stop();
    std::function<void()> command = std::move(m_waiting);
    m_waiting = nullptr;
    if (command)
        command();
}

// ---- Operations ------------------------------------------------------------------

void PlayerPanel::closeDevice(player::SequencerDevice& dev)
{
    // The player's copy of a file lives only as long as the song it holds.
    const bool heldCopy = dev.fileName() == tempCopyPath();
    dev.close();
    if (heldCopy)
        fsys::removeFile(tempCopyPath());
}

void PlayerPanel::releaseTempCopy()
{
    player::SequencerDevice& dev = player::device();
    if (dev.fileName() == tempCopyPath())
        closeDevice(dev);
    fsys::removeFile(tempCopyPath());
}

void PlayerPanel::playFile()
{
    // The file selected at the click is the one played, also when the
    // synthesizer is still loading and another file is selected meanwhile.
    const QString path = m_selection.selectedPath();
    if (path.isEmpty())
        return;   // nothing selected (the file was moved or deleted)
    whenReady([this, path] { playNow(path); });
}

void PlayerPanel::playNow(const QString& path)
{
    songStart(path);
    player::SequencerDevice& dev = player::device();
    closeDevice(dev);
    dev.setFileName(path);
    dev.open();
    // A copy of the file helps with a file the device cannot open; it
    // cannot help when the synthesizer is missing.
    if (dev.error() != 0 && dev.error() != player::SequencerDevice::ErrSynthesizer) {
        openTempCopy();
        if (dev.error() != 0)
            openTempCopy();   // reports the error
    }
    dev.setTimeFormatMilliseconds();
    dev.setStartPosition(0);
    dev.play();
    if (dev.error() == player::SequencerDevice::ErrSynthesizer) {
        // No sound can come: say why once, and Play goes off.
        m_info.infoAppend(toCp1252(unavailableReason()) + "\r\n");
        playableShow();
    }
    m_c.playerPoll->start();
    pauseShow();
}

void PlayerPanel::stopPlay()
{
    m_waiting = nullptr;   // a Play still waiting for the synthesizer is dropped
    m_readyPoll->stop();
    player::SequencerDevice& dev = player::device();
    dev.stop();
    closeDevice(dev);
    m_c.playerPoll->stop();
    positionShow(0, 0, false);
    pauseShow();
}

void PlayerPanel::openTempCopy()
{
    player::SequencerDevice& dev = player::device();
    const QString temp = tempCopyPath();
    if (dev.fileName() != temp) {
        // An old copy is removed first, so that a failed copy can never
        // leave the previous song's copy to be played instead.
        fsys::removeFile(temp);
        const QString source = dev.fileName();
        const fsys::ReadResult read = fsys::readFile(source);
        const QString written = read.ok() ? fsys::writeFileAtomic(temp, read.bytes)
                                          : fsys::displayPath(source) + QStringLiteral(": ") + read.message;
        if (!written.isEmpty())
            m_info.infoAppend(toCp1252(QStringLiteral("The player's copy of the file could not be made (")
                                       + written + QStringLiteral(")")) + "\r\n");
        dev.close();
        dev.setFileName(temp);
        dev.open();
        return;
    }
    m_info.infoAppend(player::withoutFirstWord(toCp1252(dev.errorMessage())) + "\r\n");
}

void PlayerPanel::pauseShow()
{
    m_c.cmdPause->setChecked(player::device().isPaused());
}

void PlayerPanel::playTimeShow()
{
    player::SequencerDevice& dev = player::device();
    pauseShow();
    int64_t lengthMs = 0, positionMs = 0;
    if (dev.isOpen() || (!dev.fileName().isEmpty() && !m_selectedLengthMs)) {
        lengthMs = dev.length();
        positionMs = dev.position();
    } else if (m_selectedLengthMs) {
        // The selected song, not loaded yet: its length at the tempo it
        // would play at, from its start.
        lengthMs = *m_selectedLengthMs * 100 / dev.tempoPercent();
    } else {
        positionShow(0, 0, false);
        return;
    }
    positionShow(lengthMs, positionMs, dev.isOpen());
    const player::PlayTimeTexts t = player::playTimeTexts(
        lengthMs, positionMs, m_settings.values().main.playerDisplayMode.toStdString(), dev.error() != 0);
    if (t.count)
        m_c.lblCount->setText(QString::fromStdString(*t.count));
    m_c.lblPlayDuration->setText(QString::fromStdString(t.duration));
    m_c.lblPlayRemain->setText(QString::fromStdString(t.remain));
    timeTipsShow();
}

void PlayerPanel::positionShow(int64_t lengthMs, int64_t positionMs, bool open)
{
    QSlider* slider = m_c.sldPosition;
    // Off while the window runs a job (Stop is off then too).
    slider->setEnabled(open && m_c.cmdStop->isEnabled());
    if (slider->isSliderDown())
        return;   // the user is moving it
    const QSignalBlocker block(slider);
    slider->setRange(0, int(std::clamp<int64_t>(lengthMs, 0, INT_MAX)));
    slider->setValue(int(std::clamp<int64_t>(positionMs, 0, INT_MAX)));
    slider->setToolTip(tr("Position in the song (arrow keys: %1 s)").arg(kSeekStepMs / 1000));
}

void PlayerPanel::seekTo(int64_t ms)
{
    player::SequencerDevice& dev = player::device();
    if (!dev.isOpen())
        return;
    dev.seek(ms);
    playTimeShow();
}

ChannelStrip* PlayerPanel::channelStrip()
{
    if (!m_channels) {
        m_channels = new ChannelStrip(m_c.cmdChannels->window());
        m_channels->setWindowFlag(Qt::Tool);
    }
    return m_channels;
}

void PlayerPanel::timeTipsShow()
{
    // The counters say what they hold: in mode "P" the large counter is the
    // elapsed time, in mode "R" the remaining time. The tips follow the
    // mode whenever the counters are written, so they always match them.
    const bool elapsedFirst = m_c.lblDisplayMode->text() == QLatin1String("P");
    const QString elapsed = tr("Elapsed time (click to swap with the remaining time)");
    const QString remaining = tr("Remaining time (click to swap with the elapsed time)");
    m_c.lblCount->setToolTip(elapsedFirst ? elapsed : remaining);
    m_c.lblPlayRemain->setToolTip(elapsedFirst ? remaining : elapsed);
    m_c.lblPlayDuration->setToolTip(tr("Length of the song at the tempo it plays"));
    m_c.lblDisplayMode->setToolTip(elapsedFirst
        ? tr("P: the large counter shows the elapsed time (click for the remaining time)")
        : tr("R: the large counter shows the remaining time (click for the elapsed time)"));
}

void PlayerPanel::displayModeToggle()
{
    m_settings.change([](SettingsStore& s) {
        s.main.playerDisplayMode =
            QString::fromStdString(player::toggledDisplayMode(s.main.playerDisplayMode.toStdString()));
    });
}

void PlayerPanel::gmReset()
{
    whenReady([this] {
        player::SequencerDevice& dev = player::device();
        closeDevice(dev);
        dev.setFileName(documentFile(QStringLiteral("res-gm.mid")));
        dev.open();
        // The display then says "error": the pane says what is wrong.
        if (dev.error() != 0)
            m_info.infoAppend(toCp1252(QStringLiteral("The GM reset song %1 cannot be played: %2")
                                           .arg(fsys::displayPath(dev.fileName()),
                                                dev.errorMessage().section(QLatin1Char(' '), 1)))
                              + "\r\n");
        dev.setTimeFormatMilliseconds();
        dev.setStartPosition(0);
        dev.play();
    });
}

void PlayerPanel::playableShow()
{
    const QString reason = unavailableReason();
    m_c.cmdPlay->setEnabled(reason.isEmpty());
    m_c.cmdPlay->setToolTip(reason.isEmpty() ? m_playTip : tr("Play is off: %1").arg(reason));
}

// ---- For the selection summary -----------------------------------------------

void PlayerPanel::playKey(bool space)
{
    const player::SequencerDevice& dev = player::device();
    const bool holdsSong = dev.isPlaying() || dev.isPaused();
    if (space && holdsSong && !dev.fileName().isEmpty()) {
        if (m_c.cmdPause->isEnabled())
            m_c.cmdPause->click();
        return;
    }
    if (m_c.cmdPlay->isEnabled())
        m_c.cmdPlay->click();
}

PlayerState PlayerPanel::playerState() const
{
    if (autoPlay())
        return PlayerState::AutoPlay;
    // A song that plays keeps playing, also one resumed with Pause (its
    // last command is then "Pause"); one that has run out does not.
    const player::SequencerDevice& dev = player::device();
    const bool started = dev.isPlaying() || dev.lastCommand() == QLatin1String("Play");
    if (started && dev.position() != dev.length())
        return PlayerState::Playing;
    return PlayerState::Idle;
}

void PlayerPanel::songSelected(const QString& path, std::optional<int64_t> lengthMs)
{
    songStart(path);
    player::SequencerDevice& dev = player::device();
    closeDevice(dev);
    m_selectedLengthMs = lengthMs;
    playTimeShow();
}

void PlayerPanel::playHeldSong()
{
    whenReady([] { player::device().play(); });
}

QString PlayerPanel::unavailableReason() const
{
    if (player::findSoundFont().isEmpty())
        return QString::fromStdString(player::noSoundFontText());
    return QString::fromStdString(player::device().engineError());
}

void PlayerPanel::buttonsEnable()
{
    for (QPushButton* b : {m_c.cmdPlay, m_c.cmdStop, m_c.cmdPause})
        b->setEnabled(true);
    playableShow();
}

void PlayerPanel::fileGone()
{
    for (QPushButton* b : {m_c.cmdPlay, m_c.cmdPause})
        b->setEnabled(false);
}

bool PlayerPanel::autoPlay() const
{
    return m_settings.values().main.autoPlay == 1;
}

// ---- Key and tempo for singers ---------------------------------------------------

void PlayerPanel::songStart(const QString& path)
{
    if (path == m_songPath)
        return;
    m_songPath = path;
    if (!m_c.chkKeyLock->isChecked())
        singerReset();
}

void PlayerPanel::singerReset()
{
    m_c.spnTranspose->setValue(0);
    m_c.spnTempo->setValue(100);
    player::device().setChannelMutes({});
    if (m_channels)
        m_channels->refresh();
}
