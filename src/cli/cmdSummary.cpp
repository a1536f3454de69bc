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

#include <QFileInfo>

namespace {

smf::InfoSettings infoSettingsFrom(const SettingsStore::Info& i)
{
    smf::InfoSettings s;
    s.header = i.header != 0;
    s.copyright = i.copyright != 0;
    s.smpte = i.smpte != 0;
    s.timeSig = i.timeSig != 0;
    s.tempo = i.tempo != 0;
    s.text = i.text != 0;
    s.tracks = i.tracks != 0;
    s.instruments = i.instruments != 0;
    s.lyrics = i.lyrics != 0;
    s.markers = i.markers != 0;
    s.cuePoints = i.cuePoints != 0;
    s.channelPrefix = i.channelPrefix != 0;
    s.copyrightAlert = i.copyrightAlert != 0;
    return s;
}

} // namespace

int cmdSummary(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli summary FILE"));
        return 2;
    }
    const QString path = args.first();
    const QFileInfo info(path);
    if (!info.exists()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: no such file").arg(path));
        return 1;
    }
    if (info.isDir()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: is a directory").arg(path));
        return 1;
    }
    smf::FileSummary s = smf::summarizeFile(path);
    if (!s.readable) {
        writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(path, QString::fromStdString(s.text)));
        return 1;
    }

    const SettingsStore settings = loadSettingsReadOnly();
    if (settings.main.infoLock != 0) {
        // The scan empties the pane first, as in the window.
        const smf::InfoResult scan = smf::infoScan(path, infoSettingsFrom(settings.info), silentProgress());
        s.text = scan.report;
        if (scan.error)
            s.toolsEnabled = false;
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
