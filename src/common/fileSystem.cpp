/*
 * Wraps POSIX file calls for QString paths, which toNativePath turns into the file system's bytes.
 * Failures come back either as a ReadResult or as a message naming the path and the errno text,
 * where an empty string means success. Reads open a file once, check on the open descriptor that
 * it is a regular file, and refuse files above a size limit unless only a head is asked for.
 * Writes and copies go to a temporary file in the target's folder, which is synced and closed and
 * then renamed over or beside the target. A process-wide list of simulated folder conditions,
 * behind a mutex and an atomic flag, makes temporary-file creation, removeFile and no-replace
 * renames fail with EROFS or EXDEV for the listed folders.
 */
#include "common/fileSystem.h"

#include "common/fsPath.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace fsys {

namespace {

// ---- Simulated folder conditions (see the header) ----

std::atomic<bool> g_anySimulated{false};
// Pairs of a folder's native path (trailing slashes stripped) and a condition. Duplicates are
// kept, and lookups are linear.
std::mutex g_simulatedMutex;
std::vector<std::pair<std::string, FolderCondition>> g_simulated;

// The folder form that the simulated list is keyed by: "a/b.mid" gives "a", "/b.mid" gives "/",
// and a bare "b.mid" gives ".".
std::string parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool simulated(const std::string& folder, FolderCondition condition)
{
    // The flag lets the usual case, with nothing simulated, return without taking the mutex.
    if (!g_anySimulated.load(std::memory_order_relaxed))
        return false;
    std::lock_guard<std::mutex> lock(g_simulatedMutex);
    // The folder must match a stored path byte for byte: "a/./b" and "a/b" are different keys.
    return std::find(g_simulated.begin(), g_simulated.end(), std::make_pair(folder, condition)) != g_simulated.end();
}

// 0, or the error a change to the entries of `folder` would meet.
int simulatedChangeError(const std::string& folder)
{
    return simulated(folder, FolderCondition::ReadOnly) ? EROFS : 0;
}

// 0, or the error moving an entry from the folder of `from` to that of `to` would meet.
int simulatedMoveError(const std::string& from, const std::string& to)
{
    const std::string a = parentOf(from), b = parentOf(to);
    // EXDEV needs two different folders with either one marked SeparateMount, so a rename within
    // one folder never gets it. After that, the target's folder is checked for ReadOnly before the
    // source's.
    if (a != b && (simulated(a, FolderCondition::SeparateMount) || simulated(b, FolderCondition::SeparateMount)))
        return EXDEV;
    if (const int err = simulatedChangeError(b))
        return err;
    return simulatedChangeError(a);
}

QString failure(const QString& what, const QString& path, int err)
{
    // Example: what "Cannot delete" gives "Cannot delete <shown path>: <strerror text>".
    return what + QStringLiteral(" %1: %2").arg(displayPath(path), errnoText(err));
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Only whole seconds of the modification time are kept; the nanoseconds are dropped.
FileStat statOf(const struct stat& st)
{
    FileStat stat;
    stat.id.device = uint64_t(st.st_dev);
    stat.id.inode = uint64_t(st.st_ino);
    stat.size = uint64_t(st.st_size);
    stat.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    return stat;
}

// On any return after a successful open, the descriptor stays in `file` and is closed by its
// destructor. `st` and r.opened are filled whenever fstat worked, even for a directory or a
// device.
ReadResult readOpen(const QString& path, Fd& file, struct stat& st)
{
    ReadResult r;
    const std::string native = toNativePath(path);
    // O_NONBLOCK: opening a named pipe must not wait for a writer. The type
    // is checked on the open descriptor, so nothing can swap the file in
    // between.
    file.fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) {
        const int err = errno;
        // ENOENT and ENOTDIR (a part of the path is not a folder) count as not found; every other
        // errno counts as unreadable.
        r.error = err == ENOENT || err == ENOTDIR ? ReadError::NotFound : ReadError::Unreadable;
        r.message = err == ENOENT || err == ENOTDIR ? QStringLiteral("no such file")
                                                      : QStringLiteral("cannot be opened: ") + errnoText(err);
        return r;
    }
    if (::fstat(file.fd, &st) != 0) {
        r.error = ReadError::Unreadable;
        r.message = QStringLiteral("cannot be read: ") + errnoText(errno);
        return r;
    }
    r.opened = statOf(st);
    // O_NONBLOCK stays on the descriptor; for a regular file it does not change how reads behave.
    if (!S_ISREG(st.st_mode)) {
        r.error = ReadError::NotRegular;
        r.message = S_ISDIR(st.st_mode) ? QStringLiteral("is a directory") : QStringLiteral("not a regular file");
        return r;
    }
    return r;
}

// Reads up to `want` more bytes into r.bytes (after what it holds); stops
// early at the end of the file. False with r set up as a failure.
bool readMore(int fd, ReadResult& r, size_t want)
{
    size_t got = r.bytes.size();
    // The buffer is grown first and read into directly, then cut back to what arrived. Example: it
    // holds 100 bytes, want is 50 and only 20 remain, so the size goes to 150 and ends at 120.
    r.bytes.resize(got + want);
    const size_t end = got + want;
    while (got < end) {
        const ssize_t n = ::read(fd, r.bytes.data() + got, end - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = ReadError::Unreadable;
            r.message = QStringLiteral("cannot be read: ") + errnoText(errno);
            // A failed read leaves no partial bytes behind, so a caller cannot mistake half a file
            // for the whole.
            r.bytes.clear();
            return false;
        }
        if (n == 0)
            break;   // the file shrank meanwhile: what is there is the file
        got += size_t(n);
    }
    r.bytes.resize(got);
    return true;
}

void refuseTooLarge(ReadResult& r, uint64_t limit)
{
    // Example: a 5000000-byte file against a 2097152-byte limit reads "too large (4 MB; files
    // above 2 MB are not read)". Both figures are rounded down.
    r.error = ReadError::TooLarge;
    r.message = QStringLiteral("too large (%1 MB; files above %2 MB are not read)")
                    .arg(r.size / (1024 * 1024))
                    .arg(limit / (1024 * 1024));
    r.bytes.clear();
}

ReadResult readInto(const QString& path, uint64_t limit, size_t headOnly)
{
    Fd file;
    struct stat st {};
    ReadResult r = readOpen(path, file, st);
    if (!r.ok())
        return r;
    r.size = uint64_t(st.st_size);
    // headOnly 0 means the whole file, which is refused above the limit. A head read skips the
    // limit because it takes at most headOnly bytes.
    if (headOnly == 0 && r.size > limit) {
        refuseTooLarge(r, limit);
        return r;
    }
    const size_t want = headOnly ? size_t(std::min<uint64_t>(r.size, headOnly)) : size_t(r.size);
    // whole is judged against the size fstat gave at open. readMore's result is not needed here,
    // because a failure is already recorded in r.
    r.whole = want == r.size;
    readMore(file.fd, r, want);
    return r;
}

bool writeAll(int fd, std::string_view bytes, int& err)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        done += size_t(n);
    }
    return true;
}


