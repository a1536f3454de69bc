// Helpers shared by the subcommands of the batch tool.
#include "cli/commands.h"

#include <QFileInfo>

bool inputFileExists(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: no such file").arg(path));
        return false;
    }
    if (info.isDir()) {
        writeStderr(QStringLiteral("corvatune-cli: %1: is a directory").arg(path));
        return false;
    }
    return true;
}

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
