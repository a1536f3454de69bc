// The directories of a tree in the order an index lists them: depth-first,
// each directory before its sub-directories, sub-directories and files in
// name order (case-blind), as the browser's lists show them.
#pragma once

#include "common/fileSystem.h"

#include <QString>

#include <string_view>
#include <vector>

namespace midiindex {

// How deep below the start directory the walk goes (the start is level 0).
inline constexpr int kMaxLevel = 255;

// True for the names the file list shows: "*.mid", "*.midi", "*.kar" and
// RIFF MIDI "*.rmi", any case.
bool isMidiFileName(const QString& name);
// The same for a name as the file system's bytes: the endings are ASCII,
// so no decoding is needed to tell (a walk of many files spares it).
bool isMidiNativeName(std::string_view nameBytes);

// One directory of the walk with what the file list would show of it.
struct WalkDirectory {
    QString path;
    int level = 0;                 // 0 for the start directory
    std::vector<QString> files;    // MIDI and karaoke file names, in name order
    int subDirectories = 0;        // how many sub-directories it has
};

// What a walk says of a directory it passes over, in the error log's words.
inline constexpr const char* kCannotReadDirectory = "Can't read directory";
inline constexpr const char* kDirectoryTooDeep = "Directory too deep to index";
inline constexpr const char* kDirectoryLoop = "Directory loop not followed";

// A directory that the walk passes over, for the error log.
struct WalkProblem {
    const char* what;              // one of the texts above
    QString path;
};

class TreeWalk {
public:
    // With `subDirectories` false the walk is the start directory alone.
    TreeWalk(const QString& start, bool subDirectories);

    // Lists the start directory; false with a message when it cannot be read.
    bool begin(QString* message);

    // The next directory, false when the walk has ended. Directories that
    // cannot be listed, that lead back to one of their own parents (through
    // a link) or that lie deeper than kMaxLevel are passed over and added
    // to `problems`.
    bool next(WalkDirectory& directory, std::vector<WalkProblem>& problems);

private:
    // A directory whose sub-directories are being walked.
    struct Frame {
        QString path;
        fsys::FileId id;
        std::vector<QString> subDirs;
        size_t next = 0;
    };

    bool list(const QString& path, int level, WalkDirectory& out, std::vector<QString>& subDirs,
              QString* message) const;

    QString m_start;
    bool m_subDirectories;
    bool m_startPending = false;
    WalkDirectory m_startDirectory;
    std::vector<Frame> m_stack;    // the parents of the next directory
};

} // namespace midiindex
