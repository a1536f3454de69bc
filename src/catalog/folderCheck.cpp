#include "catalog/folderCheck.h"

#include "common/fsPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalog {

namespace {

// Looks at the files of one folder by name, through one descriptor of the
// folder: the system walks the folder's path once, not once per file.
class FolderStat {
public:
    explicit FolderStat(const std::string& folder)
        : m_folder(folder), m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~FolderStat()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderStat(const FolderStat&) = delete;
    FolderStat& operator=(const FolderStat&) = delete;

    // As fsys::fileStat() (links followed); false when the file cannot be examined.
    bool stat(const std::string& name, struct stat& st) const
    {
        return (m_fd >= 0 ? ::fstatat(m_fd, name.c_str(), &st, 0) : ::stat((m_folder + '/' + name).c_str(), &st)) == 0;
    }

private:
    std::string m_folder;
    int m_fd;
};

} // namespace

FolderCheck checkFolder(const FolderCheckJob& job)
{
    FolderCheck check;
    check.folder = job.folder;
    const FolderStat folder(fsys::toNativePath(job.folder));
    for (const FolderCheckJob::File& f : job.files) {
        struct stat st {};
        if (!folder.stat(f.nameBytes, st)) {
            check.gone.push_back(f.known.id);
            continue;
        }
        const bool same = f.known.size == uint64_t(st.st_size) && f.known.modifiedSeconds == int64_t(st.st_mtim.tv_sec) &&
                          f.known.inodeKnown && f.known.inode == uint64_t(st.st_ino);
        if (same)
            ++check.unchanged;
        else
            check.changed.push_back(f.name);
    }
    return check;
}

} // namespace catalog
