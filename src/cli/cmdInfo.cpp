// corvatune-cli info FILE: the information report of FILE exactly as the
// information pane shows it (Windows-1252 bytes, CR LF), with the info
// settings of the program folder's Corvatune.ini. A copyright alert adds
// one line on standard error.
#include "cli/commands.h"

#include "shell/codePage.h"
#include "shell/iniFile.h"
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

int cmdInfo(const QStringList& args)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        writeStderr(QStringLiteral("Usage: corvatune-cli info FILE"));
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

    const smf::InfoSettings settings = infoSettingsFrom(loadSettingsReadOnly().info);
    const smf::InfoResult result = smf::infoScan(path, settings, silentProgress());
    if (!result.opened) {
        writeStderr(QStringLiteral("corvatune-cli: %1: cannot be opened").arg(path));
        return 1;
    }
    writeStdout(result.report);
    if (result.alert)
        writeStderr(QStringLiteral("Copyright alert:") + fromCp1252(result.alertCaption()));
    return 0;
}
