#include "catalog/catalogEntry.h"

#include "catalog/musicPrint.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "smf/lyrics.h"
#include "smf/playLength.h"
#include "smf/smfReader.h"

#include <xxhash.h>

namespace catalog {

namespace {

// The largest file the catalogue reads whole. Far above any real MIDI
// file; a stray disk image named ".mid" is listed as damaged instead of
// taking memory from every worker thread.
constexpr uint64_t kMaxCatalogBytes = 16ull * 1024 * 1024;

// Copyright notices and track names of all tracks, as bytes.
struct TrackTexts {
    std::string copyright;
    std::vector<std::string> trackNames;
};

TrackTexts readTrackTexts(std::string_view file)
{
    TrackTexts texts;
    smf::SmfReader reader(file);
    smf::SmfHeader header;
    std::string_view tag;
    if (!reader.readHeader(header, tag))
        return texts;
    uint8_t running = 0;
    for (int t = 0; t < header.trackCount; ++t) {
        smf::TrackChunk track;
        if (reader.readTrack(track, tag) != smf::SmfReader::ChunkStatus::Ok)
            break;
        smf::EventReader events(track.data, running);
        smf::Event ev;
        while (events.next(ev)) {
            if (!ev.isMeta())
                continue;
            if (ev.metaType == smf::kCopyright && texts.copyright.empty())
                texts.copyright = std::string(ev.data);
            else if (ev.metaType == smf::kTrackName && !ev.data.empty())
                texts.trackNames.emplace_back(ev.data);
        }
    }
    return texts;
}

QString joinDecoded(const std::vector<std::string>& parts, const textcodec::TextDecoding& decoding)
{
    std::string all;
    for (const std::string& p : parts) {
        if (!all.empty())
            all += '\n';
        all += p;
    }
    return textcodec::decode(all, decoding);
}

} // namespace

QString titleFromFileName(const QString& path)
{
    QString name = fsys::displayPath(fsys::fileNameOf(path));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    return name;
}

CatalogEntry readCatalogEntry(const QString& path, uint64_t size, int64_t modifiedSeconds,
                              const textcodec::TextDecoding& decoding)
{
    CatalogEntry entry;
    entry.path = path;
    entry.size = size;
    entry.modifiedSeconds = modifiedSeconds;
    entry.title = titleFromFileName(path);

    const fsys::ReadResult read = fsys::readFile(path, kMaxCatalogBytes);
    if (!read.ok()) {
        entry.damaged = true;
        entry.error = read.message;
        return entry;
    }
    const std::string& bytes = read.bytes;
    entry.size = bytes.size();
    entry.contentHash = XXH3_64bits(bytes.data(), bytes.size());

    std::vector<smf::TimedEvent> events;
    const smf::SongTiming timing = smf::readSongTiming(bytes, &events);
    if (timing.header.trackCount > 0 || timing.ok) {
        entry.format = timing.header.format;
        entry.tracks = timing.header.trackCount;
    }
    if (!timing.ok) {
        entry.damaged = true;
        entry.error = QString::fromStdString(timing.error);
        return entry;
    }
    entry.lengthMs = timing.lengthMs;
    const MusicPrint print = musicPrintOf(events);
    entry.music = print.music;
    entry.keyFree = print.keyFree;
    events.clear();
    events.shrink_to_fit();

    const smf::Lyrics lyrics = smf::readLyrics(bytes);
    const TrackTexts texts = readTrackTexts(bytes);
    const std::string title = lyrics.title();   // "@T", else the first track's name
    if (!title.empty())
        entry.title = textcodec::decode(title, decoding);
    entry.copyright = textcodec::decode(texts.copyright, decoding);
    entry.trackNames = joinDecoded(texts.trackNames, decoding);
    if (!lyrics.empty()) {
        const textcodec::CodePage page = lyrics.displayPage(decoding);
        QStringList lines;
        lines.reserve(qsizetype(lyrics.lines.size()));
        for (const smf::LyricLine& line : lyrics.lines)
            lines << textcodec::decode(line.text, page);
        entry.lyrics = lines.join(QLatin1Char('\n'));
    }
    return entry;
}

} // namespace catalog
