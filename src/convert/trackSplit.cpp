#include "convert/trackSplit.h"

#include "convert/trackStandAlone.h"
#include "common/codePage.h"
#include "common/fileNames.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "smf/smfReader.h"

#include <algorithm>
#include <vector>

namespace convert {

namespace {

constexpr const char* kCrLf = "\r\n";

// The track's name from its first FF 03, or else its first FF 04 event,
// blanks trimmed; `chunk` is the whole chunk, header included.
std::string trackNameBytes(std::string_view chunk)
{
    size_t at = chunk.find("\xFF\x03");
    if (at == std::string_view::npos)
        at = chunk.find("\xFF\x04");
    if (at == std::string_view::npos)
        return {};
    size_t pos = at + 2;
    const double length = smf::readVlq(chunk, pos);
    const size_t take = length >= double(chunk.size() - pos) ? chunk.size() - pos : size_t(length);
    std::string_view name = chunk.substr(pos, take);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    return std::string(name);
}

// A track name fit for a file name: control characters (a NUL or a line
// break would cut or break the name) become "_"; the characters that no
// file name may hold are cleaned with the whole name.
QString trackNameText(std::string_view bytes)
{
    QString name = fromCp1252(bytes);
    for (QChar& c : name)
        if (c.unicode() < 32)
            c = QLatin1Char('_');
    return name;
}

// Track number n (2 and up) as it appears in the file name: n - 1, padded
// to the width that the track count needs (two digits from 10 tracks,
// three from 100).
QString trackNumberText(int n, int trackCount)
{
    QString number = QString::number(n - 1);
    if (trackCount > 9 && n < 11)
        number.prepend(QLatin1Char('0'));
    if (trackCount > 99 && n < 101)
        number.prepend(QLatin1Char('0'));
    return number;
}

// A file name holds at most 255 bytes on the file systems the program runs
// on. A track name is a text of any length (some files keep a sentence or
// a whole notice there), so it is shortened until the track's file name
// fits; otherwise that file, and every one after it, could not be written.
constexpr size_t kMaxFileNameBytes = 255;

QString trackFileName(const QString& stem, QString trackName)
{
    trackName.truncate(qsizetype(kMaxFileNameBytes));   // a character takes one byte or more
    for (;;) {
        const QString name = fileNameCheck(stem + (trackName.isEmpty() ? QString() : QLatin1Char('-') + trackName)
                                           + QStringLiteral(".mid"));
        if (trackName.isEmpty() || fsys::toNativePath(name).size() <= kMaxFileNameBytes)
            return name;
        trackName.chop(1);
        while (trackName.endsWith(QLatin1Char(' ')))
            trackName.chop(1);
    }
}

TrackSplit failed(TrackSplit split, const QString& reason)
{
    split.pane += toCp1252(reason) + kCrLf;
    split.failure = reason;
    return split;
}

} // namespace

TrackSplit separateTracks(const QString& source, const QString& expansion, Progress& progress, const AskReplace& ask)
{
    TrackSplit split;
    const QString folder = fsys::folderOf(source);
    const QString fileName = fsys::fileNameOf(source);
    const QString base = nameStem(fileName);
    progress.setCaption(QStringLiteral("Writing tracks in ") + base + QStringLiteral(" to separate files..."));

    const fsys::ReadResult file = smf::readMidiFileResult(source);
    if (!file.ok())
        return failed(split, QStringLiteral("Cannot read %1: %2.").arg(fsys::displayPath(source), file.message));
    const std::string_view bytes = file.bytes;
    if (bytes.size() < 14)
        return failed(split, QStringLiteral("The file is too short to be a MIDI file. No track files were written."));
    smf::SmfReader reader(bytes);
    smf::SmfHeader fields;
    std::string_view tag;
    const bool headerRead = reader.readHeader(fields, tag);
    if (tag != "MThd")
        split.pane += std::string("Error in File Header ") + " !" + kCrLf;
    const uint16_t format = fields.format;
    const uint16_t trackCount = fields.trackCount;
    const std::string division{char(fields.divisionHigh), char(fields.divisionLow)};
    if (format >= 32768 || trackCount >= 32768)
        return failed(split, QStringLiteral("The file header gives format %1 and %2 tracks, which no MIDI file has. "
                                            "No track files were written.")
                                 .arg(format)
                                 .arg(trackCount));
    if (!headerRead)
        return failed(split, QStringLiteral("The file header runs past the end of the file. "
                                            "No track files were written."));

    // The track chunks, exactly as they are in the file; chunks of other
    // types between them are left out. A format 0 file has one track
    // whatever its header says.
    const int toRead = format == 0 ? std::min<int>(1, trackCount) : trackCount;
    std::vector<std::string_view> chunks;
    for (int n = 1; n <= toRead; ++n) {
        reader.skipForeignChunks();
        smf::SmfReader::Chunk chunk;
        if (reader.readChunk(chunk) != smf::SmfReader::ChunkStatus::Ok)
            return failed(split, QStringLiteral("Track %1 runs past the end of the file. No track files were written.")
                                     .arg(n));
        if (chunk.tag != "MTrk")
            split.pane = "Error in Track Header " + std::to_string(n) + " !" + kCrLf;
        chunks.push_back(chunk.whole);
    }
    const int last = std::min<int>(trackCount, int(chunks.size()));
    if (last < 2) {
        // Nothing to separate; the pane stays as it is.
        split.failure = format == 0 ? QStringLiteral("A format 0 file holds one track: there is nothing to separate.")
                                    : QStringLiteral("The file has only one track: there is nothing to separate.");
        return split;
    }

    // The running status each chunk finds when the song is read whole.
    std::vector<uint8_t> carried(chunks.size(), 0);
    for (size_t i = 1; i < chunks.size(); ++i)
        carried[i] = runningStatusAfter(chunks[i - 1], carried[i - 1]);
    const uint64_t firstEnd = endTickOf(chunks[0], 0);

    const std::string header = std::string("MThd\0\0\0\x06\0\x01\0\x02", 12) + division;
    const QString prefix = QLatin1Char('-') + expansion;

    // Every name is settled before the first file is written, so a Cancel
    // leaves the folder as it was.
    std::vector<WriteTarget> targets;
    QStringList taken;
    for (int n = 2; n <= last; ++n) {
        const std::string_view chunk = chunks[size_t(n - 1)];
        const QString name = trackNameText(trackNameBytes(chunk));
        const QString trackFile = trackFileName(base + prefix + trackNumberText(n, trackCount), name);
        const WriteTarget target = chooseWriteTarget(fsys::joinPath(folder, trackFile), ask, false, taken);
        if (target.cancelled())
            return failed(split, QStringLiteral("%1 already exists and was not replaced. No track files were written.")
                                     .arg(fsys::displayPath(fsys::joinPath(folder, trackFile))));
        taken << target.path;
        targets.push_back(target);
    }

    progress.setRange(last - 1);
    for (int n = 2; n <= last; ++n) {
        const WriteTarget& target = targets[size_t(n - 2)];
        const std::string_view chunk = chunks[size_t(n - 1)];
        // The tempo and signatures that other tracks hold, when the first
        // track has none; not for format 2, whose tracks are songs of their
        // own, each with its own tempo.
        std::string first(chunks[0]);
        if (format != 2) {
            std::vector<std::string_view> others;
            for (int i = 2; i <= last; ++i)
                if (i != n)
                    others.push_back(chunks[size_t(i - 1)]);
            const uint64_t until = std::max(firstEnd, endTickOf(chunk, carried[size_t(n - 1)]));
            first = withSongState(chunks[0], songStateMissingFrom(chunks[0], others), until);
        }
        const QString failure = fsys::writeFileAtomic(
            target.path, header + first + withOwnStatus(chunk, carried[size_t(n - 1)]) + kCrLf,
            target.replace ? fsys::CopyMode::Replace : fsys::CopyMode::NoReplace);
        if (!failure.isEmpty())
            return failed(split, QStringLiteral("%1. %2 of %3 track files were written.")
                                     .arg(failure)
                                     .arg(split.written.size())
                                     .arg(last - 1));
        split.written << target.path;
        progress.setValue(n - 1);
    }
    return split;
}

} // namespace convert
