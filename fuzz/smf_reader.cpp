// The Standard MIDI File reader and the information scanner, with every
// filter of the report on and a signature keys file, so that every branch
// of the scan and of the copyright check is reachable.
#include "fuzzSupport.h"

#include "common/fileSystem.h"
#include "smf/infoScan.h"
#include "smf/smfReader.h"

#include <QTemporaryDir>

namespace {

QString g_keysPath;

// The event grammar on every track: it always advances, stays inside the
// track and stops after an end of track.
void walkTracks(std::string_view file)
{
    smf::SmfReader reader(file);
    smf::SmfHeader header;
    std::string_view tag;
    reader.readHeader(header, tag);
    uint8_t running = 0;
    for (int n = 0; n < 64 && !reader.atEnd(); ++n) {
        smf::TrackChunk chunk;
        const auto status = reader.readTrack(chunk, tag);
        FUZZ_CHECK(reader.position() <= file.size());
        if (status == smf::SmfReader::ChunkStatus::BadTag)
            break;
        smf::EventReader events(chunk.data, running);
        smf::Event ev;
        size_t count = 0, last = 0;
        while (events.next(ev)) {
            FUZZ_CHECK(events.position() > last && events.position() <= chunk.data.size());
            FUZZ_CHECK(ev.data.empty()
                       || (ev.data.data() >= chunk.data.data()
                           && ev.data.data() + ev.data.size() <= chunk.data.data() + chunk.data.size()));
            last = events.position();
            ++count;
            FUZZ_CHECK(count <= chunk.data.size());
            if (ev.isEndOfTrack())
                FUZZ_CHECK(!events.next(ev));
        }
        smf::MetaScanner scanner(chunk.data);
        smf::MetaEvent meta;
        while (scanner.next(meta))
            FUZZ_CHECK(scanner.position() <= chunk.data.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static QTemporaryDir dir;
    g_keysPath = fsys::joinPath(dir.path(), QStringLiteral("CVT Copyright.txt"));
    fsys::writeFileAtomic(g_keysPath, "Acme\r\n  karaoke  \r\nMusic\r\n\r\nc\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzzsupport::bytesOf(data, size);
    walkTracks(file);

    fuzzsupport::CheckedProgress progress;
    const smf::InfoResult r = smf::infoScanBytes(file, smf::InfoSettings::allOn(), progress, g_keysPath);
    FUZZ_CHECK(progress.maximum() == int64_t(size));
    // The report grows with the file, never beyond a small multiple of it
    // (a lyric of line feeds gives the largest: 10 bytes per byte).
    FUZZ_CHECK(r.report.size() <= 16 * size + 512);
    // The alert quotes a text of the file.
    FUZZ_CHECK(!r.alert || file.find(r.alertText) != std::string_view::npos);
    // Any file error is reported in the text as well.
    FUZZ_CHECK(!r.error || r.report.find("ERROR: ") != std::string::npos);
    return 0;
}
