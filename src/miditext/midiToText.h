// The MIDI-to-text job: lists the selected MIDI file (miditext/
// midiTextListing.h) into a ".mtx" file named after it, in the program
// folder unless another folder is given. The window and the batch tool
// both run it; the window then shows the listing in the viewer.
#pragma once

#include "common/progress.h"
#include "miditext/midiTextListing.h"

#include <QString>

namespace miditext {

// The file label's text while a listing is made (the same whatever the file).
inline constexpr const char* kMidiTextCaption = "Converting Songfile.mid to MIDI-text";

// The listing's path: `folder` + the MIDI file's name without its last four
// characters (taken as the extension, whatever they are) + ".mtx".
QString listingPathFor(const QString& midiPath, const QString& folder);

// A file read and listed in memory.
struct FileListing {
    bool read = false;   // false: the file could not be read or listed (see message)
    Listing listing;
    QString message;     // why not
};
// Reads the file at `path` and lists it; nothing is written. The listing's
// first line is `path` as file-system bytes.
FileListing midiTextOfFile(const QString& path, Progress& progress);

struct MidiTextResult {
    bool written = false;   // the listing is complete at listingPath
    QString listingPath;    // where the listing goes (empty when no file was given)
    // For the information pane Text1; empty: leave it as it is. The text
    // for a file that is not a MIDI file (whose listing is still written
    // and shown), or the reason nothing was written.
    QString message;
    bool endedEarly = false;   // the file ends before its announced tracks (message says so)
};

// Lists the MIDI file at `path` (a full path) into its listing file in
// `outputFolder` (empty: the program folder). An old listing is replaced
// only by a complete new one. Progress: caption kMidiTextCaption, the
// range and value of midiTextListing, and the outcome on the status bar.
// The caller restores the caption it had.
MidiTextResult midiToText(const QString& path, Progress& progress, const QString& outputFolder = {});

} // namespace miditext
