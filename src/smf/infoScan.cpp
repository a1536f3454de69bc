#include "smf/infoScan.h"

#include "common/codePage.h"
#include "common/fsPath.h"
#include "common/numberText.h"
#include "smf/karaoke.h"
#include "smf/smfReader.h"

#include <cmath>

namespace smf {

namespace {

constexpr const char* kCrLf = "\r\n";

// The per-track collections, in the order they are written out.
struct TrackBuffers {
    // error is left out of resetForTrack; once fail writes it the track loop stops, so it is
    // written only with the failing track.
    std::string error, copyright, lyrics, name, instrument, text, marker, cue, prefix, tempo, smpte,
        timeSig;

    // The text buffer keeps the karaoke marker across tracks.
    void resetForTrack()
    {
        copyright.clear();
        lyrics.clear();
        name.clear();
        instrument.clear();
        // The text buffer goes through textBufferNextTrack, so a karaoke-mode buffer keeps its
        // marker into the next track.
        textBufferNextTrack(text);
        marker.clear();
        cue.clear();
        prefix.clear();
        tempo.clear();
        smpte.clear();
        timeSig.clear();
    }

    bool hasTexts() const
    {
        return !copyright.empty() || !lyrics.empty() || !name.empty() || !instrument.empty()
            || !text.empty() || !marker.empty() || !cue.empty();
    }

