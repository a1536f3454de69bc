// What happens when a file the program is about to write already exists:
// the user is asked (the window) or the answer comes from the command line
// (the batch tool). Nothing is replaced without that answer.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

enum class ReplaceChoice {
    Replace,    // the existing file is replaced
    KeepBoth,   // the new file is written under a free name beside it
    Cancel,     // nothing is written
};

enum class ReplaceReason {
    Exists,           // another file already has the name
    WriteProtected,   // the file to be replaced is write-protected
};

// Asked with the existing file's path and why it is in the way.
using AskReplace = std::function<ReplaceChoice(const QString& path, ReplaceReason reason)>;

// "song (2).mid", "song (3).mid", ...: the first name beside `path` that
// names no file and is not among `taken`. The number goes before the last
// "." of the name (at the end when there is none).
QString freeName(const QString& path, const QStringList& taken = {});

// Where a file meant for `path` is written.
struct WriteTarget {
    QString path;           // empty when the user cancelled
    bool replace = false;   // `path` exists and is to be replaced
    bool cancelled() const { return path.isEmpty(); }
};

// Decides where to write a file meant for `path`. A free name is taken as
// it is. An existing file (or one among `taken`, already chosen for this
// job) is asked about; so is a write-protected file that the user chose
// to replace (`replacing`: the path is the source of a conversion that
// replaces it). Without `ask` every question is answered Cancel.
WriteTarget chooseWriteTarget(const QString& path, const AskReplace& ask, bool replacing = false,
                              const QStringList& taken = {});
