#include "convert/guiConvertCommands.h"

#include "convert/convertFile.h"
#include "settings/appSettings.h"
#include "widgets/guiMainParts.h"

#include <QAction>

ConvertCommands::ConvertCommands(const Menu& menu, const Parts& parts, QObject* parent)
    : QObject(parent), m_p(parts)
{
    const struct {
        QAction* item;
        const char* code;
    } commands[] = {
        {menu.menConvertRepair, "Repair"},
        {menu.menConvertType, "Type"},
        {menu.menConvertTrim, "Trim"},
        {menu.menConvertTracksToMidi, "Tracks"},
    };
    for (const auto& c : commands) {
        const QString code = QString::fromLatin1(c.code);
        connect(c.item, &QAction::triggered, this, [this, code] { convertFile(code); });
    }
}

void ConvertCommands::convertFile(const QString& code)
{
    // The wait for a conversion tool lets the window repaint: a second
    // command could arrive meanwhile.
    const QString source = m_p.selection.selectedPath();
    if (source.isEmpty() || m_p.busy.isBusy())
        return;
    // The settings of this moment, kept for the whole run.
    const SettingsStore::Tools tools = m_p.settings.values().tools;

    m_p.busy.fileLabelBlink();
    {
        const BusyScope job(m_p.busy);
        // The file caption says what runs; the progress bar would cover it.
        m_p.busy.progressBarShow(false);
        m_p.info.infoClear();
        const convert::ConvertResult r = convert::convertFile(code, source, tools, m_p.busy.progress());
        m_p.info.infoAppend(r.pane);
        if (r.refreshFileList)
            m_p.files.fileListRefresh();
        m_p.busy.progress().setCaption(source);
    }
    m_p.busy.fileLabelBlink();
}
