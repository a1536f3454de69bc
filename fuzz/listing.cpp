// The MIDI-text listing: any bytes give a listing that grows with the file
// (beside its opening lines and the headings of the tracks the header
// announces), with progress inside its range and never going back, and
// every line it writes ended by CR LF.
#include "fuzzSupport.h"

#include "miditext/midiTextListing.h"
#include "smf/smfReader.h"

#include <algorithm>

namespace {

constexpr std::string_view kPathLine = "/music/Song file.mid";
// The opening lines: path, size, format, track count and timing.
constexpr size_t kOpening = 256;
// The four heading lines of one track ("********* Track 65535 *********" ...).
constexpr size_t kTrackHeading = 100;
// Bytes of listing per byte of file. The most a byte can give is a data
// byte before any status byte, which is an event of its own: a time column
// of up to 26 characters (a count beyond 64 bits in exponent form, such as
// "1.7976931348623157e+308 | "), "??? Un-identified MIDI event ???" and
// CR LF.
constexpr size_t kPerByte = 64;

size_t count(std::string_view text, char c)
{
    return size_t(std::count(text.begin(), text.end(), c));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzzsupport::bytesOf(data, size);
    fuzzsupport::CheckedProgress progress;
    const miditext::Listing listing = miditext::midiTextListing(file, kPathLine, progress);
    const std::string& text = listing.text;

    FUZZ_CHECK(progress.maximum() == int64_t(size) + 1);
    FUZZ_CHECK(progress.value() <= int64_t(size));

    const size_t announced = size >= 12 ? smf::be16(file.substr(10, 2)) : 0;
    FUZZ_CHECK(text.size() <= kPathLine.size() + kOpening + announced * kTrackHeading + kPerByte * size);

    FUZZ_CHECK(text.starts_with(kPathLine) && text.ends_with("\r\n"));
    // Every line ends with CR LF. Texts of the file are copied byte for
    // byte, so a lone CR or LF can only be one of the file's own.
    const size_t pairs = [&] {
        size_t n = 0;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++n;
        return n;
    }();
    FUZZ_CHECK(count(text, '\r') - pairs <= count(file, '\r'));
    FUZZ_CHECK(count(text, '\n') - pairs <= count(file, '\n'));

    // A file refused for its header ends with the reason.
    FUZZ_CHECK(!listing.notMidi || text.ends_with("Error in File Header !\r\n") || text.ends_with("Wrong file type !\r\n"));
    FUZZ_CHECK(listing.notMidi || size >= 14);
    return 0;
}
