/*
 * Decides where a file about to be written goes: its own path when free, that path replaced, a
 * numbered free name beside it, or nowhere when cancelled. chooseWriteTarget checks the file
 * system and the caller's `taken` list, and calls freeName for KeepBoth.
 */
#include "common/replaceChoice.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

QString freeName(const QString& path, const QStringList& taken)
{
    const QString folder = fsys::folderOf(path);
    const QString name = fsys::fileNameOf(path);
    // `dot > 0` keeps a leading dot in the stem: ".mid" gives ".mid (2)", while "song.mid" gives
    // "song (2).mid".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = fsys::joinPath(folder, stem + QStringLiteral(" (%1)").arg(n) + ext);
        if (!taken.contains(candidate) && !fsys::fileInfo(candidate).exists)
            return candidate;
    }
}

WriteTarget chooseWriteTarget(const QString& path, const AskReplace& ask, bool replacing, const QStringList& taken)
{
    const fsys::FileInfo info = fsys::fileInfo(path);
    const bool inTheWay = info.exists || taken.contains(path);
    if (!inTheWay)
        return {path, false};
    // A writable source that is to be replaced needs no question; a write-protected one is asked
    // about with WriteProtected.
    if (replacing && info.writable)
        return {path, true};
    const ReplaceReason reason = replacing ? ReplaceReason::WriteProtected : ReplaceReason::Exists;
    switch (ask ? ask(path, reason) : ReplaceChoice::Cancel) {
    case ReplaceChoice::Replace:
        return {path, true};
    case ReplaceChoice::KeepBoth:
        return {freeName(path, taken), false};
    case ReplaceChoice::Cancel:
        break;
    }
    // Cancel, and a missing `ask`, end here with an empty path, which cancelled() reports.
    return {};
}
