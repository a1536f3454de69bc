#include "player/soundFont.h"

#include <QFileInfo>

namespace player {

QStringList soundFontCandidates()
{
    const QString chosen = qEnvironmentVariable("CORVATUNE_SOUNDFONT");
    if (!chosen.isEmpty())
        return {chosen};
    return {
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
    return "No General MIDI SoundFont was found (looked for "
        + soundFontCandidates().join(QStringLiteral(", ")).toStdString()
        + "). Install the package fluid-soundfont-gm, or name a SoundFont file in "
          "the environment variable CORVATUNE_SOUNDFONT.";
}

} // namespace player