    void writeTo(std::string& out, int track) const
    {
        // The track heading appears only for tracks after the first that hold texts; a track with
        // only tempo, SMPTE, time signature, prefix or error lines gets none.
        if (hasTexts() && track > 0) {
            out += "\r\n\r\n**** Track";
            out += numberText(track);
            out += " ****";
        }
        for (const std::string* b : {&error, &copyright, &lyrics, &name, &instrument})
            out += *b;
        // A karaoke-mode buffer is written through textBufferOutput, so the marker itself never
        // reaches the report.
        if (!text.empty())
            out += textBufferOutput(text);
        for (const std::string* b : {&marker, &cue, &prefix, &tempo, &smpte, &timeSig})
            out += *b;
    }
};

std::string headerLines(const SmfHeader& h)
{
    std::string out = "MIDI File Format" + numberText(h.format);
    // The first chunk is not counted: trackCount 4 gives t = 3 and "tracks", trackCount 2 gives
    // "track", trackCount 1 prints no count.
    const int t = int(h.trackCount) - 1;
    if (t > 0) {
        out += " containing" + numberText(t) + " track";
        if (t > 1)
            out += 's';
    }
    out += '.';
    out += kCrLf;
    if (h.timeBase() == TimeBase::Frames) {
        out += "Frame synchronisation";
    } else {
        out += "Time synchronisation with a resolution of" + numberText(h.ticksPerQuarter())
            + " ticks per quarter-note.";
    }
    out += kCrLf;
    return out;
}

uint8_t byteAt(std::string_view data, size_t i)
{
    // Cast to uint8_t so bytes above 127 read as 128 to 255 rather than negative before the +1 or
    // the power of two.
    return uint8_t(data[i]);
}

// Handles one meta event. Returns false when its data cannot be used
// (too short for its type, or a zero tempo): the track is then broken.
// `scratch` receives the text the copyright check is to compare; `compare`
// is false for the events that are never compared (tempo, SMPTE offset and
// time signature while they are reported).
bool dispatchMeta(const MetaEvent& ev, int track, const InfoSettings& s, TrackBuffers& b,
                  std::string& scratch, bool& compare)
{
    // compare starts true, so an event is compared unless a reported timing event turns it off.
    compare = true;
    std::string_view data = ev.data;
    switch (ev.type) {
    case kText:
        if (s.text) {
            scratch.assign(data);
            // textEventAppend may have cut scratch down to a karaoke field value or cleared it, so
            // it must not be reassigned from data at the end.
            textEventAppend(b.text, scratch);
            return true; // scratch now holds the text to compare
        }
        break;
    case kCopyright:
        if (s.copyright) {
            b.copyright += "\r\nCopyright notice: ";
            b.copyright += data;
        }
        break;
    case kTrackName:
        if (s.tracks) {
            b.name += track > 0 ? "\r\nTrack name: " : "\r\nArrangement name: ";
            b.name += data;
        }
        break;
    case kInstrument:
        if (s.instruments) {
            b.instrument += "\r\nInstrument name: ";
            b.instrument += data;
        }
        break;
    case kLyric:
        if (s.lyrics)
            lyricAppend(b.lyrics, data);
        break;
    case kMarker:
        if (s.markers) {
            b.marker += "\r\nMarker: ";
            b.marker += data;
        }
        break;
    case kCuePoint:
        if (s.cuePoints) {
            b.cue += "\r\nCue point: ";
            b.cue += data;
        }
        break;
    case kChannelPrefix:
        if (s.channelPrefix) {
            if (data.empty())
                return false;
            b.prefix += "\r\nMIDI channel prefix: Channel";
            // The channel byte counts from zero: byte 0 is shown as Channel 1.
            b.prefix += numberText(byteAt(data, 0) + 1);
        }
        break;
    case kTempo:
        if (s.tempo) {
            compare = false;
            return tempoLine(b.tempo, data);
        }
        break;
    case kSmpteOffset:
        if (s.smpte) {
            compare = false;
            // Five bytes are read as hours, minutes, seconds, frames and fractional frames; fewer
            // breaks the track.
            if (data.size() < 5)
                return false;
            b.smpte += "\r\nSMPTE offset: " + bareNumberText(byteAt(data, 0)) + " hrs, "
                + bareNumberText(byteAt(data, 1)) + " min, " + bareNumberText(byteAt(data, 2))
                + " sec, " + bareNumberText(byteAt(data, 3)) + "." + bareNumberText(byteAt(data, 4))
                + " frames";
        }
        break;
    case kTimeSignature:
        if (s.timeSig) {
            compare = false;
            if (data.size() < 2)
                return false;
            // The denominator is stored as a power of two: bytes 6 and 3 give "6/8".
            b.timeSig += "\r\nTime signature: " + bareNumberText(byteAt(data, 0)) + "/"
                + bareNumberText(std::pow(2.0, byteAt(data, 1)));
        }
        break;
    default:
        break;
    }
    // Disabled and unhandled event types fall through to here, so their raw data is still
    // compared; tempo, SMPTE and time signature skip the check only while they are reported.
    scratch.assign(data);
    return true;
}

} // namespace

bool tempoLine(std::string& buffer, std::string_view data)
{
    if (data.size() < 3)
        return false;
    // Microseconds per quarter note as a 24-bit big-endian number.
    const double us = double(uint8_t(data[0])) * 65536 + double(uint8_t(data[1])) * 256 + uint8_t(data[2]);
    if (us == 0)
        return false;
    // Tenths of a beat per minute, cut off toward zero.
    const double bpm = std::floor(60 / (us / 10000000)) / 10;
    buffer += "\r\nSet tempo: ";
    buffer += numberText(bpm);
    buffer += " BPM";
    return true;
}

void lyricAppend(std::string& buffer, std::string_view data)
{
    // A lone line feed is dropped entirely, so it opens no empty line.
    if (data.size() == 1 && data[0] == '\n')
        return;
    constexpr std::string_view kLine = "\r\nLyric:  ";
    // Only the first lyric of a buffer opens a line; later syllables run on after it.
    if (buffer.empty())
        buffer += kLine;
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        // Each of LF, VT, FF and CR is dropped and opens its own line: "a\r\nb" adds "a", an empty
        // "Lyric:  " line, then a line with "b".
        if (c >= 10 && c <= 13) {
            buffer.append(data.substr(start, i - start));
            buffer += kLine;
            start = i + 1;
        }
    }
    buffer.append(data.substr(start));
}

