/*
 * Lists one folder through a single descriptor and sorts its entries against the catalogue's known
 * files for that folder. Folders past the depth limit are refused. So are folders whose device and
 * inode match a folder above, which a link leading back would cause. A file the catalogue lacks is
 * added. A known file is compared by size, seconds of its modification time and inode. Known files
 * the listing never met are reported gone.
 */
#include "catalog/folderScan.h"

#include "common/fsPath.h"
#include "index/treeWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace catalog {

FolderScan scanFolder(FolderJob job)
{
    FolderScan scan;
    scan.folder = job.folder;
    scan.level = job.level;
    scan.above = std::move(job.above);
    if (job.level > midiindex::kMaxLevel) {
        scan.problem = midiindex::kDirectoryTooDeep;
        return scan;
    }
    const int fd = ::open(fsys::toNativePath(job.folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        scan.problem = midiindex::kCannotReadDirectory;
        return scan;
    }
    // Device and inode together name the folder, so two paths reaching it through links compare
    // equal.
    const fsys::FileId id{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    if (std::find(scan.above.begin(), scan.above.end(), id) != scan.above.end()) {
        ::close(fd);
        scan.problem = midiindex::kDirectoryLoop;
        return scan;
    }
    scan.above.push_back(id);
    // On success the stream owns `fd` and `closedir` closes it; on failure `fd` must still be
    // closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        scan.problem = midiindex::kCannotReadDirectory;
        return scan;
    }
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.')
            continue;   // hidden, and "." and ".."
        unsigned char type = e->d_type;
        bool looked = false;
        // Some file systems list entries as `DT_UNKNOWN`, and a link's type is its target's, so
        // these are stat'ed with links followed; anything neither folder nor regular file is
        // skipped.
        if (type == DT_UNKNOWN || type == DT_LNK) {
            looked = ::fstatat(fd, name, &st, 0) == 0;
            type = !looked ? DT_UNKNOWN : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            scan.subFolders.push_back(fsys::joinPath(job.folder, fsys::fromNativePath(name)));
            continue;
        }
        if (type != DT_REG || !midiindex::isMidiNativeName(name))
            continue;
        const std::optional<KnownFile> known = job.known.meet(name);
        if (!known) {
            scan.added.push_back(fsys::joinPath(job.folder, fsys::fromNativePath(name)));
            continue;
        }
        // A stat already taken for a link or unknown type is reused instead of repeated.
        if (!looked && ::fstatat(fd, name, &st, 0) != 0) {
            scan.gone.push_back(known->id);   // gone between listing and looking
            continue;
        }
        const bool same = known->size == uint64_t(st.st_size) && known->modifiedSeconds == int64_t(st.st_mtim.tv_sec) &&
                          known->inodeKnown && known->inode == uint64_t(st.st_ino);
        if (same)
            ++scan.unchanged;
        else
            scan.changed.push_back(fsys::joinPath(job.folder, fsys::fromNativePath(name)));
    }
    ::closedir(dir);
    // Files `meet` never marked were not in the listing.
    job.known.forEachNotMet([&](const KnownFile& gone) { scan.gone.push_back(gone.id); });
    return scan;
}

} // namespace catalog
