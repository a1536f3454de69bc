#include "smf/guiSelection.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "widgets/guiMainParts.h"
#include "smf/fileSummary.h"
#include "smf/guiInfoArea.h"
#include "smf/smfReader.h"

#include <QLabel>
#include <QLocale>

#include <optional>

SelectionSummary::SelectionSummary(const Labels& labels, const Parts& parts, QObject* parent)
    : QObject(parent), m_l(labels), m_p(parts), m_typeCaption(smf::kConvertTypeMenuCaption)
{
}

void SelectionSummary::labelShow(QLabel* label, const std::string& text)
{
    label->setText(QString::fromStdString(text));
    label->repaint();
}

void SelectionSummary::headerShow(const smf::FileSummary& s)
{
    labelShow(m_l.lblMidiFormat, s.midiFormat);
    labelShow(m_l.lblTracks, s.tracks);
    labelShow(m_l.lblTimeFormat, s.timeFormat);
    labelShow(m_l.lblResolution, s.resolution);
}

void SelectionSummary::File1_Click()
{
    // Nothing while an index build runs: it shows its own files.
    if (m_p.host.indexRunning())
        return;

    // The alert and the report belong to the file selected before.
    m_p.infoArea.alertReset();
    m_p.info.infoClear();
    m_p.player.buttonsEnable();

    // Whether a song plays is asked before anything else: a playing song
    // goes on playing while other files are browsed.
    const PlayerState playerState = m_p.player.playerState();

    m_p.host.captionSet();
    m_p.host.fileCountShow(true);

    const QString path = fsys::joinPath(m_p.files.fileListFolder(), m_p.host.fileListFileName());
    m_p.selection.select(path);

    const fsys::FileInfo file = fsys::fileInfo(path);
    std::optional<std::string> bytes;
    if (fsys::ReadResult r = smf::readMidiFileResult(path); r.ok())
        bytes = std::move(r.bytes);
    smf::FileSummary summary = smf::summarizeBytes(
        path, file.size, bytes, smf::ShownBefore{m_l.lblMidiTime->text().toStdString(), m_typeCaption});
    labelShow(m_l.lblFileSize, summary.fileSize);
    m_l.lblFileDate->setText(QLocale::system().toString(file.modified, QLocale::ShortFormat));
    m_l.lblFileDate->repaint();

    // A file too short to be read is not given to the player, and the play
    // time keeps its caption. While a song plays, the time is not shown.
    const bool measured = summary.midiTime != smf::kErrorTimeText;
    if (!summary.tooShort && playerState == PlayerState::Playing && measured)
        summary.midiTime = smf::kPlayingTimeText;
    if (!summary.tooShort)
        labelShow(m_l.lblMidiTime, summary.midiTime);

    m_p.info.infoAppend(summary.text);
    m_p.commands.convertCommandsShow(summary);
    m_typeCaption = summary.convertTypeCaption;
    headerShow(summary);

    if (!summary.tooShort && playerState != PlayerState::Playing)
        m_p.player.songSelected(path, summary.lengthMs);
    const QString noPlay = m_p.player.unavailableReason();
    if (noPlay.isEmpty() && playerState == PlayerState::AutoPlay) {
        if (summary.tooShort)
            m_p.player.playHeldSong();   // the player plays what it still holds
        else
            m_p.player.playFile();
    }

    if (m_p.infoArea.infoLocked())
        m_p.infoArea.infoScan(path);
    // Without a synthesizer nothing plays (Play is off); every other
    // command still works. The pane says why.
    if (!noPlay.isEmpty()) {
        const std::string before = m_p.info.infoBytes();
        const bool lineOpen = !before.empty() && before.back() != '\n';
        m_p.info.infoAppend(std::string(lineOpen ? "\r\n" : "") + "Play is off: " + toCp1252(noPlay) + "\r\n");
    }

    m_p.infoArea.moreInfoEnable();
    m_p.host.fileCountShow(false);
    m_p.commands.fileCommandsEnable(true);
}
