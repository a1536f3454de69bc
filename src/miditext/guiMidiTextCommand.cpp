#include "miditext/guiMidiTextCommand.h"

#include "miditext/midiToText.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiMainParts.h"
#include "viewer/frmTxtView.h"

#include <QAction>

MidiTextCommand::MidiTextCommand(const Controls& controls, const Parts& parts, QObject* parent)
    : QObject(parent), m_c(controls), m_p(parts)
{
    connect(m_c.menConvertMidiToText, &QAction::triggered, this, &MidiTextCommand::menConvertMidiToText_Click);
}

void MidiTextCommand::setViewer(FrmTxtView* viewer)
{
    m_viewer = viewer;
}

void MidiTextCommand::menConvertMidiToText_Click()
{
    // An index build lets the event queue run; a pop-up menu could reach
    // this action meanwhile.
    if (m_p.busy.isBusy())
        return;
    // After a directory change the last selection is gone from the list.
    const QString path = m_p.files.fileListIndex() >= 0 ? m_p.selection.selectedPath() : QString();
    if (!path.isEmpty() && severalFiles && severalFiles())
        return;
    const QString caption = m_c.lblFile->text();

    miditext::MidiTextResult result;
    {
        const BusyScope job(m_p.busy);
        result = miditext::midiToText(path, m_p.busy.progress());
        m_c.lblFile->setText(caption);
    }

    // "This is NO midifile !" for a file that is none (its listing is
    // shown all the same), or why nothing was written. A message names the
    // file in UTF-8, as the pane's other reports carry paths, so that a
    // name in any alphabet shows as it is.
    if (!result.message.isEmpty()) {
        m_p.info.infoClear();
        m_p.info.infoAppend(result.message.toUtf8().toStdString());
    }
    if (result.written && m_viewer)
        m_viewer->viewMidiTextFile(result.listingPath);
}
