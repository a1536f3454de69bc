/*
 * Maps the three audio formats to names and FluidSynth file settings, builds a song's audio file
 * path, and renders songs into audio files through FluidSynth's file renderer. create() sets up
 * one synthesizer with its SoundFont loaded. renderFile() reads and parses a MIDI file and hands
 * it to render(), which writes into a temporary file beside the target through renderInto() and
 * only then moves it into place. renderInto() advances a song clock one block of frames at a time,
 * feeds the due events to the synthesizer, reports progress and checks for a cancel, and stops
 * once the song has ended and its voices and the reverb tail have died away. The file name, type
 * and format settings are written anew on every renderInto() call, before its renderer is created.
 */
#include "player/audioRender.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "player/keyTransposer.h"
#include "player/soundFont.h"
#include "player/synthEvents.h"
#include "player/tempoRange.h"
#include "smf/smfReader.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace player {

namespace {

// After the last event the notes still sounding are rendered until they
// have died away, then this much more for the reverb's tail; a note that
// never ends (no note-off) is cut at the longest tail.
constexpr double kReverbTailSeconds = 1.0;
// At 44100 Hz this is 220500 frames after the song's end; rendering stops there even while voices
// still sound.
constexpr double kLongestTailSeconds = 5.0;

// How often the progress is reported and a cancel looked for, in frames
// (a quarter second of audio: far more often than the eye needs, and the
// check costs nothing beside the rendering).
constexpr int64_t kProgressFrames = 11025;

struct FormatInfo {
    AudioFormat format;
    const char* name;        // our name and the file extension
    const char* fluidType;   // FluidSynth's audio.file.type
    const char* fluidFormat; // FluidSynth's audio.file.format (sample encoding)
};

// Ogg files are Vorbis-encoded: given the Ogg container, FluidSynth
// chooses that encoding itself whatever sample format it is told.
constexpr FormatInfo kFormats[] = {
    {AudioFormat::Wav, "wav", "wav", "s16"},
    {AudioFormat::Flac, "flac", "flac", "s16"},
    {AudioFormat::Ogg, "ogg", "oga", "s16"},
};

// A format missing from the table falls back to the first entry (WAV), so callers get a usable
// entry whatever they pass.
const FormatInfo& infoOf(AudioFormat format)
{
    for (const FormatInfo& f : kFormats)
        if (f.format == format)
            return f;
    return kFormats[0];
}

} // namespace

// Only `name` is compared, case-insensitively: "FLAC" gives Flac, but FluidSynth's type "oga" is
// not accepted.
std::optional<AudioFormat> audioFormatNamed(const QString& name)
{
    for (const FormatInfo& f : kFormats)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return f.format;
    return std::nullopt;
}

QString audioFormatExtension(AudioFormat format)
{
    return QLatin1String(infoOf(format).name);
}

