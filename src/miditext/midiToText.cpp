/*
 * Turns a MIDI file into a listing file on disk. midiToText checks the path and derives the ".mtx"
 * path from the output folder. It then has midiTextOfFile read the file and build the whole
 * listing in memory, and writes the listing in one atomic step. Every failure puts a message in
 * the result and on the status bar, and the listing is written only when reading and listing both
 * succeeded.
 */
#include "miditext/midiToText.h"

#include "common/fileNames.h"
#include "common/fileSystem.h"
#include "smf/smfReader.h"
#include "common/fsPath.h"
#include "common/programFolder.h"

#include <QDir>

#include <new>

namespace miditext {

QString listingPathFor(const QString& midiPath, const QString& folder)
{
    const QString stem = nameStem(fsys::fileNameOf(midiPath));
    return fsys::joinPath(folder, stem + QStringLiteral(".mtx"));
}

FileListing midiTextOfFile(const QString& path, Progress& progress)
{
    FileListing result;
    // The reader reports its own failure text, and that text is passed on unchanged.
    const fsys::ReadResult file = smf::readMidiFileResult(path);
    if (!file.ok()) {
        result.message = file.message;
        return result;
    }
    try {
        result.listing = midiTextListing(file.bytes, fsys::toNativePath(path), progress);
    } catch (const std::bad_alloc&) {
        // A damaged file can list to dozens of times its size.
        result.message = QStringLiteral("its listing does not fit in memory");
        return result;
    }
    // read is set only here, after the listing was built, so callers can test this flag alone.
    result.read = true;
    return result;
}

MidiTextResult midiToText(const QString& path, Progress& progress, const QString& outputFolder)
{
    MidiTextResult result;
    // Every early exit goes through fail. It puts the same message in the result and on the status
    // bar, and returns the result as filled so far, including listingPath once that is set.
    const auto fail = [&](const QString& message) {
        result.message = message;
        progress.setStatus(message);
        return result;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file is selected: select a MIDI file in the file list first."));

    progress.setCaption(QString::fromLatin1(kMidiTextCaption));
    result.listingPath = listingPathFor(path, outputFolder.isEmpty() ? programFolder() : outputFolder);
    // A file whose name ends in ".mtx" in the output folder would be
    // replaced by its own listing.
    if (QDir::cleanPath(result.listingPath) == QDir::cleanPath(path))
        return fail(QStringLiteral("%1 is itself a MIDI-text file name; its listing would replace it.")
                        .arg(fsys::displayPath(path)));

    FileListing file = midiTextOfFile(path, progress);
    if (!file.read)
        return fail(QStringLiteral("Cannot list %1: %2.").arg(fsys::displayPath(path), file.message));
    // writeFileAtomic returns an empty string on success; any other text is the error to show.
    const QString writeError = fsys::writeFileAtomic(result.listingPath, file.listing.text);
    if (!writeError.isEmpty())
        return fail(writeError);

    result.written = true;
    // A non-MIDI file's listing is still written, and its message takes precedence over an early
    // end.
    if (file.listing.notMidi)
        result.message = QString::fromLatin1(kNotMidiText);
    else if (!file.listing.endedEarly.empty()) {
        result.message = QString::fromStdString(file.listing.endedEarly);
        result.endedEarly = true;
    }
    progress.setStatus(QStringLiteral("MIDI-text written to %1").arg(fsys::displayPath(result.listingPath)));
    return result;
}

} // namespace miditext
