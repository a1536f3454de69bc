#include "smf/fileSummary.h"

#include "common/numberText.h"
#include "smf/playLength.h"
#include "smf/smfReader.h"

namespace smf {

std::string fileSizeText(uint64_t bytes)
{
    const uint64_t tenths = bytes * 10 / 1024;   // Int(bytes / 1024 * 10)
    return bareNumberText(double(tenths) / 10) + " KB";
}

std::string playTimeText(int64_t lengthMs)
{
    const int64_t total = lengthMs > 0 ? lengthMs / 1000 : 0;
    const int64_t h = total / 3600;
    const int64_t m = (total - 3600 * h) / 60;
    const int64_t s = total - 3600 * h - 60 * m;
    std::string text;
    if (h > 0)
        text = bareNumberText(double(h)) + ":";
    if (!text.empty() && m < 10)
        text += "0";
    text += bareNumberText(double(m)) + ":";
    if (s < 10)
        text += "0";
    text += bareNumberText(double(s));
    return text;
}

HeaderSummary summarizeHeader(std::string_view fileBytes)
{
    HeaderSummary out;
    SmfReader reader(fileBytes);
    SmfHeader h;
    std::string_view tag;
    const bool complete = reader.readHeader(h, tag);
    const bool tagOk = tag == "MThd";
    if (!tagOk) {
        out.text += headerMismatchText(tag);
        out.toolsDisable = true;
    }
    // The fields are read after a wrong tag all the same; a file of 16
    // bytes or more always holds them.
    if (!complete)
        h = SmfHeader{};

    const unsigned f = h.format;
    out.tracksToMidiEnabled = f != 0;
    out.convertTypeEnabled = f < 2;
    out.convertTypeCaption = kConvertTypeCaption;
    if (f == 0)
        out.convertTypeCaption += "0 to 1";
    else if (f == 1)
        out.convertTypeCaption += "1 to 0";

    out.midiFormat = "MIDI File Format" + numberText(f);
    const int shownTracks = int(h.trackCount) - 1;   // the arrangement track is not counted
    if (shownTracks > 0)
        out.tracks = numberText(shownTracks) + " Tracks";
    if (h.timeBase() == TimeBase::Frames) {
        out.timeFormat = "Frame synchronisation";
    } else {
        out.timeFormat = "Time synchronisation";
        out.resolution = bareNumberText(h.ticksPerQuarter()) + " Ticks/Quarter-Note";
    }

    if (f > 2) {
        out.text += wrongTypeSummaryText();
        out.toolsDisable = true;
    }
    // A bad header keeps every conversion command off, whatever format its
    // bytes seem to give.
    if (out.toolsDisable) {
        out.tracksToMidiEnabled = false;
        out.convertTypeEnabled = false;
    }
    return out;
}

FileSummary summarizeFile(const QString& path, const std::string& previousMidiTime)
{
    FileSummary out;
    std::string bytes, why;
    if (!readWholeFile(path, bytes, why)) {
        out.readable = false;
        out.text = why;
        return out;
    }
    out.fileSize = fileSizeText(bytes.size());
    out.convertTypeCaption = "KV PlugIn - &File type conversion";   // as the menu starts
    if (bytes.size() < kShortestMidiFile) {
        // Not read at all: the play time keeps what it showed, the header
        // labels are empty, and nothing can be converted.
        out.midiTime = previousMidiTime;
        out.text = kTooShortText;
        out.toolsEnabled = false;
        return out;
    }
    const SongTiming timing = readSongTiming(bytes);
    out.midiTime = timing.ok ? playTimeText(timing.lengthMs) : kErrorTimeText;

    const HeaderSummary header = summarizeHeader(bytes);
    out.midiFormat = header.midiFormat;
    out.tracks = header.tracks;
    out.timeFormat = header.timeFormat;
    out.resolution = header.resolution;
    out.convertTypeCaption = header.convertTypeCaption;
    out.text = header.text;
    out.toolsEnabled = !header.toolsDisable && timing.ok;
    return out;
}

} // namespace smf
