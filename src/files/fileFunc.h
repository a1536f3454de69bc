// The file commands on the file selected in the main window's file list:
// copy beside itself, delete, move and rename. Each is a plain operation on
// paths that either completes or leaves every file as it was, and returns
// what the window shows: the new path, or a message for the information
// pane. The list positions to select afterwards are worked out here too, so
// the windows only refresh their lists and select.
//
// Names are cut around their last four characters, taken as the extension
// (".mid", ".kar").
#pragma once

#include "common/replaceChoice.h"

#include <QString>

namespace files {

// The outcome of a file command.
struct FileResult {
    QString path;      // the file written (copy, move, rename), or the folder made
    QString message;   // empty on success; otherwise what failed, for the information pane
    bool cancelled = false;   // the user chose to do nothing: no file changed, nothing to report
    bool ok() const { return message.isEmpty() && !cancelled; }
};

// The full path of the file `fileName` in `folder`; empty when no file name
// is given (nothing is selected).
QString selectedPath(const QString& folder, const QString& fileName);

// The last four characters of a file name, taken as its extension.
QString extOf(const QString& fileName);
// The name without those four characters.
QString stemOf(const QString& fileName);

// "-Copy" before the extension: Song.mid gives Song-Copy.mid.
QString copyName(const QString& fileName);
// Copies `source` beside itself under copyName(). A file of that name is
// asked about (`ask`: replace it, keep both with the copy under a free
// name such as "Song-Copy (2).mid", or cancel); without `ask` it stays and
// nothing is copied. The copy is written to a temporary file and renamed
// into place, so a failed copy leaves no partial file (and an earlier copy
// as it was).
FileResult fileCopy(const QString& source, const AskReplace& ask = {});

// Whether a deleted file goes to the desktop's trash: true when the
// user's trash folder (freedesktop.org layout, under XDG_DATA_HOME or
// ~/.local/share) exists or can be made, on the file's own file system.
// Elsewhere a deletion is for good.
bool trashAvailable(const QString& path);
// Deletes a file: into the trash when trashAvailable(), otherwise for good.
// `trashed` says which. A read-only file is deleted like any other
// (deleting needs the right to change its folder, not the file).
FileResult deleteFile(const QString& path, bool* trashed = nullptr);
// The list position to select after deleting the entry at `row`: the same
// position, or the new last entry; -1 (nothing) when the list is empty.
int rowAfterDelete(int row, int newCount);

// Moves or renames `source` to `destination`, never replacing an existing
// file. On one file system the file is renamed in place; otherwise it is
// copied to a temporary file in the destination folder, flushed, renamed
// into place and checked, and only then is the source deleted. When any
// step fails, the source stays where it was and nothing is left at the
// destination. A destination that is the source itself (the same name)
// leaves the file as it is and succeeds.
FileResult moveFile(const QString& source, const QString& destination);

// "D&elete directory" is offered when the folder shows no files and no
// sub-directories.
bool dirDeleteEnabled(int fileCount, int dirCount);

} // namespace files
