// The texts and command states that selecting a file shows: size, play
// time, header labels, the type conversion caption. The main window's
// File1_Click and `corvatune-cli summary` both build them here.
#pragma once

#include <QString>
#include <cstdint>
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
inline constexpr const char* kErrorTimeText = "ERROR!";   // the sequencer cannot open the file

// Information pane text for a file shorter than 16 bytes, which is not read.
inline constexpr const char* kTooShortText = "This file is too short to be a MIDI file!";
inline constexpr uint64_t kShortestMidiFile = 16;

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

// The whole summary of a file, as selecting it in a window where no song
// plays and auto-play is off shows it: the play time from the file's own
// timing, the header texts, the type conversion caption, whether the
// conversion commands are on, and the text put into the information pane.
struct FileSummary {
    std::string fileSize;
    std::string midiTime;          // for a file too short to read: `previousMidiTime`
    std::string midiFormat, tracks, timeFormat, resolution;
    std::string convertTypeCaption;
    bool toolsEnabled = false;     // the conversion commands that need a well-formed file
    std::string text;              // the information pane
    bool readable = true;          // false when the file could not be read at all
};
FileSummary summarizeFile(const QString& path, const std::string& previousMidiTime = {});

} // namespace smf