// Renames without ever replacing an existing target; 0 or an errno value.
int renameNoReplaceNative(const std::string& a, const std::string& b)
{
    // The simulated conditions are checked before anything on disk is touched.
    if (const int err = simulatedMoveError(a, b))
        return err;
    // link + unlink never replaces an existing target (renameat2's
    // RENAME_NOREPLACE is not on every file system); a file system without
    // hard links (FAT on a memory stick) falls back to a checked rename.
    if (::link(a.c_str(), b.c_str()) == 0) {
        // If the old name cannot be removed, the new link is taken away again so the file keeps
        // only its old name, and the unlink error is returned.
        if (::unlink(a.c_str()) != 0) {
            const int err = errno;
            ::unlink(b.c_str());
            return err;
        }
        return 0;
    }
    const int err = errno;
    // Only these three errors mean the file system has no hard links. Any other, such as EEXIST
    // for an existing target, is returned as it is.
    if (err != EPERM && err != EOPNOTSUPP && err != ENOTSUP)
        return err;
    struct stat st {};
    // lstat is used so that even a symbolic link at the target, dangling or not, counts as
    // existing and is not renamed over.
    if (::lstat(b.c_str(), &st) == 0)
        return EEXIST;
    return ::rename(a.c_str(), b.c_str()) == 0 ? 0 : errno;
}

// A fresh temporary file in the folder of `target` (a short hidden name, so
// that a long target name cannot make it too long); -1 with errno set when
// none can be made.
int makeTempBeside(const std::string& target, std::string& temp)
{
    const size_t slash = target.rfind('/');
    // Example: "/music/a.mid" gives a temporary path in "/music/", while a target without a slash
    // puts it in the current folder. mkostemp fills in the six X's.
    temp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".corvatune-XXXXXX";
    // A simulated read-only folder fails here, with errno set, before any file is made.
    if (const int err = simulatedChangeError(parentOf(target))) {
        errno = err;
        return -1;
    }
    // mkostemp writes the chosen name into temp in place, which is why callers can later unlink or
    // rename temp.
    return ::mkostemp(temp.data(), O_CLOEXEC);
}

