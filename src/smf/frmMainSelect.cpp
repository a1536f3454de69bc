// The selection summary: what the main window shows when a file is
// selected in File1, and how the player is prepared for it.
#include "shell/frmMain.h"

#include "player/guiMidiSub.h"
#include "player/playerDevice.h"
#include "common/codePage.h"
#include "smf/fileSummary.h"
#include "smf/smfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <optional>

namespace {

void setCaption(QLabel* label, const std::string& text)
{
    label->setText(QString::fromStdString(text));
    label->repaint();
}

// The first bytes of a file, enough for its header chunk; nothing when the
// file cannot be opened.
std::optional<std::string> headerBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray b = f.read(64);
    return std::string(b.constData(), size_t(b.size()));
}

} // namespace

void FrmMain::connectSelectHandlers()
{
    // File1's clicked() is wired to File1_Click with the browser.
}

void FrmMain::File1_Click()
{
    // 1. Nothing while an index build runs.
    if (cmdIndexCancel->isVisible())
        return;

    // 2. Reset the copyright alert and the information pane.
    Timer2->stop();
    lblCopyright->hide();
    lblCopyright->clear();
    infoClear();
    for (QPushButton* b : {cmdPlay, cmdStop, cmdPause})
        b->setEnabled(true);
    for (QAction* a : {menConvertMidiToText, menConvertRepair, menConvertTrim})
        a->setEnabled(true);

    // 3. PlayState, from the device before anything is loaded. A song that
    // plays keeps playing, also one resumed with Pause (its last command is
    // then "Pause").
    player::SequencerDevice& dev = player::device();
    QString playState = dev.lastCommand().toUpper();
    if (dev.isPlaying())
        playState = QStringLiteral("PLAY");
    if (dev.position() == dev.length())
        playState = QStringLiteral("STOP");
    if (chkAutoPlay->isChecked())
        playState = QStringLiteral("AUTOPLAY");
    const bool playing = playState == QLatin1String("PLAY");

    // 4. Title and the loading note.
    captionSet();
    lblFileCount->setText(QStringLiteral("Loading file..."));
    lblFileCount->repaint();

    // 5. Full path.
    QString path = File1->path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += File1->fileName();
    lblFile->setText(path);
    StatusBar1->setText(path);

    // 6. Size and date.
    const QFileInfo info(path);
    const uint64_t size = uint64_t(info.size());
    setCaption(lblFileSize, smf::fileSizeText(size));
    lblFileDate->setText(QLocale::system().toString(info.lastModified(), QLocale::ShortFormat));
    lblFileDate->repaint();

    smf::HeaderSummary header;
    if (size < smf::kShortestMidiFile) {
        // 7. Too short to be read: the device is not touched, the play time
        // keeps its caption, the header labels are emptied, and nothing
        // can be converted.
        infoAppend(smf::kTooShortText);
        toolsDisable();
    } else {
        // 8. Load the file into the device, unless a song is playing.
        int64_t lengthMs = 0;
        if (!playing) {
            dev.close();
            dev.setFileName(path);
            dev.open();
            if (dev.error() != 0)
                midiSub::openTempCopy(*this);
            dev.setTimeFormatMilliseconds();
            dev.setStartPosition(0);
            lengthMs = dev.length();
        }
        // 9. Play time.
        std::string time = smf::playTimeText(lengthMs);
        if (playing)
            time = smf::kPlayingTimeText;
        if (dev.error() != 0)
            time = smf::kErrorTimeText;
        setCaption(lblMidiTime, time);

        // 10. Auto-play, then the player's labels.
        if (playState == QLatin1String("AUTOPLAY")) {
            midiSub::playFile(*this);
            playState = QStringLiteral("PLAY");
        }
        midiSub::playTimeShow(*this);

        // 11. Header.
        // A file that cannot be read says so, rather than showing a header
        // mismatch without bytes.
        const std::optional<std::string> bytes = headerBytes(path);
        header = smf::summarizeHeader(bytes.value_or(std::string()));
        if (!bytes) {
            header.text = smf::cannotOpenText(toCp1252(path));
            header.toolsDisable = true;
        }
        menConvertTracksToMidi->setEnabled(header.tracksToMidiEnabled);
        menConvertType->setText(QString::fromStdString(header.convertTypeCaption));
        menConvertType->setEnabled(header.convertTypeEnabled);
        if (!header.text.empty())
            infoAppend(header.text);
        if (header.toolsDisable)
            toolsDisable();
    }

    // 12. Header labels (empty for a file too short to read).
    setCaption(lblMidiFormat, header.midiFormat);
    setCaption(lblTracks, header.tracks);
    setCaption(lblTimeFormat, header.timeFormat);
    setCaption(lblResolution, header.resolution);

    // 13. Auto-play for a file too short to read: the device plays what it holds.
    if (playState != QLatin1String("PLAY") && chkAutoPlay->isChecked())
        dev.play();

    // 14. Information scan.
    if (chkMoreInfo->isChecked())
        infoScan(path);

    // 15. File commands.
    cmdMoreInfo->setEnabled(true);
    lblFileCount->setText(QString::number(File1->entryCount()) + QStringLiteral(" files in directory"));
    for (int i = 0; i < 4; ++i)
        cmdFile[size_t(i)]->setEnabled(true);
    for (QAction* a : {menFileCopy, menFileDelete, menFileMove, menFileRename})
        a->setEnabled(true);

    // 16. A device error leaves nothing to convert.
    if (dev.error() != 0) {
        toolsDisable();
        lblMidiTime->setText(QString::fromLatin1(smf::kErrorTimeText));
    }
}
