// The player on the main window: buttons, the position timer Timer1 and
// the time labels, on top of the program's sequencer device.
#include "player/guiMidiSub.h"

#include "player/playTime.h"
#include "player/playerDevice.h"
#include "common/codePage.h"
#include "shell/frmMain.h"
#include "common/programFolder.h"

#include <QEvent>
#include <QFile>
#include <QMouseEvent>
#include <functional>

namespace {

// Turns a left click on a label into a call.
class LabelClick : public QObject {
public:
    // The parent owns the filter, and the same object can be installed on several labels.
    LabelClick(QObject* parent, std::function<void()> onClick)
        : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Only the release of the left button counts, on any object the filter is installed on.
        if (e->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_onClick();
        // The event is passed on rather than consumed, so the label still handles it as usual.
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_onClick;
};

// The copy lives in the program folder and is reused by each playFile that needs it.
QString tempCopyPath()
{
    return programFile(QStringLiteral("temp.mid"));
}

} // namespace

namespace midiSub {

// The file named in lblFile is opened. If that fails, openTempCopy copies it to temp.mid and opens
// the copy; if the copy fails too, the second call finds the device already on temp.mid and
// reports the device's error instead.
void playFile(FrmMain& w)
{
    player::SequencerDevice& dev = player::device();
    dev.close();
    dev.setFileName(w.lblFile->text());
    dev.open();
    if (dev.error() != 0) {
        openTempCopy(w);
        if (dev.error() != 0)
            openTempCopy(w);   // reports the error
    }
    // Positions are counted in milliseconds from 0, and Timer1 updates the time labels while the
    // song plays.
    dev.setTimeFormatMilliseconds();
    dev.setStartPosition(0);
    dev.play();
    w.Timer1->start();
}

void stopPlay(FrmMain& w)
{
    player::SequencerDevice& dev = player::device();
    dev.stop();
    dev.close();
    // Once Timer1 stops, the labels keep the last times shown.
    w.Timer1->stop();
}

void openTempCopy(FrmMain& w)
{
    player::SequencerDevice& dev = player::device();
    const QString temp = tempCopyPath();
    if (dev.fileName() != temp) {
        // An old copy is removed first, so that a failed copy can never
        // leave the previous song's copy to be played instead.
        QFile::remove(temp);
        QFile::copy(dev.fileName(), temp);
        dev.close();
        dev.setFileName(temp);
        dev.open();
        return;
    }
    // This is reached only when the device already holds the copy, meaning the copy failed to open
    // as well.
    w.infoAppend(player::withoutFirstWord(toCp1252(dev.errorMessage())) + "\r\n");
}

void playTimeShow(FrmMain& w)
{
    player::SequencerDevice& dev = player::device();
    // With no file on the device, the labels keep their texts.
    if (dev.fileName().isEmpty())
        return;
    const player::PlayTimeTexts t = player::playTimeTexts(
        dev.length(), dev.position(), w.lblDisplayMode->text().toStdString(), dev.error() != 0);
    // A count text is not always given; without one, lblCount keeps its text.
    if (t.count)
        w.lblCount->setText(QString::fromStdString(*t.count));
    w.lblPlayDuration->setText(QString::fromStdString(t.duration));
    w.lblPlayRemain->setText(QString::fromStdString(t.remain));
}

void displayModeToggle(FrmMain& w)
{
    // The mode is kept as the label's own text, which playTimeShow reads on its next tick.
    w.lblDisplayMode->setText(
        QString::fromStdString(player::toggledDisplayMode(w.lblDisplayMode->text().toStdString())));
}

void gmReset(FrmMain& /*w*/)
{
    player::SequencerDevice& dev = player::device();
    dev.close();
    dev.setFileName(programFile(QStringLiteral("res-gm.mid")));
    dev.open();
    dev.setTimeFormatMilliseconds();
    dev.setStartPosition(0);
    // Timer1 is not started here, so the time labels do not follow the reset file.
    dev.play();
}

} // namespace midiSub

void FrmMain::connectPlayerHandlers()
{
    connect(cmdPlay, &QPushButton::clicked, this, [this] { midiSub::playFile(*this); });
    connect(cmdStop, &QPushButton::clicked, this, [this] { midiSub::stopPlay(*this); });
    connect(cmdPause, &QPushButton::clicked, this, [] { player::device().pause(); });
    connect(cmdGMreset, &QPushButton::clicked, this, [this] { midiSub::gmReset(*this); });
    connect(Timer1, &QTimer::timeout, this, [this] { midiSub::playTimeShow(*this); });
    // A left click on any of the four labels switches the display mode.
    auto* toggle = new LabelClick(this, [this] { midiSub::displayModeToggle(*this); });
    for (QLabel* l : {lblCount, lblDisplayMode, lblPlayDuration, lblPlayRemain})
        l->installEventFilter(toggle);
}