// Flushes a folder's entries to disk, so that a file renamed into it is
// still there after a power failure. Not every file system can do this; it
// is then left as it is.
void syncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // Same folder rule as parentOf. A folder that cannot be opened is skipped, and the fsync
    // result is ignored.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

QString copyFileNative(const QString& from, const QString& to, CopyMode mode, int& err)
{
    Fd source;
    struct stat st {};
    const ReadResult opened = readOpen(from, source, st);
    if (!opened.ok()) {
        // NotFound maps to ENOENT. Every other failure, a directory or a device included, maps to
        // EIO and keeps readOpen's message.
        err = opened.error == ReadError::NotFound ? ENOENT : EIO;
        return QStringLiteral("Cannot copy %1: %2").arg(displayPath(from), opened.message);
    }
    const std::string target = toNativePath(to);
    // Checked early so nothing is copied when the target already exists; the final rename still
    // refuses if a target appears meanwhile.
    if (mode == CopyMode::NoReplace) {
        struct stat existing {};
        if (::lstat(target.c_str(), &existing) == 0) {
            err = EEXIST;
            return failure(QStringLiteral("Cannot write"), to, err);
        }
    }
    std::string temp;
    Fd out;
    out.fd = makeTempBeside(target, temp);
    if (out.fd < 0) {
        err = errno;
        return failure(QStringLiteral("Cannot write"), to, err);
    }
    // From here on every failure removes the temporary file.
    const auto fail = [&](const QString& what, const QString& path, int code) {
        err = code;
        ::unlink(temp.c_str());
        return failure(what, path, code);
    };

    std::vector<char> buffer(1 << 20);
    uint64_t copied = 0;
    for (;;) {
        const ssize_t n = ::read(source.fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(QStringLiteral("Cannot read"), from, errno);
        if (n == 0)
            break;
        int writeErr = 0;
        if (!writeAll(out.fd, std::string_view(buffer.data(), size_t(n)), writeErr))
            return fail(QStringLiteral("Cannot write"), to, writeErr);
        copied += uint64_t(n);
    }
    struct stat now {};
    // Size and modification time (seconds and nanoseconds) are compared with what fstat gave at
    // open. Any difference means the source was written to during the copy, so the temporary file
    // is dropped and err is EAGAIN.
    if (::fstat(source.fd, &now) != 0 || uint64_t(now.st_size) != copied || now.st_mtim.tv_sec != st.st_mtim.tv_sec
        || now.st_mtim.tv_nsec != st.st_mtim.tv_nsec) {
        err = EAGAIN;
        ::unlink(temp.c_str());
        return QStringLiteral("Cannot copy %1: the file changed while it was being copied").arg(displayPath(from));
    }

    // The copy keeps the source's owner where the system allows it, its
    // permissions (a read-only file stays read-only) and its date.
    if (::fchown(out.fd, st.st_uid, st.st_gid) != 0) {
        // Only the superuser may give a file away; the copy is then ours.
    }
    ::fchmod(out.fd, st.st_mode & 0777);
    // Access and modification times come from the stat taken at open. The mode set above keeps
    // only the 0777 permission bits.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.fd, times);
    // The data reaches the disk before the new name appears, so a crash leaves either the old
    // target or the whole copy.
    if (::fsync(out.fd) != 0)
        return fail(QStringLiteral("Cannot write"), to, errno);
    struct stat written {};
    // The size on disk must equal the bytes copied before the copy is put in place.
    if (::fstat(out.fd, &written) != 0 || uint64_t(written.st_size) != copied)
        return fail(QStringLiteral("Cannot write"), to, EIO);
    const int closed = ::close(out.fd);
    // Set to -1 at once so Fd's destructor does not close the number again.
    out.fd = -1;
    if (closed != 0)
        return fail(QStringLiteral("Cannot write"), to, errno);

    // With Replace, rename swaps the target in one step. With NoReplace, EEXIST comes back if a
    // target appeared since the early check.
    const int renamed = mode == CopyMode::Replace ? (::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno)
                                                  : renameNoReplaceNative(temp, target);
    if (renamed != 0)
        return fail(QStringLiteral("Cannot write"), to, renamed);
    syncFolderOf(target);

    // The file now in place must be the whole copy.
    struct stat placed {};
    // The temporary name no longer exists at this point, so nothing is unlinked here. The message
    // names the target, and err is EIO.
    if (::stat(target.c_str(), &placed) != 0 || uint64_t(placed.st_size) != copied) {
        err = EIO;
        return QStringLiteral("Cannot write %1: the copy is incomplete").arg(displayPath(to));
    }
    err = 0;
    return {};
}
} // namespace