// Example: "/music/song.mid" with an empty folder and Flac gives "/music/song.flac". Because the
// dot must come after the first character, a name such as ".hidden" keeps its dot and becomes
// ".hidden.wav".
QString audioFilePath(const QString& songPath, const QString& folder, AudioFormat format)
{
    QString name = fsys::fileNameOf(songPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    name += QLatin1Char('.') + audioFormatExtension(format);
    return fsys::joinPath(folder.isEmpty() ? fsys::folderOf(songPath) : folder, name);
}

std::unique_ptr<AudioRenderer> AudioRenderer::create(const QString& soundFont, std::string& error)
{
    quietFluidLog();
    std::unique_ptr<AudioRenderer> r(new AudioRenderer);
    // An empty argument means the SoundFont the player would find; if none is found, the message
    // lists every place that was tried.
    r->m_soundFont = soundFont.isEmpty() ? findSoundFont() : soundFont;
    if (r->m_soundFont.isEmpty()) {
        error = "No General MIDI SoundFont was found (looked for "
            + soundFontCandidates().join(QStringLiteral(", ")).toStdString()
            + "). Install the package fluid-soundfont-gm, or name a SoundFont file.";
        return nullptr;
    }
    r->m_settings = new_fluid_settings();
    if (r->m_settings) {
        applySynthSettings(r->m_settings);
        // The file renderer drives the synthesizer itself: no threads of
        // its own are wanted.
        fluid_settings_setint(r->m_settings, "synth.cpu-cores", 1);
        // The synthesizer is created only when the settings exist; otherwise m_synth stays null
        // and the check below reports it.
        r->m_synth = new_fluid_synth(r->m_settings);
    }
    // On this and every later early return the unique_ptr's destructor frees whatever was created
    // so far.
    if (!r->m_synth) {
        error = "The synthesizer could not be started. " + takeFluidLog();
        return nullptr;
    }
    // The sample rate is read back after applySynthSettings, so the frame arithmetic in
    // renderInto() uses the configured rate.
    fluid_settings_getnum(r->m_settings, "synth.sample-rate", &r->m_sampleRate);
    const std::string fontPath = fsys::toNativePath(r->m_soundFont);
    // This check comes before loading so that a file that is not a SoundFont gets its own message.
    if (!fluid_is_soundfont(fontPath.c_str())) {
        error = "The SoundFont " + fsys::displayPath(r->m_soundFont).toStdString()
            + " could not be loaded: it is not a SoundFont file.";
        return nullptr;
    }
    if (fluid_synth_sfload(r->m_synth, fontPath.c_str(), 1) == FLUID_FAILED) {
        error = "The SoundFont " + fsys::displayPath(r->m_soundFont).toStdString() + " could not be loaded.";
        const std::string why = takeFluidLog();
        if (!why.empty())
            error += " " + why;
        return nullptr;
    }
    return r;
}

// The synthesizer is deleted before the settings it was created from.
AudioRenderer::~AudioRenderer()
{
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

RenderResult AudioRenderer::renderFile(const QString& songPath, const QString& target, const RenderOptions& options,
                                       Progress& progress)
{
    RenderResult result;
    std::string bytes;
    std::string why;
    if (!smf::readWholeFile(songPath, bytes, why)) {
        result.message = fsys::displayPath(songPath) + QStringLiteral(": ") + QString::fromStdString(why);
        return result;
    }
    const std::shared_ptr<const PlaySong> song = makePlaySong(std::move(bytes), why);
    if (!song) {
        result.message = QStringLiteral("%1 cannot be played: %2")
                             .arg(fsys::displayPath(songPath), QString::fromStdString(why));
        return result;
    }
    return render(*song, target, options, progress);
}

RenderResult AudioRenderer::render(const PlaySong& song, const QString& target, const RenderOptions& options,
                                   Progress& progress)
{
    RenderResult result;
    // Shared by the early existence check and by the EEXIST case when the target appears while the
    // song is rendering.
    const auto refuseExisting = [&] {
        result.exists = true;
        result.message = QStringLiteral("%1 exists; it is not replaced.").arg(fsys::displayPath(target));
        return result;
    };
    // This early check only spares a whole render that would be refused; placeTempFile() decides
    // again when the file is placed.
    if (!options.replace && fsys::fileInfo(target).exists)
        return refuseExisting();

    QString temp;
    // An empty message means the temporary file was made and its path is in `temp`.
    result.message = fsys::makeTempFileBeside(target, temp);
    if (!result.message.isEmpty())
        return result;
    result = renderInto(song, temp, options, progress);
    // A failed or cancelled render removes the temporary file. A cancel keeps an empty message; a
    // failure without a reason gets a generic one naming the target.
    if (!result.ok) {
        fsys::removeFile(temp);
        if (!result.cancelled && result.message.isEmpty())
            result.message = QStringLiteral("Cannot write %1.").arg(fsys::displayPath(target));
        return result;
    }
    int err = 0;
    // A non-empty return is the error message, and `err` tells an existing target apart from other
    // failures.
    const QString placed = fsys::placeTempFile(temp, target, options.replace, &err);
    if (!placed.isEmpty()) {
        result.ok = false;
        if (err == EEXIST)
            return refuseExisting();
        result.message = placed;
    }
    return result;
}

RenderResult AudioRenderer::renderInto(const PlaySong& song, const QString& temp, const RenderOptions& options,
                                       Progress& progress)
{
    RenderResult result;
    const FormatInfo& format = infoOf(options.format);
    const std::string tempNative = fsys::toNativePath(temp);
    // These settings must be set before new_fluid_file_renderer() below, which is where they take
    // effect.
    fluid_settings_setstr(m_settings, "audio.file.name", tempNative.c_str());
    fluid_settings_setstr(m_settings, "audio.file.type", format.fluidType);
    fluid_settings_setstr(m_settings, "audio.file.format", format.fluidFormat);

    // Every song starts from a clean synthesizer, as the player's does.
    fluid_synth_system_reset(m_synth);
    KeyTransposer keys;
    keys.setSemitones(options.semitones);
    // The percentage is clamped to the tempo range before it becomes a factor: for example 300
    // becomes the fastest allowed percentage, divided by 100.
    const double tempo = std::clamp(options.tempoPercent, kSlowestTempoPercent, kFastestTempoPercent) / 100.0;

    fluid_file_renderer_t* renderer = new_fluid_file_renderer(m_synth);
    if (!renderer) {
        const std::string why = takeFluidLog();
        result.message = QStringLiteral("The audio file %1 could not be opened. %2")
                             .arg(fsys::displayPath(temp), QString::fromStdString(why));
        return result;
    }
    // Each process_block call renders one period of frames, so `frames` advances by it; 64 is used
    // if the setting cannot be read.
    int period = 64;
    fluid_settings_getint(m_settings, "audio.period-size", &period);

    const auto& events = song.events;
    // At 44100 Hz and tempo 1.0 a frame covers about 22.7 µs of song time; at 2.0 it covers about
    // 45.4 µs, so the song passes twice as fast in the audio.
    const double usPerFrame = 1e6 / m_sampleRate * tempo;
    const int64_t maxTail = int64_t(kLongestTailSeconds * m_sampleRate);
    const int64_t reverbTail = int64_t(kReverbTailSeconds * m_sampleRate);
    progress.setRange(song.lengthMs);
    size_t next = 0;
    int64_t frames = 0;
    int64_t nextReport = 0;
    int64_t endFrame = -1;     // where the song ended
    int64_t quietFrame = -1;   // where the last voice died away after the end
    for (;;) {
        // Events due up to the start of the next block are sent before it is rendered, so event
        // times are rounded to whole periods (64 frames is about 1.45 ms at 44100 Hz).
        const int64_t songUs = int64_t(double(frames) * usPerFrame);
        while (next < events.size() && events[next].us <= songUs)
            sendToSynth(m_synth, keys, events[next++]);
        // The end is marked once, when every event has been sent and the clock has passed the
        // song's length.
        if (endFrame < 0 && next >= events.size() && songUs >= song.lengthUs)
            endFrame = frames;
        if (endFrame >= 0) {
            if (quietFrame < 0 && fluid_synth_get_active_voice_count(m_synth) == 0)
                quietFrame = frames;
            // Example at 44100 Hz: end at frame 1,000,000 and silence at 1,044,100 stop the render
            // near frame 1,088,200; a note never released stops it near 1,220,500.
            if ((quietFrame >= 0 && frames >= quietFrame + reverbTail) || frames >= endFrame + maxTail)
                break;
        }
        // nextReport starts at 0, so progress is reported, and a cancel checked for, before the
        // first block.
        if (frames >= nextReport) {
            // During the tail the clock runs past the song's length, so the value is held at the
            // length.
            progress.setValue(std::min(songUs / 1000, song.lengthMs));
            progress.yield();
            if (progress.cancelled()) {
                delete_fluid_file_renderer(renderer);
                result.cancelled = true;
                return result;
            }
            nextReport = frames + kProgressFrames;
        }
        if (fluid_file_renderer_process_block(renderer) != FLUID_OK) {
            delete_fluid_file_renderer(renderer);
            result.message = QStringLiteral("Cannot write %1: %2")
                                 .arg(fsys::displayPath(temp), QString::fromStdString(takeFluidLog()));
            return result;
        }
        frames += period;
    }
    // Closing the renderer closes the file: libsndfile writes its header
    // and the encoder's last pages then.
    delete_fluid_file_renderer(renderer);
    progress.setValue(song.lengthMs);
    result.ok = true;
    // The frame count includes the tail rendered after the song's end.
    result.frames = frames;
    return result;
}

} // namespace player
