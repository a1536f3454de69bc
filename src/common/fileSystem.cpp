#include "common/fileSystem.h"

#include "common/fsPath.h"

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fsys {

namespace {

QString failure(const QString& what, const QString& path, int err)
{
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
    if (!S_ISREG(st.st_mode)) {
        r.error = ReadError::NotRegular;
        r.message = S_ISDIR(st.st_mode) ? QStringLiteral("is a directory") : QStringLiteral("not a regular file");
        return r;
    }
    return r;
}

ReadResult readInto(const QString& path, uint64_t limit, size_t headOnly)
{
    Fd file;
    struct stat st {};
    ReadResult r = readOpen(path, file, st);
    if (!r.ok())
        return r;
    const uint64_t size = uint64_t(st.st_size);
    if (headOnly == 0 && size > limit) {
        r.error = ReadError::TooLarge;
        r.message = QStringLiteral("too large (%1 MB; files above %2 MB are not read)")
                        .arg(size / (1024 * 1024))
                        .arg(limit / (1024 * 1024));
        return r;
    }
    const size_t want = headOnly ? size_t(std::min<uint64_t>(size, headOnly)) : size_t(size);
    r.bytes.resize(want);
    size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(file.fd, r.bytes.data() + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.error = ReadError::Unreadable;
            r.message = QStringLiteral("cannot be read: ") + errnoText(errno);
            r.bytes.clear();
            return r;
        }
        if (n == 0)
            break;   // the file shrank meanwhile: what is there is the file
        got += size_t(n);
    }
    r.bytes.resize(got);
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

} // namespace

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

FileInfo fileInfo(const QString& path)
{
    FileInfo info;
    struct stat st {};
    if (::stat(toNativePath(path).c_str(), &st) != 0)
        return info;
    info.exists = true;
    info.isFile = S_ISREG(st.st_mode);
    info.isDir = S_ISDIR(st.st_mode);
    info.writable = (st.st_mode & S_IWUSR) != 0;
    info.size = uint64_t(st.st_size);
    info.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
    return info;
}

ReadResult readFile(const QString& path, uint64_t limit)
{
    return readInto(path, limit, 0);
}

ReadResult readFileHead(const QString& path, size_t count)
{
    if (count == 0)
        count = 1;   // 0 means "whole file" inside readInto
    ReadResult r = readInto(path, kMaxReadBytes, count);
    return r;
}

QString writeFileAtomic(const QString& path, std::string_view bytes)
{
    const std::string target = toNativePath(path);
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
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
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask);
        ::fchmod(fd, mode);
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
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
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        DirEntry entry;
        entry.name = fromNativePath(name);
        unsigned char type = e->d_type;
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
    if (::unlink(toNativePath(path).c_str()) != 0)
        return failure(QStringLiteral("Cannot delete"), path, errno);
    return {};
}

QString renameNoReplace(const QString& from, const QString& to)
{
    const std::string a = toNativePath(from);
    const std::string b = toNativePath(to);
    // link + unlink never replaces an existing target (renameat2's
    // RENAME_NOREPLACE is not on every file system); a file system without
    // hard links falls back to a checked rename.
    if (::link(a.c_str(), b.c_str()) == 0) {
        if (::unlink(a.c_str()) != 0) {
            const int err = errno;
            ::unlink(b.c_str());
            return failure(QStringLiteral("Cannot rename"), from, err);
        }
        return {};
    }
    const int err = errno;
    if (err == EEXIST)
        return failure(QStringLiteral("Cannot rename"), from, EEXIST);
    if (err != EPERM && err != EOPNOTSUPP && err != ENOTSUP)
        return failure(QStringLiteral("Cannot rename"), from, err);
    struct stat st {};
    if (::lstat(b.c_str(), &st) == 0)
        return failure(QStringLiteral("Cannot rename"), from, EEXIST);
    if (::rename(a.c_str(), b.c_str()) != 0)
        return failure(QStringLiteral("Cannot rename"), from, errno);
    return {};
}

QString makeDirectory(const QString& path)
{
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

QString joinPath(const QString& dir, const QString& name)
{
    if (dir.isEmpty())
        return name;
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

QString fileNameOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString folderOf(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return QString();
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

bool fileStat(const QString& path, FileStat& stat)
{
    struct stat st {};
    if (::stat(toNativePath(path).c_str(), &st) != 0)
        return false;
    stat.id.device = uint64_t(st.st_dev);
    stat.id.inode = uint64_t(st.st_ino);
    stat.size = uint64_t(st.st_size);
    stat.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
    return true;
}

} // namespace fsys
