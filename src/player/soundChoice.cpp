/*
 * Moves the sound choice between the options file's [Sound] section and a SoundChoice,
 * percent-encoding the SoundFont path on the way out. It keeps the choice in force in a
 * mutex-guarded global, so a loader thread can read it while the user interface sets it.
 */
#include "player/soundChoice.h"

#include <QFile>
#include <mutex>

namespace player {

namespace {

const QString kSection = QStringLiteral("Sound");
const QString kSoundFontKey = QStringLiteral("SoundFont");
const QString kAudioDriverKey = QStringLiteral("AudioDriver");
const QString kMidiPortKey = QStringLiteral("MidiPort");
const QString kMidiPortNameKey = QStringLiteral("MidiPortName");

// Bytes kept as they are in the file: printable ASCII but the escape.
const QByteArray kPlainPathBytes = QByteArrayLiteral("/._-~+,()[]!&'@#$^=");

QString encodedPath(const QString& path)
{
    // Local file-system bytes, then %XX for any byte outside letters, digits, -._~ and
    // kPlainPathBytes: a space becomes %20, so the result is plain ASCII.
    return QString::fromLatin1(QFile::encodeName(path).toPercentEncoding(kPlainPathBytes));
}

QString decodedPath(const QString& text)
{
    return QFile::decodeName(QByteArray::fromPercentEncoding(text.toLatin1()));
}

std::mutex g_mutex;
SoundChoice g_inUse;

} // namespace

SoundChoice soundChoiceFrom(const OptionsFile& options)
{
    SoundChoice c;
    // A missing key reads as empty, which decodes to an empty path.
    c.soundFont = decodedPath(options.value(kSection, kSoundFontKey).value_or(QString()));
    c.audioDriver = options.value(kSection, kAudioDriverKey).value_or(QString());
    c.midiPort = options.value(kSection, kMidiPortKey).value_or(QString());
    c.midiPortName = options.value(kSection, kMidiPortNameKey).value_or(QString());
    return c;
}

void setSoundChoice(OptionsFile& options, const SoundChoice& choice)
{
    options.setValue(kSection, kSoundFontKey, encodedPath(choice.soundFont));
    options.setValue(kSection, kAudioDriverKey, choice.audioDriver);
    options.setValue(kSection, kMidiPortKey, choice.midiPort);
    options.setValue(kSection, kMidiPortNameKey, choice.midiPortName);
}

SoundChoice loadSoundChoice()
{
    OptionsFile options;
    options.load(OptionsFile::defaultPath());   // unreadable: the defaults
    return soundChoiceFrom(options);
}

QString saveSoundChoice(const SoundChoice& choice)
{
    return OptionsFile::change([&](OptionsFile& options) { setSoundChoice(options, choice); });
}

void useSoundChoice(const SoundChoice& choice)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Copied under the lock that soundChoiceInUse also takes, so a reader never sees a
    // half-written choice.
    g_inUse = choice;
}

SoundChoice soundChoiceInUse()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_inUse;
}

QString audioDriverInUse()
{
    const QString forced = qEnvironmentVariable("CORVATUNE_AUDIO_DRIVER");
    // A non-empty environment variable wins; an empty one counts as unset.
    return forced.isEmpty() ? soundChoiceInUse().audioDriver : forced;
}

} // namespace player
