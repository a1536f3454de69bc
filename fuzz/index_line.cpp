// The index builder on a folder that holds one file with the input's bytes,
// with size, play time and date on: the file's line shows its size and the
// play time the program measures for those bytes, or the corrupt marker
// (and a line in the error log) when there is none, and the directory's
// summary counts the file.
#include "fuzzSupport.h"

#include "common/fileSystem.h"
#include "index/indexText.h"
#include "index/midiIndex.h"
#include "smf/playLength.h"
#include "smf/riffMidi.h"

#include <QLocale>

#include <algorithm>
#include <string>

namespace {

QString g_tree;      // the indexed folder: one file, song.mid
QString g_program;   // receives the main index and the error log

std::string readText(const QString& path)
{
    const fsys::ReadResult r = fsys::readFile(path);
    FUZZ_CHECK(r.ok());
    return r.bytes;
}

bool isDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "m:ss" back to seconds; -1 when it is not of that form.
int64_t secondsOf(std::string_view text)
{
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || !isDigits(text.substr(0, colon)) || colon > 18)
        return -1;
    const std::string_view ss = text.substr(colon + 1);
    if (ss.size() != 2 || !isDigits(ss) || ss[0] > '5')
        return -1;
    return std::stoll(std::string(text.substr(0, colon))) * 60 + (ss[0] - '0') * 10 + (ss[1] - '0');
}

// "12.5 KB" or "0.3 KB" / "00 KB" back to tenths of a kilobyte; -1 when it
// is not of that form.
int64_t tenthsOf(std::string_view text)
{
    if (!text.ends_with(" KB"))
        return -1;
    text.remove_suffix(3);
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view tenth = dot == std::string_view::npos ? std::string_view("0") : text.substr(dot + 1);
    if (!isDigits(whole) || tenth.size() != 1 || !isDigits(tenth) || whole.size() > 15)
        return -1;
    return std::stoll(std::string(whole)) * 10 + (tenth[0] - '0');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_tree = fsys::joinPath(fuzzsupport::scratchFolder(), QStringLiteral("tree"));
    g_program = fsys::joinPath(fuzzsupport::scratchFolder(), QStringLiteral("program"));
    fsys::makeDirectory(g_tree);
    fsys::makeDirectory(g_program);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view file = fuzzsupport::bytesOf(data, size);
    FUZZ_CHECK(fsys::writeFileAtomic(fsys::joinPath(g_tree, QStringLiteral("song.mid")), file).isEmpty());
    const QString logPath = fsys::joinPath(g_program, QStringLiteral("CVT Errors.txt"));
    fsys::removeFile(logPath);

    midiindex::IndexRequest request;
    request.directory = g_tree;
    request.programFolder = g_program;
    request.locale = QLocale::c();
    request.measureThreads = 0;
    SettingsStore::Index& s = request.settings;
    s.normalize = 0;
    s.extension = 0;
    s.fileSize = s.fileTime = s.fileDate = 1;
    s.subDir = 0;
    s.separate = 0;
    fuzzsupport::CheckedProgress progress;
    const midiindex::IndexResult result = midiindex::indexCreate(request, progress);
    FUZZ_CHECK(result.outcome == midiindex::IndexResult::Outcome::Completed);
    FUZZ_CHECK(result.files == 1 && result.directories == 1);
    FUZZ_CHECK(progress.maximum() == 1 && progress.value() == 1);

    // song.mid  {12.5 KB, 3:05, 12/05/98}[ *** This file is corrupt ... ***]
    const std::string index = readText(result.mainIndexPath);
    const size_t at = index.find("\r\nsong.mid  {");
    FUZZ_CHECK(at != std::string::npos);
    const size_t end = index.find("\r\n", at + 2);
    FUZZ_CHECK(end != std::string::npos);
    std::string_view line = std::string_view(index).substr(at + 2, end - at - 2);
    line.remove_prefix(std::string_view("song.mid  {").size());

    // The index measures a RIFF MIDI file by the Standard MIDI File inside.
    std::string unwrapped(file);
    smf::unwrapRiffMidi(unwrapped);
    const smf::PlayLength length = smf::playLengthOfBytes(unwrapped);
    const bool corrupt = line.ends_with(midiindex::kCorruptMarker);
    FUZZ_CHECK(corrupt == !length.ok);
    if (corrupt)
        line.remove_suffix(std::string_view(midiindex::kCorruptMarker).size());
    FUZZ_CHECK(line.ends_with('}'));
    line.remove_suffix(1);

    const size_t comma1 = line.find(", ");
    const size_t comma2 = line.find(", ", comma1 + 2);
    FUZZ_CHECK(comma1 != std::string_view::npos && comma2 != std::string_view::npos);
    const int64_t tenths = tenthsOf(line.substr(0, comma1));
    FUZZ_CHECK(tenths >= 0 && uint64_t(tenths) * 1024 <= size * 10 && size * 10 < uint64_t(tenths + 1) * 1024);
    FUZZ_CHECK(secondsOf(line.substr(comma1 + 2, comma2 - comma1 - 2)) == (length.ok ? length.ms / 1000 : 0));
    const std::string_view date = line.substr(comma2 + 2);
    FUZZ_CHECK(date.size() == 8 && date[2] == '/' && date[5] == '/');

    // The directory's summary: one file of that size.
    FUZZ_CHECK(index.find(midiindex::summaryText(1, true, tenths) + "\r\n", end) != std::string::npos);
    // A file without a play time is in the error log, once.
    const fsys::ReadResult log = fsys::readFile(logPath);
    const size_t logged = log.ok() ? size_t(std::count(log.bytes.begin(), log.bytes.end(), '\n')) : 0;
    FUZZ_CHECK(logged == (length.ok ? 0u : 1u) && size_t(result.errorLogLines) == logged);
    FUZZ_CHECK(!corrupt || log.bytes.find(midiindex::kCantReadMidi) != std::string::npos);
    return 0;
}
