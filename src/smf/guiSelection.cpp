#include "smf/guiSelection.h"

#include "common/fileSystem.h"
#include "player/guiPlayerPanel.h"
#include "widgets/guiMainParts.h"
#include "smf/fileSummary.h"
#include "smf/guiInfoArea.h"

#include <QLabel>
#include <QLocale>

#include <optional>

namespace {

// The header chunk and more: what the summary reads of a file.
constexpr size_t kHeadBytes = 64;

} // namespace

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

    // Whether a song plays is asked before anything is loaded: a playing
    // song goes on playing while other files are browsed.
    QString playState = m_p.player.playState();
    const bool playing = playState == QLatin1String("PLAY");

    m_p.host.captionSet();
    m_p.host.fileCountShow(true);

    const QString path = fsys::joinPath(m_p.files.fileListFolder(), m_p.host.fileListFileName());
    m_p.selection.select(path);

    const fsys::FileInfo file = fsys::fileInfo(path);
    std::optional<std::string> head;
    if (fsys::ReadResult r = fsys::readFileHead(path, kHeadBytes); r.ok())
        head = std::move(r.bytes);
    smf::FileSummary summary = smf::summarizeHead(
        path, file.size, head, smf::ShownBefore{m_l.lblMidiTime->text().toStdString(), m_typeCaption});
    labelShow(m_l.lblFileSize, summary.fileSize);
    m_l.lblFileDate->setText(QLocale::system().toString(file.modified, QLocale::ShortFormat));
    m_l.lblFileDate->repaint();

    // A file too short to be read is not given to the player, and the play
    // time keeps its caption.
    if (!summary.tooShort) {
        smf::applyPlayTime(summary, m_p.player.selectionLoad(path, playing));
        labelShow(m_l.lblMidiTime, summary.midiTime);
        if (playState == QLatin1String("AUTOPLAY")) {
            m_p.player.playFile();
            playState = QStringLiteral("PLAY");
        }
        m_p.player.playTimeShow();
    }

    m_p.info.infoAppend(summary.text);
    m_p.commands.convertCommandsShow(summary);
    m_typeCaption = summary.convertTypeCaption;
    headerShow(summary);

    // Auto-play for a file too short to read: the device plays what it holds.
    if (playState != QLatin1String("PLAY") && m_p.player.autoPlay())
        m_p.player.devicePlay();

    if (m_p.infoArea.infoLocked())
        m_p.infoArea.infoScan(path);

    m_p.infoArea.moreInfoEnable();
    m_p.host.fileCountShow(false);
    m_p.commands.fileCommandsEnable(true);

    // The player failed for this file: nothing to convert either.
    if (m_p.player.deviceError()) {
        smf::playerFailed(summary);
        m_p.commands.toolsDisable();
        labelShow(m_l.lblMidiTime, summary.midiTime);
    }
}