InfoResult infoScanBytes(std::string_view file, const InfoSettings& settings, Progress& progress,
                         const QString& keysPath)
{
    InfoResult result;
    std::string& out = result.report;
    CopyrightCheck copyright(keysPath);
    TrackBuffers b;
    SmfReader reader(file);
    // The range is the whole file size; the value later follows the reader's position.
    progress.setRange(int64_t(file.size()));
    progress.setValue(0);

    // fail sets result.error, which ends the track loop after the current track has been written.
    auto fail = [&](std::string text) {
        b.error += text;
        result.error = true;
    };

    int n = 0;
    SmfHeader header;
    std::string_view tag;
    const bool headerRead = reader.readHeader(header, tag);
    // A full four-byte tag that is not MThd is reported as a mismatch first; otherwise a short
    // header is reported as a length error for chunk 0, and only then the format is checked.
    if (tag.size() == 4 && tag != "MThd")
        fail(headerMismatchText(tag));
    else if (!headerRead)
        fail(chunkLengthText(0)); // the file ends inside the header
    else if (header.format > 2)
        fail(wrongTypeReportText());

    if (result.error) {
        // After a header error only the error buffer reaches the report, as track 0, so no
        // heading.
        b.writeTo(out, 0);
    } else {
        if (settings.header)
            out += headerLines(header);
        progress.setValue(int64_t(reader.position()));

        std::string scratch;
        do {
            b.resetForTrack();
            TrackChunk chunk;
            const SmfReader::ChunkStatus status = reader.readTrack(chunk, tag);
            if (status == SmfReader::ChunkStatus::BadTag) {
                fail(trackMismatchText(n, tag));
            } else if (status == SmfReader::ChunkStatus::Truncated) {
                fail(chunkLengthText(n));
            } else {
                // The file offset where the chunk's data begins, so scanner positions map back to
                // file offsets for progress.
                const size_t dataStart = reader.position() - chunk.data.size();
                MetaScanner scanner(chunk.data);
                MetaEvent ev;
                unsigned events = 0;
                while (scanner.next(ev)) {
                    // End of Track stops the scan; any bytes after it in the chunk are not read.
                    if (ev.type == kEndOfTrack)
                        break;
                    bool compare = true;
                    if (!dispatchMeta(ev, n, settings, b, scratch, compare)) {
                        fail(chunkLengthText(n));
                        break;
                    }
                    if (compare && settings.copyrightAlert)
                        copyright.check(scratch);
                    // Progress is set and yields only every 64th event, and once more after each
                    // track.
                    if ((++events & 63) == 0) {
                        progress.setValue(int64_t(dataStart + scanner.position()));
                        progress.yield();
                    }
                }
            }
            // Written even after a failure, so the lines collected before the break precede the
            // error text.
            b.writeTo(out, n);
            progress.setValue(int64_t(reader.position()));
            progress.yield();
            ++n;
        } while (n < int(header.trackCount) && !result.error);
    }

    // The unreadable-keys note is added after all tracks, also when the scan failed.
    if (copyright.keysUnreadable()) {
        out += "\r\n\r\nCopyright alert: the signature keys file cannot be read: ";
        out += toCp1252(copyright.keysPath());
        out += kCrLf;
    }
    result.alert = copyright.found();
    result.alertText = copyright.matchedText();
    return result;
}

InfoResult infoScan(const QString& path, const InfoSettings& settings, Progress& progress,
                    const QString& keysPath)
{
    progress.setCaption(QString::fromLatin1(kInfoScanCaption));
    std::string file;
    InfoResult result;
    std::string why;
    // When the file cannot be read nothing is scanned: opened is false, error is true and the
    // report is only the cannot-open sentence.
    if (!readMidiFile(path, file, why)) {
        result.opened = false;
        result.error = true;
        result.openError = why;
        // The path as the pane shows it: bytes that are not UTF-8 keep
        // their Windows-1252 character.
        result.report = cannotOpenText(toCp1252(fsys::displayPath(path)));
    } else {
        result = infoScanBytes(file, settings, progress, keysPath);
    }
    // The caption becomes the path whether or not the file could be opened.
    progress.setCaption(path);
    return result;
}

} // namespace smf
