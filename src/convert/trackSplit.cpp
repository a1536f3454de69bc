#include "convert/trackSplit.h"

#include "common/codePage.h"
#include "common/fileNames.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "smf/smfReader.h"

#include <algorithm>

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

TrackSplit separateTracks(const QString& source, const QString& expansion, Progress& progress)
{
    TrackSplit split;
    const QString folder = fsys::folderOf(source);
    const QString fileName = fsys::fileNameOf(source);
    const QString base = fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
    progress.setCaption(QStringLiteral("Writing tracks in ") + base + QStringLiteral(" to separate files..."));

    const fsys::ReadResult file = fsys::readFile(source);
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

    const std::string header = std::string("MThd\0\0\0\x06\0\x01\0\x02", 12) + division;
    const QString prefix = QLatin1Char('-') + expansion;
    progress.setRange(last - 1);
    for (int n = 2; n <= last; ++n) {
        const QString name = trackNameText(trackNameBytes(chunks[size_t(n - 1)]));
        const QString trackFile = trackFileName(base + prefix + trackNumberText(n, trackCount), name);
        const QString path = fsys::joinPath(folder, trackFile);
        const QString failure = fsys::writeFileAtomic(path, header + std::string(chunks[0])
                                                                 + std::string(chunks[size_t(n - 1)]) + kCrLf);
        if (!failure.isEmpty())
            return failed(split, QStringLiteral("%1. %2 of %3 track files were written.")
                                     .arg(failure)
                                     .arg(split.written.size())
                                     .arg(last - 1));
        split.written << path;
        progress.setValue(n - 1);
    }
    return split;
}

} // namespace convert
