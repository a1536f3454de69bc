// Looks at the files of one folder that the catalogue already holds, to
// tell which ones changed since. The walk hands whole folders to the
// reader threads, so that on an unchanged tree, where nothing is read, the
// system calls that look at every file still run on every core.
#pragma once

#include "catalog/knownPlaces.h"

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace catalog {

struct FolderCheckJob {
    QString folder;                // as walked
    struct File {
        QString name;
        std::string nameBytes;     // the file system's bytes
        KnownFile known;           // what the catalogue holds of it
    };
    std::vector<File> files;
};

struct FolderCheck {
    QString folder;
    std::vector<QString> changed;  // names to read again
    std::vector<int64_t> gone;     // entries whose file vanished since the folder was listed
    int unchanged = 0;
};

// A file is unchanged when its size, date and inode are what the catalogue
// holds: a file put in place of another (a restored copy) may keep its size
// and date, but it is another inode.
FolderCheck checkFolder(const FolderCheckJob& job);

} // namespace catalog
