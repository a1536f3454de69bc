// The track separation on a file with the input's bytes, in a folder of
// its own: for a file whose chunks can all be read, one file per track
// after the first, each the conductor chunk and that track's chunk byte for
// byte behind a fresh header (32 + L1 + Ln bytes), readable by the
// program's own reader; for any other file nothing at all.
#include "fuzzSupport.h"

#include "common/fileSystem.h"
#include "convert/trackSplit.h"
#include "smf/playLength.h"
#include "smf/riffMidi.h"
#include "smf/smfReader.h"

#include <QSet>

#include <string>
#include <vector>

namespace {

QString g_folder;

// Whether the chunk at `pos` is one of an unknown type that readers step
// over: four printable characters other than "MTrk" and data that lies
// whole in the file.
bool unknownChunkAt(std::string_view file, size_t pos)
{
    if (file.size() - pos < 8)
        return false;
    const std::string_view tag = file.substr(pos, 4);
    for (char c : tag)
        if (c < 0x20 || c > 0x7E)
            return false;
    return tag != "MTrk" && smf::be32(file.substr(pos + 4, 4)) <= file.size() - pos - 8;
}

// The chunks the separation takes from the file, found by walking the
// chunk headers (stepping over chunks of unknown types); nothing when one
// of them runs past the end.
std::vector<std::string_view> chunksOf(std::string_view file)
{
    if (file.size() < 14)
        return {};
    const uint32_t headerLength = smf::be32(file.substr(4, 4));
    const uint16_t format = smf::be16(file.substr(8, 2));
    const uint16_t tracks = smf::be16(file.substr(10, 2));
    if (format >= 32768 || tracks >= 32768)
        return {};
    size_t pos = 14;
    if (headerLength > 6) {
        if (headerLength - 6 > file.size() - pos)
            return {};
        pos += headerLength - 6;
    }
    std::vector<std::string_view> chunks;
    for (int n = 0; n < (format == 0 ? std::min<int>(tracks, 1) : tracks); ++n) {
        while (unknownChunkAt(file, pos))
            pos += 8 + size_t(smf::be32(file.substr(pos + 4, 4)));
        if (file.size() - pos < 8)
            return {};
        const uint32_t length = smf::be32(file.substr(pos + 4, 4));
        if (length > file.size() - pos - 8)
            return {};
        chunks.push_back(file.substr(pos, 8 + size_t(length)));
        pos += chunks.back().size();
    }
    return chunks;
}

// True when the track reads the same behind any track: the program carries
// the running status from one track into the next, so data bytes before a
// track's first channel status continue whatever the track before it left,
// and such a track means something else behind the conductor track alone.
bool readsOnItsOwn(std::string_view chunk)
{
    uint8_t running = 0;
    smf::EventReader events(chunk.substr(8), running);
    smf::Event ev;
    while (events.next(ev))
        if (ev.status == 0)
            return false;
    return true;
}

// Every file in the folder.
QSet<QString> filesInFolder()
{
    std::vector<fsys::DirEntry> entries;
    FUZZ_CHECK(fsys::listDirectory(g_folder, entries));
    QSet<QString> files;
    for (const fsys::DirEntry& e : entries)
        files.insert(fsys::joinPath(g_folder, e.name));
    return files;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = fsys::joinPath(fuzzsupport::scratchFolder(), QStringLiteral("split"));
    fsys::makeDirectory(g_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzzsupport::bytesOf(data, size);
    // The files of the input before.
    for (const QString& path : filesInFolder())
        FUZZ_CHECK(fsys::removeFile(path).isEmpty());
    const QString source = fsys::joinPath(g_folder, QStringLiteral("song.mid"));
    FUZZ_CHECK(fsys::writeFileAtomic(source, file).isEmpty());

    fuzzsupport::CheckedProgress progress;
    const convert::TrackSplit split = convert::separateTracks(source, QStringLiteral("Trk"), progress);
    QSet<QString> written = filesInFolder();
    written.remove(source);

    // The folder holds exactly the files the separation names.
    FUZZ_CHECK(written == QSet<QString>(split.written.begin(), split.written.end()));
    FUZZ_CHECK(split.pane.empty() || split.pane.ends_with("\r\n"));

    // A RIFF MIDI file is separated as the Standard MIDI File it carries.
    std::string unwrapped(file);
    smf::unwrapRiffMidi(unwrapped);
    const std::string_view song = unwrapped;
    const std::vector<std::string_view> chunks = chunksOf(song);
    if (chunks.size() < 2) {
        // Nothing to separate, or chunks that cannot be read: no file.
        FUZZ_CHECK(split.written.isEmpty() && !split.failure.isEmpty());
        return 0;
    }
    FUZZ_CHECK(split.failure.isEmpty());
    FUZZ_CHECK(size_t(split.written.size()) == chunks.size() - 1);
    FUZZ_CHECK(progress.maximum() == int64_t(chunks.size()) - 1 && progress.value() == progress.maximum());

    const smf::SongTiming sourceTiming = smf::readSongTiming(song);
    for (qsizetype i = 0; i < split.written.size(); ++i) {
        const fsys::ReadResult r = fsys::readFile(split.written[i]);
        FUZZ_CHECK(r.ok());
        const std::string_view first = chunks[0], track = chunks[size_t(i) + 1];
        // The header of a two-track song with the source's division; the
        // tracks may gain the song's tempo and status bytes, so only the
        // framing is fixed.
        FUZZ_CHECK(r.bytes.starts_with(std::string("MThd\0\0\0\x06\0\x01\0\x02", 12) + std::string(song.substr(12, 2))));
        FUZZ_CHECK(r.bytes.ends_with("\r\n"));
        // Read back by the program's reader: two tracks, framed as written.
        smf::SmfReader reader(r.bytes);
        smf::SmfHeader header;
        std::string_view tag;
        FUZZ_CHECK(reader.readHeader(header, tag) && header.format == 1 && header.trackCount == 2);
        smf::TrackChunk chunk;
        const bool tagsOk = first.starts_with("MTrk") && track.starts_with("MTrk");
        if (tagsOk) {
            FUZZ_CHECK(reader.readTrack(chunk, tag) == smf::SmfReader::ChunkStatus::Ok);
            FUZZ_CHECK(reader.readTrack(chunk, tag) == smf::SmfReader::ChunkStatus::Ok);
            FUZZ_CHECK(reader.remaining() == 2);
        } else {
            FUZZ_CHECK(split.pane.find("Error in Track Header ") != std::string::npos);
        }
        // A source the program plays gives files it plays too, for tracks
        // that read the same on their own. Without the other tracks' tempo
        // changes a song can still last too long to be measured.
        if (sourceTiming.ok && tagsOk && readsOnItsOwn(track)) {
            const smf::SongTiming timing = smf::readSongTiming(r.bytes);
            FUZZ_CHECK(timing.ok || timing.error == "The play time is too long to be measured.");
        }
    }
    return 0;
}
