/*
 * Builds the per-file operations of batch jobs: each returned function takes one selected path and
 * a Progress and reports a FileOutcome, either done with the files written, skipped with a reason,
 * or failed with a message. Every operation first checks that the file still exists, then hands
 * the work to a copy, move, delete, conversion or listing routine and translates its result. Copy
 * and conversion pass "replace this file?" questions through a recorder, so a refused replacement
 * shows up as a skipped file that names what was in the way rather than as a failure.
 */
#include "files/batchOperations.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "convert/convertFile.h"
#include "files/fileOperations.h"
#include "miditext/midiToText.h"

namespace files {

namespace {

using batch::FileOutcome;

// Messages name only the file, not its folder.
QString shown(const QString& path)
{
    return fsys::displayPath(fsys::fileNameOf(path));
}

// A file that went away between the selection and its turn in the job.
bool gone(const QString& path, FileOutcome& outcome)
{
    if (fsys::fileInfo(path).exists)
        return false;
    outcome = FileOutcome::failed(QStringLiteral("the file no longer exists"));
    return true;
}

// Answers every "replace this file?" with the caller's answer (Cancel when
// there is none) and remembers the file that was refused.
AskReplace refusalRecorder(const AskReplace& ask, QString& refused)
{
    // The lambda holds `refused` by reference, so the returned AskReplace must not outlive the
    // caller's string; each Cancel overwrites it, so it keeps the last refused path.
    return [ask, &refused](const QString& path, ReplaceReason reason) {
        const ReplaceChoice choice = ask ? ask(path, reason) : ReplaceChoice::Cancel;
        if (choice == ReplaceChoice::Cancel)
            refused = path;
        return choice;
    };
}

QString inTheWay(const QString& path)
{
    return QStringLiteral("%1 already exists; it was left as it is").arg(shown(path));
}

} // namespace

batch::FileOperation copyEach()
{
    return [](const QString& path, Progress&) {
        FileOutcome outcome;
        if (gone(path, outcome))
            return outcome;
        QString refused;
        // With no answer given, every question about an existing target is a Cancel, so copying
        // never replaces a file.
        const FileResult r = fileCopy(path, refusalRecorder({}, refused));
        if (r.cancelled)
            return FileOutcome::skipped(inTheWay(refused));
        if (!r.ok())
            return FileOutcome::failed(r.message);
        return FileOutcome::done({r.path});
    };
}

batch::FileOperation moveEach(const QString& folder)
{
    return [folder](const QString& path, Progress&) {
        FileOutcome outcome;
        if (gone(path, outcome))
            return outcome;
        const QString destination = fsys::joinPath(folder, fsys::fileNameOf(path));
        // Checked before the existence test, because a file moved onto its own place would
        // otherwise count as being in the way.
        if (fsys::sameFile(path, destination))
            return FileOutcome::skipped(QStringLiteral("it is already in that directory"));
        // An existing file at the destination is left untouched and the move is skipped rather
        // than replacing it.
        if (fsys::fileInfo(destination).exists)
            return FileOutcome::skipped(inTheWay(destination));
        const FileResult r = moveFile(path, destination);
        if (!r.ok())
            return FileOutcome::failed(r.message);
        return FileOutcome::done({r.path});
    };
}

batch::FileOperation deleteEach()
{
    return [](const QString& path, Progress&) {
        FileOutcome outcome;
        if (gone(path, outcome))
            return outcome;
        const FileResult r = deleteFile(path);
        return r.ok() ? FileOutcome::done() : FileOutcome::failed(r.message);
    };
}

batch::FileOperation convertEach(const QString& code, const SettingsStore::Tools& tools, const AskReplace& ask)
{
    return [code, tools, ask](const QString& path, Progress& progress) {
        FileOutcome outcome;
        if (gone(path, outcome))
            return outcome;
        QString refused;
        convert::PlugInOptions options;
        options.askReplace = refusalRecorder(ask, refused);
        const convert::ConvertResult r = convert::convertFile(code, path, tools, progress, options);
        if (!r.ok()) {
            // A refusal counts as a skip only when nothing was written; if some files were already
            // written, the outcome is a failure that still lists them in `written`.
            if (!refused.isEmpty() && r.newFiles.isEmpty())
                return FileOutcome::skipped(inTheWay(refused));
            outcome = FileOutcome::failed(r.failure);
            outcome.written = r.newFiles;
            return outcome;
        }
        return FileOutcome::done(r.newFiles);
    };
}

batch::FileOperation midiTextEach(const QString& outputFolder)
{
    return [outputFolder](const QString& path, Progress& progress) {
        FileOutcome outcome;
        if (gone(path, outcome))
            return outcome;
        const miditext::MidiTextResult r = miditext::midiToText(path, progress, outputFolder);
        // Success depends on `written` alone; the message is kept as the reason even when listing
        // succeeded.
        if (!r.written)
            return FileOutcome::failed(r.message);
        outcome = FileOutcome::done({r.listingPath});
        outcome.reason = r.message;   // a file that is not a MIDI file is still listed
        return outcome;
    };
}

} // namespace files
