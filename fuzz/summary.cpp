// The selection summary's core on a file held in memory: size text, play
// time text and the header labels, as selecting a file builds them.
#include "fuzzSupport.h"

#include "smf/fileSummary.h"
#include "smf/playLength.h"

#include <string>

namespace {

// "m:ss" or "h:mm:ss" back to seconds; -1 when it is not of that form.
int64_t secondsOf(const std::string& text)
{
    int64_t total = 0, part = 0;
    int parts = 0, digits = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ':') {
            if (digits == 0 || (parts > 0 && (digits != 2 || part >= 60)))
                return -1;
            total = total * 60 + part;
            part = 0;
            digits = 0;
            ++parts;
        } else if (text[i] >= '0' && text[i] <= '9') {
            part = part * 10 + (text[i] - '0');
            ++digits;
        } else {
            return -1;
        }
    }
    return parts == 2 || parts == 3 ? total : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzzsupport::bytesOf(data, size);
    const std::string sizeText = smf::fileSizeText(size);
    FUZZ_CHECK(sizeText.ends_with(" KB") && sizeText.size() < 32);
    if (size < smf::kShortestMidiFile)
        return 0;   // not read by the summary

    const smf::SongTiming timing = smf::readSongTiming(file);
    if (timing.ok) {
        const std::string time = smf::playTimeText(timing.lengthMs);
        FUZZ_CHECK(secondsOf(time) == timing.lengthMs / 1000);
        FUZZ_CHECK(timing.lengthMs < 3600000 || secondsOf(time) >= 3600);
    }

    const smf::HeaderSummary h = smf::summarizeHeader(file);
    FUZZ_CHECK(h.midiFormat.starts_with("MIDI File Format "));
    FUZZ_CHECK(h.timeFormat == "Frame synchronisation" || h.timeFormat == "Time synchronisation");
    FUZZ_CHECK(h.timeFormat == "Time synchronisation" || h.resolution.empty());
    FUZZ_CHECK(h.convertTypeCaption.starts_with(smf::kConvertTypeCaption));
    // An error text and the switched-off commands go together.
    FUZZ_CHECK(h.toolsDisable == !h.text.empty());
    FUZZ_CHECK(!h.toolsDisable || (!h.tracksToMidiEnabled && !h.convertTypeEnabled));
    FUZZ_CHECK(h.text.size() < 256);
    return 0;
}
