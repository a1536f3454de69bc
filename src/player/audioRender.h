// Songs saved as audio files: the song is played through the same
// synthesizer settings as the player uses, but into FluidSynth's file
// renderer (libsndfile) as fast as the machine allows instead of in real
// time. Each AudioRenderer owns one synthesizer with its SoundFont loaded,
// so a thread renders many songs after a single load; several threads each
// use their own.
#pragma once

#include "common/progress.h"
#include "player/synthEngine.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace player {

enum class AudioFormat { Wav, Flac, Ogg };

// "wav", "flac", "ogg" (any case); nothing for another name.
std::optional<AudioFormat> audioFormatNamed(const QString& name);
// The file name extension of a format, without the dot.
QString audioFormatExtension(AudioFormat format);

// The audio file's path for a song: its name with the format's extension,
// in `folder` (empty: beside the song).
QString audioFilePath(const QString& songPath, const QString& folder, AudioFormat format);

struct RenderOptions {
    AudioFormat format = AudioFormat::Wav;
    int semitones = 0;        // key, as the player's (drums stay)
    int tempoPercent = 100;   // 50..200, as the player's
    bool replace = false;     // an existing audio file may be replaced
};

struct RenderResult {
    bool ok = false;
    bool cancelled = false;
    bool exists = false;      // not written: the audio file exists and replace was not given
    QString message;          // why it failed, naming the file; empty on success
    int64_t frames = 0;       // audio frames written
};

class AudioRenderer {
public:
    // Loads `soundFont` (empty: the player's SoundFont, found as it finds
    // it). Null with the reason in `error` when that cannot be done.
    static std::unique_ptr<AudioRenderer> create(const QString& soundFont, std::string& error);
    ~AudioRenderer();
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    QString soundFont() const { return m_soundFont; }
    double sampleRate() const { return m_sampleRate; }

    // Renders `song` into `target`: into a temporary file beside it that
    // takes the target's name only when it is complete. Progress runs over
    // the song's length in milliseconds; a cancel leaves nothing behind.
    RenderResult render(const PlaySong& song, const QString& target, const RenderOptions& options,
                        Progress& progress);
    // Reads the MIDI file `songPath` and renders it.
    RenderResult renderFile(const QString& songPath, const QString& target, const RenderOptions& options,
                            Progress& progress);

private:
    AudioRenderer() = default;
    RenderResult renderInto(const PlaySong& song, const QString& temp, const RenderOptions& options,
                            Progress& progress);

    _fluid_hashtable_t* m_settings = nullptr;
    _fluid_synth_t* m_synth = nullptr;
    QString m_soundFont;
    double m_sampleRate = 44100;
};

} // namespace player
