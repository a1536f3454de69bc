// corvatune-cli summary FILE: the labels that selecting FILE fills, one
// "name: text" per line with the text exactly as the label shows it, then
// whether the conversion commands are on, then the information pane.
// No song plays and auto-play is off; the play time comes from the same
// timing code as the player's, without opening an audio device. With the
// information lock on (InfoLock in Corvatune.ini) the pane also holds the
// information report, as in the window.
//
// Exit 3 when the file is damaged: too short to be read, a header error in
// the pane, or a play time that cannot be measured because of broken bytes
// (a sound format 2 file, which the player does not play, is not damaged).
#include "cli/commands.h"

#include "settings/iniFile.h"
#include "smf/fileSummary.h"
#include "smf/infoScan.h"
#include "smf/playLength.h"

#include <new>

namespace {

// Before any information scan, the pane holds only the texts of a damaged
// header or of a file too short to read.
bool damaged(const smf::FileSummary& s, const QString& path)
{
    if (!s.text.empty())
        return true;
    return s.midiTime == smf::kErrorTimeText && smf::playLengthOfFile(path).damaged;
}

} // namespace

int cmdSummary(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli summary FILE"));
        return kExitUsage;
    }
    const QString path = args.first();
    if (!inputFileExists(path))
        return kExitFailed;
    try {
        smf::FileSummary s = smf::summarizeFile(path);
        if (!s.readable) {
            writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(shownPath(path), QString::fromStdString(s.text)));
            return kExitFailed;
        }
        const bool headerDamage = damaged(s, path);

        const SettingsStore settings = loadSettingsReadOnly();
        bool scanError = false;
        if (settings.main.infoLock != 0) {
            // The scan empties the pane first, as in the window.
            const smf::InfoResult scan = smf::infoScan(path, settings.info.filters(), silentProgress());
            s.text = scan.report;
            scanError = scan.error;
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
        writeStdoutNow(out);
        return headerDamage || scanError ? kExitDamaged : kExitOk;
    } catch (const std::bad_alloc&) {
        writeStderr(QStringLiteral("corvatune-cli: %1: out of memory while reading the file").arg(shownPath(path)));
        return kExitFailed;
    }
}
