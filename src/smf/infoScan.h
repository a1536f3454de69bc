// The information scanner: reads one Standard MIDI File and builds the
// information report shown in the main window's information pane: a header
// summary, then per track the copyright notices, names, texts and karaoke
// fields, lyrics, markers, cue points, channel prefixes, tempo changes,
// SMPTE offsets and time signatures chosen in the info settings. Every text
// met can be compared with the user's copyright signature keys.
//
// The report is bytes (Windows-1252, CR LF line ends); MIDI texts are
// carried through unchanged.
#pragma once

#include "common/progress.h"
#include "settings/infoFilters.h"
#include "smf/checkCopyright.h"

#include <QString>
#include <string>
#include <string_view>

namespace smf {

// The info settings' choices (settings/infoFilters.h).
using InfoSettings = ::InfoFilters;

struct InfoResult {
    std::string report;          // the bytes for the information pane
    bool error = false;          // a file error: the conversion commands go off
    bool opened = true;          // false when the file could not be opened at all
    std::string openError;       // why not (a sentence), when !opened
    bool alert = false;          // a copyright signature key matched
    std::string alertText;       // the text that matched
    // Caption of the alert label: the matched text between two blanks.
    std::string alertCaption() const { return " " + alertText + " "; }
};

// Caption shown in the file label while a scan runs.
inline constexpr const char* kInfoScanCaption = "Scanning MIDI file for information. One moment please...";

// Scans the file at `path`. Progress: range = bytes read, value = bytes
// scanned, caption = kInfoScanCaption during the scan and the path
// afterwards. A file that does not begin with "MThd" is not read beyond its
// first bytes (its report is the header mismatch text).
InfoResult infoScan(const QString& path, const InfoSettings& settings, Progress& progress,
                    const QString& keysPath = copyrightKeysPath());

// Scans a whole file held in memory.
InfoResult infoScanBytes(std::string_view file, const InfoSettings& settings, Progress& progress,
                         const QString& keysPath = copyrightKeysPath());

// One "Set tempo" line for the tempo buffer. False when the data is too
// short or the tempo is zero (the track is then reported as broken).
bool tempoLine(std::string& buffer, std::string_view data);

// Adds a lyric to the lyrics buffer: consecutive syllables run on one
// "Lyric:  " line; a line-break character (10 to 13) starts a new line; a
// lyric that is exactly one line feed adds nothing.
void lyricAppend(std::string& buffer, std::string_view data);

} // namespace smf