QString errnoText(int err)
{
    // strerror's text for the current locale, decoded from the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(err));
}

FileInfo fileInfo(const QString& path)
{
    FileInfo info;
    struct stat st {};
    // stat follows symbolic links. When it fails, every field keeps its default and exists stays
    // false.
    if (::stat(toNativePath(path).c_str(), &st) != 0)
        return info;
    info.exists = true;
    info.isFile = S_ISREG(st.st_mode);
    info.isDir = S_ISDIR(st.st_mode);
    // Only the owner's write bit is looked at, not whether this process may write: mode 0444 is
    // not writable and 0200 is.
    info.writable = (st.st_mode & S_IWUSR) != 0;
    info.size = uint64_t(st.st_size);
    // The nanoseconds are cut down to whole milliseconds.
    info.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
    return info;
}

ReadResult readFile(const QString& path, uint64_t limit)
{
    return readInto(path, limit, 0);
}

ReadResult readFileHead(const QString& path, size_t count)
{
    // readInto takes 0 to mean the whole file, so a zero-byte head would become a full read;
    // raising it to 1 keeps it a head read.
    if (count == 0)
        count = 1;   // 0 means "whole file" inside readInto
    ReadResult r = readInto(path, kMaxReadBytes, count);
    return r;
}

ReadResult readFileIf(const QString& path, size_t headBytes, bool (*wantRest)(std::string_view head),
                      uint64_t limit, std::string reuse)
{
    Fd file;
    struct stat st {};
    ReadResult r = readOpen(path, file, st);
    if (!r.ok())
        return r;
    // Moving the reused string in and clearing it keeps its allocation, so repeated calls over
    // many files need not allocate again.
    r.bytes = std::move(reuse);
    r.bytes.clear();
    r.size = uint64_t(st.st_size);
    if (!readMore(file.fd, r, size_t(std::min<uint64_t>(r.size, headBytes))))
        return r;
    r.whole = r.bytes.size() == r.size;
    // wantRest is never called when the head is already the whole file. The limit applies only
    // when the rest is wanted, so a large file whose head is turned down comes back with just its
    // head and no error.
    if (r.whole || !wantRest(r.bytes))
        return r;
    if (r.size > limit) {
        refuseTooLarge(r, limit);
        return r;
    }
    // Reads exactly the bytes fstat reported beyond the head; whole is set only when that read did
    // not fail.
    if (readMore(file.fd, r, size_t(r.size) - r.bytes.size()))
        r.whole = true;
    return r;
}

QString writeFileAtomic(const QString& path, std::string_view bytes)
{
    const std::string target = toNativePath(path);
    std::string temp;
    // Same temporary-file rule as for copies, so a simulated read-only folder fails here.
    const int fd = makeTempBeside(target, temp);
    if (fd < 0)
        return failure(QStringLiteral("Cannot write"), path, errno);
    int err = 0;
    bool ok = writeAll(fd, bytes, err);
    if (ok && ::fsync(fd) != 0) {
        err = errno;
        ok = false;
    }
    // A new file gets the usual permissions (mkstemp makes it 0600).
    if (ok) {
        // umask can only be read by setting it, so it is set to 0 and put back at once.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        // An existing target keeps its mode, special bits included. A new one gets 0666 less the
        // umask, for example 0644 with umask 022.
        const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
        ::fchmod(fd, mode);
    }
    // A close error counts only when nothing failed before, so the first error is the one
    // reported.
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    // rename replaces an existing target in one step, so readers see either the old contents or
    // the new ones.
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return failure(QStringLiteral("Cannot write"), path, err);
    }
    return {};
}

bool listDirectory(const QString& dir, std::vector<DirEntry>& entries, QString* message)
{
    // Cleared first, so on failure the caller gets an empty list; message may be null.
    entries.clear();
    const std::string native = toNativePath(dir);
    DIR* d = ::opendir(native.c_str());
    if (!d) {
        if (message)
            *message = failure(QStringLiteral("Cannot read the folder"), dir, errno);
        return false;
    }
    const int dfd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        // "." and ".." are left out; the other entries come in readdir's order, unsorted.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        DirEntry entry;
        entry.name = fromNativePath(name);
        unsigned char type = e->d_type;
        // When the directory entry gives no type, or names a symbolic link, fstatat follows it: a
        // link to a folder counts as a folder, and a dangling link as neither.
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat st {};
            if (::fstatat(dfd, name, &st, 0) == 0)
                type = S_ISDIR(st.st_mode) ? DT_DIR : (S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN);
        }
        entry.isDir = type == DT_DIR;
        entry.isFile = type == DT_REG;
        entries.push_back(std::move(entry));
    }
    ::closedir(d);
    return true;
}

