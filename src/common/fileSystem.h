// The file system as the program uses it: every access to a user's file or
// folder goes through here, with paths carried as common/fsPath.h describes
// (bytes that are not UTF-8 survive). Plain POSIX calls underneath, so that
// nothing blocks on a named pipe, nothing follows Qt's lossy name encoding,
// and every failure comes back as a message the user can read.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fsys {

// The largest file any reader loads: far above any real MIDI file, low
// enough that a stray disk image named ".mid" costs no memory.
inline constexpr uint64_t kMaxReadBytes = 256ull * 1024 * 1024;

struct FileInfo {
    bool exists = false;
    bool isFile = false;       // a regular file (after following links)
    bool isDir = false;
    bool writable = false;     // the owner's write permission bit
    uint64_t size = 0;
    QDateTime modified;        // local time
};
// What stat() says of the path (links followed); exists == false when it
// says nothing.
FileInfo fileInfo(const QString& path);

enum class ReadError {
    None,
    NotFound,      // no such file
    NotRegular,    // a directory, pipe, device or socket
    TooLarge,      // above the limit given
    Unreadable,    // permissions or an I/O error
};

struct ReadResult {
    ReadError error = ReadError::None;
    std::string bytes;
    QString message;           // empty on success; otherwise says what is wrong
    bool ok() const { return error == ReadError::None; }
};

// Reads a whole regular file. Anything that is not a regular file is
// refused without being opened for reading (a named pipe never blocks), and
// a file above `limit` bytes is refused before any of it is read.
ReadResult readFile(const QString& path, uint64_t limit = kMaxReadBytes);
// The first `count` bytes of a regular file (fewer when it is shorter).
ReadResult readFileHead(const QString& path, size_t count);

// Writes `bytes` to `path` through a temporary file in the same folder that
// is flushed to disk and then renamed over the target, so the target is
// either its old self or complete. Returns an empty text on success,
// otherwise a message naming the file and the cause (the temporary file is
// then removed and the target untouched).
QString writeFileAtomic(const QString& path, std::string_view bytes);

struct DirEntry {
    QString name;              // the entry's own name (no folder)
    bool isDir = false;        // a directory (links followed)
    bool isFile = false;       // a regular file (links followed)
};
// The entries of a folder except "." and "..", in the order the system
// gives them. False with a message when the folder cannot be read.
bool listDirectory(const QString& dir, std::vector<DirEntry>& entries, QString* message = nullptr);

// Single operations; each returns an empty text on success, otherwise a
// message naming the path and the cause.
QString removeFile(const QString& path);
// Renames within one file system; refuses to replace an existing target.
QString renameNoReplace(const QString& from, const QString& to);
QString makeDirectory(const QString& path);
QString removeDirectory(const QString& path);   // only an empty one

// Joins a folder and a name with one separator.
QString joinPath(const QString& dir, const QString& name);
// The last component of a path, and everything before it.
QString fileNameOf(const QString& path);
QString folderOf(const QString& path);

// Text of an errno value, for messages.
QString errnoText(int err);

// The identity of a file or folder (device and inode, links followed): two
// paths with the same identity name the same object, which is how a walk
// through linked folders notices that it has come round in a circle.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
};
// What stat() says of a path (links followed) in plain numbers. Unlike
// fileInfo() it converts no time to local time (that takes a process-wide
// lock and a look at the zone file), so walks over many thousands of files
// can call it from several threads.
struct FileStat {
    FileId id;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;   // last modification, seconds since the epoch
};
// False when the path cannot be examined.
bool fileStat(const QString& path, FileStat& stat);

} // namespace fsys
