#include "convert/guiConvertCommands.h"

#include "common/codePage.h"
#include "common/fsPath.h"
#include "convert/convertFile.h"
#include "settings/appSettings.h"
#include "widgets/guiMainParts.h"
#include "widgets/guiReplaceAsk.h"

#include <QAction>

namespace {

// What a separation adds to the pane: the track files it wrote, one path a
// line (Windows-1252 bytes, CR LF), after whatever the pane already says.
std::string tracksWrittenText(const std::string& pane, const QStringList& written)
{
    if (written.isEmpty())
        return {};
    std::string text = pane.empty() || pane.back() == '\n' ? std::string() : std::string("\r\n");
    text += toCp1252(QStringLiteral("%1 track files written:").arg(written.size())) + "\r\n";
    for (const QString& file : written)
        text += toCp1252(fsys::displayPath(file)) + "\r\n";
    return text;
}

} // namespace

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
    if (severalFiles && severalFiles(code))
        return;
    // The settings of this moment, kept for the whole run.
    const SettingsStore::Tools tools = m_p.settings.values().tools;

    m_p.busy.fileLabelBlink();
    {
        const BusyScope job(m_p.busy);
        // The file caption says what runs; the progress bar would cover it.
        m_p.busy.progressBarShow(false);
        m_p.info.infoClear();
        convert::PlugInOptions options;
        options.askReplace = replaceAsker(m_p.window);
        const convert::ConvertResult r = convert::convertFile(code, source, tools, m_p.busy.progress(), options);
        m_p.info.infoAppend(r.pane);
        if (convert::operationFromCode(code) == convert::Operation::Tracks)
            m_p.info.infoAppend(tracksWrittenText(r.pane, r.newFiles));
        if (r.refreshFileList)
            m_p.files.fileListRefresh();
        m_p.busy.progress().setCaption(source);
    }
    m_p.busy.fileLabelBlink();
}
