/*
 * Works out, from the dialog's MoveRequest, the name a moved or renamed MIDI file will get,
 * whether that name may be used, the dialog's captions and list pattern, and the selection
 * afterwards. targetName is the core: the typed name, cleaned and with a typed ".mid"/".kar"
 * dropped, plus the source's extension or its switched counterpart. destinationPath, the duplicate
 * check, the filter pattern and moveOrRename all derive from it. moveOrRename runs the duplicate
 * check again against the folder as it is at that moment before it calls moveFile.
 */
#include "files/moveRename.h"

#include "common/fileNames.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <vector>

namespace files {

namespace {

bool isMidiExt(const QString& ext)
{
    // Compared with the dot and without regard to case, so ".Kar" counts.
    const QString upper = ext.toUpper();
    return upper == QLatin1String(".MID") || upper == QLatin1String(".KAR");
}

// The typed name as it will be used, without a typed extension.
QString typedStem(const QString& typed)
{
    QString name = fileNameCheck(typed);
    // chop(4) removes exactly ".mid" or ".kar", the only extensions accepted above: "song.MID"
    // becomes "song", while "song.mp3" stays whole.
    if (isMidiExt(extOf(name)))
        name.chop(4);
    return name;
}

} // namespace

QString extSwitchCaption(const QString& ext)
{
    const QString upper = ext.toUpper();
    QString caption = QStringLiteral("Change to *");
    if (upper == QLatin1String(".MID"))
        caption += QStringLiteral(".KAR file");
    else if (upper == QLatin1String(".KAR"))
        caption += QStringLiteral(".MID file");
    return caption;
}

QString dialogCaption(DialogMode mode, const QString& fileName)
{
    return (mode == DialogMode::Move ? QStringLiteral("Move MIDI File : ") : QStringLiteral("Rename MIDI File : "))
        + fsys::displayPath(fileName);
}

QString targetName(const MoveRequest& request)
{
    const QString ext = extOf(fsys::fileNameOf(request.source));
    QString newExt = ext;
    if (request.switchExt)
        newExt = ext.toUpper() == QLatin1String(".MID") ? QStringLiteral(".kar") : QStringLiteral(".mid");
    // Example: source "a.mid", typed "new.kar", switch on: the stem "new" plus ".kar" gives
    // "new.kar".
    return typedStem(request.typed) + newExt;
}

QString destinationPath(const MoveRequest& request)
{
    return fsys::joinPath(request.folder, targetName(request));
}

DuplicateCheck fileDuplicateCheck(const MoveRequest& request)
{
    DuplicateCheck check;
    // okEnabled stays false and the message stays empty, so the info label hides and moveOrRename
    // supplies its own text.
    if (request.source.isEmpty() || typedStem(request.typed).trimmed().isEmpty())
        return check;
    const QString name = targetName(request);
    if (name.startsWith(QLatin1Char('.'))) {
        // A hidden file vanishes from every list ("../x" becomes ".._x").
        check.message = (request.mode == DialogMode::Move ? QStringLiteral("You can't move the file like this...")
                                                          : QStringLiteral("You can't name the file like this..."))
            + QStringLiteral("\nA name that begins with \".\" would hide the file!");
        return check;
    }
    const QString upper = name.toUpper();
    std::vector<fsys::DirEntry> entries;
    fsys::listDirectory(request.folder, entries);   // an unreadable folder fails later, with its cause
    for (const fsys::DirEntry& e : entries) {
        if (e.name.toUpper() != upper)
            continue;
        // The source matches under another case only: renaming "Song.mid" to "song.mid" passes.
        // Under exactly the same name it is refused like any other file.
        if (e.name != name && fsys::sameFile(fsys::joinPath(request.folder, e.name), request.source))
            continue;   // the selected file itself, only the case changes
        check.message = (request.mode == DialogMode::Move ? QStringLiteral("You can't move the file to the selected directory...")
                                                          : QStringLiteral("You can't name the file like this..."))
            + QStringLiteral("\nA file with the same name already exists!");
        return check;
    }
    check.okEnabled = true;
    return check;
}

QString fileFilterPattern(const MoveRequest& request, bool filterOn)
{
    if (!filterOn)
        return QStringLiteral("*.mid;*.kar");
    const QString name = targetName(request);
    // Example: for "abc.kar" the pattern is "abc*.kar".
    return stemOf(name) + QLatin1Char('*') + extOf(name);
}

FileResult moveOrRename(const MoveRequest& request)
{
    const DuplicateCheck check = fileDuplicateCheck(request);
    if (!check.okEnabled) {
        FileResult refused;
        // The check's own message comes first; an empty one means either no source or a blank
        // name.
        refused.message = !check.message.isEmpty() ? check.message
            : request.source.isEmpty()             ? QStringLiteral("No file is selected.")
                                                   : QStringLiteral("No file name given.");
        return refused;
    }
    return moveFile(request.source, destinationPath(request));
}

int rowAfterMoveRename(DialogMode mode, int row, int newCount)
{
    // A renamed file keeps its row; a moved one leaves the list, so the row above it is taken.
    // Moving row 0 gives -1, and so does a rename of row 5 when only 5 files remain.
    const int next = mode == DialogMode::Rename ? row : row - 1;
    return next >= 0 && next < newCount ? next : -1;
}

} // namespace files
