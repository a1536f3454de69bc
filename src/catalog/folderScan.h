// One folder of a catalogue walk, listed and looked at on a reader thread:
// its sub-folders, for the walk to go on with, and its MIDI and karaoke
// files sorted into those the catalogue lacks, those that changed since it
// read them and those that did not, with the catalogue's files the folder
// no longer holds. The walk hands many folders to the reader threads at
// once, so that on an unchanged tree, where nothing is read, listing the
// folders and looking at every file run on every core.
#pragma once

#include "catalog/knownPlaces.h"
#include "common/fileSystem.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace catalog {

struct FolderJob {
    QString folder;
    int level = 0;                     // 0 for the walk's root
    std::vector<fsys::FileId> above;   // the folders above it: a link that leads back is not followed
    KnownPlaces::Folder known;         // the catalogue's files of this folder, taken by the walk
};

struct FolderScan {
    QString folder;
    int level = 0;
    std::vector<fsys::FileId> above;   // with this folder's own: for its sub-folders
    // Why the folder was passed over (as the index walk says it,
    // index/treeWalk.h), or null.
    const char* problem = nullptr;
    std::vector<QString> subFolders;   // paths
    std::vector<QString> added;        // paths of files new to the catalogue
    std::vector<QString> changed;      // paths of files to read again
    std::vector<int64_t> gone;         // entries whose file the folder no longer holds
    int unchanged = 0;
};

// Hidden entries stay out, as in the browser's lists; links are followed.
// A file is unchanged when its size, date and inode are what the catalogue
// holds: a file put in place of another (a restored copy) may keep its size
// and date, but it is another inode. The known files' marks are set here;
// each folder's files are its own, so folders may be scanned at once.
FolderScan scanFolder(FolderJob job);

} // namespace catalog
