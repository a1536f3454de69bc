// Helpers shared by the subcommands of the batch tool.
#include "cli/commands.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

QString shownPath(const QString& path)
{
    return fsys::displayPath(path);
}

bool inputFileExists(const QString& path)
{
    const fsys::FileInfo info = fsys::fileInfo(path);
    QString why;
    if (!info.exists)
        why = QStringLiteral("no such file");
    else if (info.isDir)
        why = QStringLiteral("is a directory");
    else if (!info.isFile)
        why = QStringLiteral("not a regular file");
    if (why.isEmpty())
        return true;
    writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(shownPath(path), why));
    return false;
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