QString removeFile(const QString& path)
{
    const std::string native = toNativePath(path);
    // The read-only check uses the file's parent folder, the same form simulateFolderCondition
    // stores.
    if (const int err = simulatedChangeError(parentOf(native)))
        return failure(QStringLiteral("Cannot delete"), path, err);
    if (::unlink(native.c_str()) != 0)
        return failure(QStringLiteral("Cannot delete"), path, errno);
    return {};
}

QString renameNoReplace(const QString& from, const QString& to, int* errorCode)
{
    const int err = renameNoReplaceNative(toNativePath(from), toNativePath(to));
    // errorCode gets 0 on success, otherwise the errno value the message was made from.
    if (errorCode)
        *errorCode = err;
    return err == 0 ? QString() : failure(QStringLiteral("Cannot rename"), from, err);
}

QString copyFile(const QString& from, const QString& to, CopyMode mode, int* errorCode)
{
    int err = 0;
    const QString message = copyFileNative(from, to, mode, err);
    if (errorCode)
        *errorCode = err;
    return message;
}

bool sameFileSystem(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    // False when either path cannot be stat'ed; symbolic links are followed.
    return ::stat(toNativePath(a).c_str(), &sa) == 0 && ::stat(toNativePath(b).c_str(), &sb) == 0
        && sa.st_dev == sb.st_dev;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    // Device and inode are compared together, so two hard links, or a link and its target, are the
    // same file.
    return ::stat(toNativePath(a).c_str(), &sa) == 0 && ::stat(toNativePath(b).c_str(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QString makeDirectory(const QString& path)
{
    // Created with mode 0777 before the umask is applied; an existing folder fails with EEXIST.
    if (::mkdir(toNativePath(path).c_str(), 0777) != 0)
        return failure(QStringLiteral("Cannot create the folder"), path, errno);
    return {};
}

QString removeDirectory(const QString& path)
{
    if (::rmdir(toNativePath(path).c_str()) != 0)
        return failure(QStringLiteral("Cannot delete the folder"), path, errno);
    return {};
}

QString currentDirectory()
{
    char* cwd = ::getcwd(nullptr, 0);
    // Empty when getcwd fails.
    if (!cwd)
        return QString();
    const QString path = fromNativePath(cwd);
    std::free(cwd);
    return path;
}

bool directoryEmpty(const QString& dir)
{
    DIR* d = ::opendir(toNativePath(dir).c_str());
    // A folder that cannot be opened counts as not empty.
    if (!d)
        return false;
    bool empty = true;
    while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    ::closedir(d);
    return empty;
}

QString joinPath(const QString& dir, const QString& name)
{
    if (dir.isEmpty())
        return name;
    // Examples: ("a", "b") gives "a/b", ("a/", "b") gives "a/b", and an empty dir gives just "b".
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

QString fileNameOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    // "a/b.mid" gives "b.mid"; a path ending in '/' gives an empty name; a path with no slash is
    // returned whole.
    return cut < 0 ? path : path.mid(cut + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    // Unlike parentOf, a bare name gives an empty folder rather than ".", and "/b.mid" gives "/".
    if (cut < 0)
        return QString();
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

bool fileStat(const QString& path, FileStat& stat)
{
    struct stat st {};
    if (::stat(toNativePath(path).c_str(), &st) != 0)
        return false;
    // When stat fails, `stat` is left as it was.
    stat = statOf(st);
    return true;
}

void simulateFolderCondition(const QString& folder, FolderCondition condition)
{
    std::string native = toNativePath(folder);
    // Trailing slashes are removed so that "a/" is stored as "a", the form parentOf produces; "/"
    // stays as it is.
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    std::lock_guard<std::mutex> lock(g_simulatedMutex);
    g_simulated.emplace_back(std::move(native), condition);
    // The flag is set under the lock, after the entry is in the list.
    g_anySimulated = true;
}

void clearSimulatedFolderConditions()
{
    std::lock_guard<std::mutex> lock(g_simulatedMutex);
    g_simulated.clear();
    g_anySimulated = false;
}

} // namespace fsys
