// The file system as the program uses it: every access to a user's file or
// folder goes through here, with paths carried as common/fsPath.h describes
// (bytes that are not UTF-8 survive). Plain POSIX calls underneath, so that
// nothing blocks on a named pipe, nothing follows Qt's lossy name encoding,
// and every failure comes back as a message the user can read.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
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
    uint64_t size = 0;         // the file's size on disk (once it could be opened)
    std::optional<FileStat> opened;   // what the opened file's stat says (once it could be opened)
    bool whole = true;         // false when only the head of the file was read
    bool ok() const { return error == ReadError::None; }
};

// Reads a whole regular file. Anything that is not a regular file is
// refused without being opened for reading (a named pipe never blocks), and
// a file above `limit` bytes is refused before any of it is read.
ReadResult readFile(const QString& path, uint64_t limit = kMaxReadBytes);
// The first `count` bytes of a regular file (fewer when it is shorter).
ReadResult readFileHead(const QString& path, size_t count);
// Reads a regular file on one open descriptor in two steps: its first
// `headBytes` bytes, then the rest only when `wantRest(head)` says so. The
// size limit applies to that second step alone, so a file whose head rules
// it out costs one small read whatever its size. `whole` tells which
// happened. Readers that look only at files of their own kind use this.
// The result's bytes take over the memory of `reuse`, so a loop over many
// files that hands each result's bytes back allocates only for its largest.
ReadResult readFileIf(const QString& path, size_t headBytes, bool (*wantRest)(std::string_view head),
                      uint64_t limit = kMaxReadBytes, std::string reuse = {});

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
// `errorCode`, when given, receives the errno value of a failure (EXDEV:
// the two paths are on different file systems or mounts, EEXIST: the
// target exists), 0 on success.
QString renameNoReplace(const QString& from, const QString& to, int* errorCode = nullptr);
QString makeDirectory(const QString& path);
QString removeDirectory(const QString& path);   // only an empty one

enum class CopyMode {
    Replace,     // an existing target is replaced in one step
    NoReplace,   // an existing target is never touched; the copy fails
};
// Copies a regular file of any size. The bytes are streamed into a
// temporary file in the target's folder, which gets the source's permission
// bits and modification time, is flushed to disk, checked against the
// source's size and only then renamed into place: a failure at any point
// (disk full, folder not writable, source gone or changed meanwhile) leaves
// no partial file behind and the target as it was. Returns an empty text
// on success, otherwise a message naming the file and the cause;
// `errorCode`, when given, receives the errno value (EEXIST for a target
// that exists in NoReplace mode).
QString copyFile(const QString& from, const QString& to, CopyMode mode, int* errorCode = nullptr);

// True when both paths exist and lie on the same file system (the same
// device), so that a rename between them needs no copy.
bool sameFileSystem(const QString& a, const QString& b);
// True when both paths exist and name the same file (the same device and
// inode, links followed): another spelling of one name, or a hard link.
bool sameFile(const QString& a, const QString& b);

// The process's current directory (its bytes kept); empty when it cannot
// be told (it was deleted, say).
QString currentDirectory();
// True when the folder holds no entry at all (hidden ones count); false
// too when it cannot be read.
bool directoryEmpty(const QString& dir);

// Joins a folder and a name with one separator.
QString joinPath(const QString& dir, const QString& name);
// The last component of a path, and everything before it.
QString fileNameOf(const QString& path);
QString folderOf(const QString& path);

// Text of an errno value, for messages.
QString errnoText(int err);

// ---- Simulated folder conditions --------------------------------------------
// The failure paths of copying, moving and deleting need a folder on a
// read-only file system, or a folder behind a bind mount that a rename
// cannot cross. Where such mounts cannot be made (a normal user has no
// private mount namespace), tests declare the condition here instead: the
// calls that make, remove, link or rename entries of that folder then fail
// with the error the system gives for the real thing (EROFS, EXDEV). The
// program itself never declares one; with none declared the check is one
// atomic load.
enum class FolderCondition {
    ReadOnly,        // entries can be neither made nor removed
    SeparateMount,   // renames and hard links into or out of it fail
};
void simulateFolderCondition(const QString& folder, FolderCondition condition);
void clearSimulatedFolderConditions();

} // namespace fsys
