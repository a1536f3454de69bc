// The directory commands: the name cleaning and the existence check of the
// new-directory window, creating the folder, and removing the current
// folder when it is empty.
#pragma once

#include "files/fileOperations.h"

#include <QString>

namespace files {

struct CleanedName {
    QString text;
    int caret = 0;   // the caret position, moved back for each character taken out before it
};
// Cleans a typed folder name: characters a file name cannot hold become
// "_", and doubled underscores after the first character are collapsed to
// one ("a??" gives "a_"). A name that starts with "__" is left as it is.
CleanedName dirNameClean(const QString& typed, int caret);

struct DirCheck {
    bool exists = false;          // "This directory name already exists!" shows; Create is off
    bool createEnabled = false;   // a new, non-blank name
};
// Compares the typed name, without surrounding blanks, with the
// sub-directories of `folder`, without regard to case.
DirCheck dirCheck(const QString& folder, const QString& typed);

// Creates the sub-directory `typed` (without surrounding blanks) of
// `folder`; `path` is the new folder.
FileResult dirCreate(const QString& folder, const QString& typed);

// Removes `folder`, which must be empty. `path` is where the folder list
// goes afterwards (the parent, whether or not the removal worked); the
// message starts with "The directory could not be deleted. There might
// still be files in it..." and gives the cause on the next line.
FileResult dirDel(const QString& folder);

} // namespace files
