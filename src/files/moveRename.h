// What the move and rename dialog decides before anything is moved: the
// name that will really be written (the typed name with the file's own
// extension, or the other one of ".mid" and ".kar" when the extension
// switch is on), whether that name is free in the target folder, the file
// list's filter, and the selection in the main list afterwards.
#pragma once

#include "files/fileFunc.h"

#include <QString>

namespace files {

enum class DialogMode { Move, Rename };

// Everything the dialog's controls say about one move or rename.
struct MoveRequest {
    DialogMode mode = DialogMode::Move;
    QString source;           // full path of the selected file
    QString folder;           // the target folder (the dialog's file list)
    QString typed;            // the name box
    bool switchExt = false;   // the extension switch
};

// Caption of the extension switch for a file with extension `ext`:
// "Change to *.KAR file" for ".mid", "Change to *.MID file" for ".kar" (in
// any case), "Change to *" for anything else.
QString extSwitchCaption(const QString& ext);
// Window caption for the mode, followed by the file name.
QString dialogCaption(DialogMode mode, const QString& fileName);

// The name that will be written: the typed name cleaned of characters a
// file name cannot hold, a typed ".mid" or ".kar" dropped, then the
// source's extension, or with the switch on ".kar" for a ".mid" file and
// ".mid" for any other (always in lower case).
QString targetName(const MoveRequest& request);
QString destinationPath(const MoveRequest& request);

struct DuplicateCheck {
    QString message;          // refusal for the info label; empty: hide it
    bool okEnabled = false;
};
// Whether the name that will be written is free in the target folder,
// compared without regard to case with what the folder really holds (not
// with a list that may be stale). The selected file itself stands in the
// way only under exactly that name: a change of case alone is allowed.
// A name that is blank before its extension is refused without a message;
// a name that begins with "." (a hidden file, which no list shows) is
// refused with one.
DuplicateCheck fileDuplicateCheck(const MoveRequest& request);

// The file list's pattern: with the filter on, the files that start like
// the name that will be written and have its extension; otherwise all MIDI
// and karaoke files.
QString fileFilterPattern(const MoveRequest& request, bool filterOn);

// Carries out the move or rename: refuses a name that is not free (the
// duplicate check's message), otherwise moveFile().
FileResult moveOrRename(const MoveRequest& request);

// The main list's position to select afterwards: the same one after a
// rename, the one before after a move; -1 (nothing) when it is not in the
// list any more.
int rowAfterMoveRename(DialogMode mode, int row, int newCount);

} // namespace files
