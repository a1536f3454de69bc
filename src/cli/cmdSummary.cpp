// corvatune-cli summary FILE: the labels that selecting FILE fills, one
// "name: text" per line with the text exactly as the label shows it, then
// whether the conversion commands are on, then the information pane.
// No song plays and auto-play is off; the play time comes from the same
// timing code as the player's, without opening an audio device. With the
// information lock on (InfoLock in Corvatune.ini) the pane also holds the
// information report, as in the window.
#include "cli/commands.h"

#include "shell/iniFile.h"
#include "smf/fileSummary.h"
#include "smf/infoScan.h"


int cmdSummary(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli summary FILE"));
        return 2;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return 1;
    smf::FileSummary s = smf::summarizeFile(path);
    if (!s.readable) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(path, QString::fromStdString(s.text)));
        return 1;
    }

    const SettingsStore settings = loadSettingsReadOnly();
    if (settings.main.infoLock != 0) {
        // The scan empties the pane first, as in the window.
        const smf::InfoResult scan = smf::infoScan(path, settings.info.filters(), silentProgress());
        s.text = scan.report;
        if (scan.error)
            s.toolsDisable();
    }

    std::string out;
    auto line = [&out](const char* name, const std::string& text) { out += std::string(name) + ": " + text + '\n'; };
    line("lblFileSize", s.fileSize);
    line("lblMidiTime", s.midiTime);
    line("lblMidiFormat", s.midiFormat);
    line("lblTracks", s.tracks);
    line("lblTimeFormat", s.timeFormat);
    line("lblResolution", s.resolution);
    line("menConvertType", s.convertTypeCaption);
    out += s.toolsEnabled ? "tools: enabled\n" : "tools: disabled\n";
    out += "Text1:\n";
    out += s.text;
    if (!s.text.empty() && s.text.back() != '\n')
        out += '\n';
    writeStdout(out);
    return 0;
}
