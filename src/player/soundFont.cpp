/*
 * Lists where a General MIDI SoundFont may be: the environment override, the user's choice, then
 * fixed system paths. It picks the first that is an existing file, and scans folders for .sf2 and
 * .sf3 files to offer a choice.
 */
#include "player/soundFont.h"

#include "player/soundChoice.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace player {

QStringList soundFontCandidates()
{
    const QString chosen = qEnvironmentVariable("CORVATUNE_SOUNDFONT");
    // The override replaces every other candidate, even one the user picked, and is not checked
    // for existence here.
    if (!chosen.isEmpty())
        return {chosen};
    QStringList files;
    const QString picked = soundChoiceInUse().soundFont;
    if (!picked.isEmpty())
        files << picked;
    // A picked file that is missing falls through to the system paths in findSoundFont.
    return files + QStringList{
        QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
        QStringLiteral("/usr/share/sounds/sf3/default-GM.sf3"),
        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
        QStringLiteral("/usr/share/sounds/sf3/FluidR3_GM.sf3"),
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
    };
}

QString findSoundFont()
{
    for (const QString& path : soundFontCandidates()) {
        const QFileInfo info(path);   // follows links: a dangling link does not count
        if (info.exists() && info.isFile())
            return path;
    }
    return {};
}

std::string noSoundFontText()
{
    // Lists the same candidates findSoundFont tried, so the message names exactly the paths
    // checked.
    return "No General MIDI SoundFont was found (looked for "
        + soundFontCandidates().join(QStringLiteral(", ")).toStdString()
        + "). Install the package fluid-soundfont-gm, or name a SoundFont file in "
          "the environment variable CORVATUNE_SOUNDFONT.";
}

QStringList soundFontFolders()
{
    return {
        QStringLiteral("/usr/share/sounds/sf2"),
        QStringLiteral("/usr/share/sounds/sf3"),
        QStringLiteral("/usr/share/soundfonts"),
        QDir::homePath() + QStringLiteral("/.local/share/soundfonts"),
        QDir::homePath() + QStringLiteral("/.sounds/sf2"),
    };
}

QStringList findSoundFontFiles(const QStringList& folders)
{
    QStringList found;
    for (const QString& folder : folders) {
        QStringList here;
        QDirIterator it(folder, {QStringLiteral("*.sf2"), QStringLiteral("*.sf3")},
                        QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext())
            here << it.next();
        // Sorted within each folder only, so files of an earlier folder stay ahead of later ones.
        here.sort();
        found << here;
    }
    return found;
}

} // namespace player
