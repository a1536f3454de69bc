// The texts and command states that selecting a file shows: size, play
// time, header labels, the type conversion caption and which conversion
// commands are on. The main window's selection summary and
// `corvatune-cli summary` both build them here.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace smf {

// Size in KB with one decimal cut toward zero: 1536 bytes "1.5 KB",
// 512 bytes ".5 KB", 100 bytes "0 KB".
std::string fileSizeText(uint64_t bytes);

// Play time of `lengthMs`: "0:05", "3:27", "1:02:09" (whole seconds cut
// toward zero; hours only when there are any).
std::string playTimeText(int64_t lengthMs);
inline constexpr const char* kPlayingTimeText = "-:--";   // a song is playing: no length shown
inline constexpr const char* kErrorTimeText = "ERROR!";   // the length cannot be measured

// Information pane text for a file shorter than 16 bytes, which is not read.
inline constexpr const char* kTooShortText = "This file is too short to be a MIDI file!";
inline constexpr uint64_t kShortestMidiFile = 16;

// The type conversion command's caption as the menu starts, and as a
// selected file gives it (followed by "0 to 1", "1 to 0" or nothing).
inline constexpr const char* kConvertTypeMenuCaption = "KV PlugIn - &File type conversion";
inline constexpr const char* kConvertTypeCaption = "KV PlugIn - &File type conversion: ";

// What the header chunk gives the summary.
struct HeaderSummary {
    std::string midiFormat;        // lblMidiFormat
    std::string tracks;            // lblTracks
    std::string timeFormat;        // lblTimeFormat
    std::string resolution;        // lblResolution
    std::string convertTypeCaption;
    bool tracksToMidiEnabled = false;   // menConvertTracksToMidi
    bool convertTypeEnabled = false;    // menConvertType
    // The header is bad: the four conversion commands that need a
    // well-formed file are switched off (and stay off).
    bool toolsDisable = false;
    std::string text;              // error texts for the information pane
};

// Reads the header from the first bytes of a file of at least 16 bytes.
HeaderSummary summarizeHeader(std::string_view fileBytes);

// The whole summary of a selected file: the labels, the type conversion
// caption, which conversion commands are on, and the text for the
// information pane.
struct FileSummary {
    std::string fileSize;
    std::string midiTime;          // lblMidiTime
    std::string midiFormat, tracks, timeFormat, resolution;
    std::string convertTypeCaption;     // menConvertType
    // The conversion commands: menConvertMidiToText and menConvertTrim
    // follow toolsEnabled; menConvertRepair is always on for a selected
    // file, so a file that cannot be read can still be repaired.
    bool toolsEnabled = false;
    bool tracksToMidiEnabled = false;   // menConvertTracksToMidi
    bool convertTypeEnabled = false;    // menConvertType
    std::string text;              // the information pane
    bool tooShort = false;         // under 16 bytes: not read, the player is not given it
    std::optional<int64_t> lengthMs;    // the measured play length (none: too short or not measured)
    bool readable = true;          // false when the file could not be read at all

    // The file fails a check (header, player, information scan): the four
    // conversion commands that need a well-formed file go off.
    void toolsDisable();
};

// What the labels show before a file is selected; a file too short to be
// read leaves the play time and the type conversion caption as they are.
struct ShownBefore {
    std::string midiTime;
    std::string convertTypeCaption = kConvertTypeMenuCaption;
};

// The summary from a file's size and first bytes (`head`, at least the
// 14 bytes of a header chunk; nothing when the file could not be read),
// without the play time.
FileSummary summarizeHead(const QString& path, uint64_t size, const std::optional<std::string>& head,
                          const ShownBefore& before = {});

// The play time to show: the length, whether another song is playing (then
// no length is shown), whether the length could not be measured.
struct PlayTime {
    int64_t lengthMs = 0;
    bool playing = false;
    bool failed = false;
};
// The play time label: the length, "-:--" while another song plays,
// "ERROR!" when the length could not be measured.
void applyPlayTime(FileSummary& summary, const PlayTime& player);
// The file's length could not be measured: "ERROR!" and the conversions go off.
void playerFailed(FileSummary& summary);

// The whole summary from a file's size and bytes (nothing when the file
// could not be read): summarizeHead, then the play time measured from the
// file's own timing. A file whose length cannot be measured (or that
// cannot be read) shows "ERROR!" and its conversions go off. The window's
// selection summary and the batch tool both end here.
FileSummary summarizeBytes(const QString& path, uint64_t size, const std::optional<std::string>& bytes,
                           const ShownBefore& before = {});

// The summary of a file on disk as a window where no song plays and
// auto-play is off shows it (the batch tool). `readable` is false, with
// the reason in `text`, when the file cannot be read.
FileSummary summarizeFile(const QString& path, const std::string& previousMidiTime = {});

} // namespace smf
