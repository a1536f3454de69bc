#include "smf/fileSummary.h"

#include "common/codePage.h"
#include "common/fsPath.h"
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
    reader.readHeader(h, tag);   // the fields are left at 0 when the file ends before them
    const bool tagOk = tag == "MThd";
    if (!tagOk) {
        out.text += headerMismatchText(tag);
        out.toolsDisable = true;
    }
    // The fields are read after a wrong tag all the same; a file of 16
    // bytes or more always holds them.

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

void FileSummary::toolsDisable()
{
    toolsEnabled = false;
    tracksToMidiEnabled = false;
    convertTypeEnabled = false;
}

FileSummary summarizeHead(const QString& path, uint64_t size, const std::optional<std::string>& head,
                          const ShownBefore& before)
{
    FileSummary out;
    out.fileSize = fileSizeText(size);
    if (size < kShortestMidiFile) {
        // Not read at all: the play time and the type conversion caption
        // keep what they showed, the header labels are empty, and nothing
        // can be converted.
        out.tooShort = true;
        out.midiTime = before.midiTime;
        out.convertTypeCaption = before.convertTypeCaption;
        out.text = kTooShortText;
        return out;
    }
    const HeaderSummary header = summarizeHeader(head.value_or(std::string()));
    out.midiFormat = header.midiFormat;
    out.tracks = header.tracks;
    out.timeFormat = header.timeFormat;
    out.resolution = header.resolution;
    out.convertTypeCaption = header.convertTypeCaption;
    out.toolsEnabled = !header.toolsDisable;
    out.tracksToMidiEnabled = header.tracksToMidiEnabled;
    out.convertTypeEnabled = header.convertTypeEnabled;
    out.text = header.text;
    if (!head) {
        // A file that cannot be read says so, rather than showing a header
        // mismatch without bytes.
        out.text = cannotOpenText(toCp1252(fsys::displayPath(path)));
        out.toolsDisable();
    }
    return out;
}

void applyPlayTime(FileSummary& summary, const PlayTime& player)
{
    summary.midiTime = playTimeText(player.lengthMs);
    if (player.playing)
        summary.midiTime = kPlayingTimeText;
    if (player.failed)
        summary.midiTime = kErrorTimeText;
}

void playerFailed(FileSummary& summary)
{
    summary.midiTime = kErrorTimeText;
    summary.toolsDisable();
}

FileSummary summarizeFile(const QString& path, const std::string& previousMidiTime)
{
    std::string bytes, why;
    if (!readWholeFile(path, bytes, why)) {
        FileSummary out;
        out.readable = false;
        out.text = why;
        return out;
    }
    FileSummary out = summarizeHead(path, bytes.size(), bytes, ShownBefore{previousMidiTime});
    if (out.tooShort)
        return out;
    const SongTiming timing = readSongTiming(bytes);
    applyPlayTime(out, PlayTime{timing.ok ? timing.lengthMs : 0, false, !timing.ok});
    if (!timing.ok)
        playerFailed(out);
    return out;
}

} // namespace smf
