#include "catalog/catalogEntry.h"

#include "catalog/contentCache.h"
#include "catalog/musicPrint.h"
#include "catalog/songTexts.h"
#include "catalog/trackScan.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "smf/playLength.h"
#include "smf/riffMidi.h"
#include "smf/smfReader.h"

#include <xxhash.h>

namespace catalog {

namespace {

// The largest file the catalogue reads whole. Far above any real MIDI
// file; a stray disk image named ".mid" is listed as damaged instead of
// taking memory from every worker thread.
constexpr uint64_t kMaxCatalogBytes = 16ull * 1024 * 1024;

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

// The Standard MIDI File in a file's bytes: the file itself, or the one a
// RIFF MIDI file carries (smf/riffMidi.h; as the file loaders unwrap it).
std::string_view songBytes(std::string_view file)
{
    const smf::RiffMidi riff = smf::findRiffMidiData(file);
    return riff.wrapping == smf::RiffWrapping::None ? file : file.substr(riff.offset, riff.length);
}

// One pass over the events of a song whose timing has been read: its notes
// go to the music print (timed by the tempo map already read), its meta
// events to the texts.
void scanEvents(std::string_view song, MusicPrinter& printer, SongTextCollector& texts)
{
    struct Visitor {
        MusicPrinter& printer;
        SongTextCollector& texts;
        void meta(uint64_t, uint8_t type, std::string_view data) { texts.meta(type, data); }
        void channel(uint64_t tick, uint8_t status, std::string_view data) { printer.channelEvent(tick, status, data); }
    } visitor{printer, texts};
    smf::SmfReader reader(song);
    smf::SmfHeader header;
    std::string_view tag;
    reader.readHeader(header, tag);
    uint8_t runningStatus = 0;   // carries over from one track to the next
    for (int t = 0; t < header.trackCount; ++t) {
        smf::TrackChunk track;
        if (reader.readTrack(track, tag) != smf::SmfReader::ChunkStatus::Ok)
            break;
        texts.beginTrack(t);
        scanTrack(track.data, runningStatus, visitor);
    }
}

// Fills in what the song's bytes say: the header's facts, the length, the
// texts and the prints. True when the title came from the song's texts.
bool readSong(std::string_view file, CatalogEntry& entry, const textcodec::TextDecoding& decoding)
{
    const std::string_view song = songBytes(file);
    const smf::SongTiming timing = smf::readSongTiming(song);
    if (timing.header.trackCount > 0 || timing.ok) {
        entry.format = timing.header.format;
        entry.tracks = timing.header.trackCount;
    }
    if (!timing.ok) {
        entry.damaged = true;
        entry.error = QString::fromStdString(timing.error);
        return false;
    }
    entry.lengthMs = timing.lengthMs;

    thread_local MusicPrinter printer;
    printer.start(timing);
    SongTextCollector collector;
    scanEvents(song, printer, collector);
    const MusicPrint print = printer.finish();
    entry.music = print.music;
    entry.keyFree = print.keyFree;

    const SongTexts texts = collector.finish();
    const std::string title = texts.lyrics.title();
    if (!title.empty())
        entry.title = textcodec::decode(title, decoding);
    entry.copyright = textcodec::decode(texts.copyright, decoding);
    entry.trackNames = joinDecoded(texts.trackNames, decoding);
    if (!texts.lyrics.lines.empty()) {
        // One code page for all the lines, settled as the karaoke window does.
        const textcodec::CodePage page = texts.lyrics.displayPage(decoding);
        QStringList lines;
        lines.reserve(qsizetype(texts.lyrics.lines.size()));
        for (const smf::LyricLine& line : texts.lyrics.lines)
            lines << textcodec::decode(line.text, page);
        entry.lyrics = lines.join(QLatin1Char('\n'));
    }
    return !title.empty();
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

CatalogEntry readCatalogEntry(const QString& path, const textcodec::TextDecoding& decoding, ContentCache* cache)
{
    CatalogEntry entry;
    entry.path = path;
    entry.title = titleFromFileName(path);

    const fsys::ReadResult read = fsys::readFile(path, kMaxCatalogBytes);
    fsys::FileStat stat;
    if (read.opened)
        stat = *read.opened;
    else
        fsys::fileStat(path, stat);
    entry.size = stat.size;
    entry.modifiedSeconds = stat.modifiedSeconds;
    entry.inode = stat.id.inode;
    if (!read.ok()) {
        entry.damaged = true;
        entry.error = read.message;
        entry.vanished = read.error == fsys::ReadError::NotFound;
        return entry;
    }
    const std::string& bytes = read.bytes;
    entry.size = bytes.size();
    entry.contentHash = XXH3_64bits(bytes.data(), bytes.size());
    if (cache && cache->fill(entry))
        return entry;
    const bool titleFromTexts = readSong(bytes, entry, decoding);
    if (cache)
        cache->keep(entry, titleFromTexts);
    return entry;
}

} // namespace catalog
