// corvatune-cli length FILE...: each file's play length in milliseconds,
// from the same timing code as the player and the summary. With "-" the
// file names come from standard input, one a line or NUL-separated (as
// `find -print0` gives them): a whole collection in one run, without one
// start of the program per batch of names that xargs would cost.
//
// Each result is printed as soon as it and those before it are known, in
// the order of the arguments, and a failure on one file (even running out
// of memory) becomes that file's error line: the run goes on, and what was
// printed before is never lost. The index builder's measuring pool times
// the files on worker threads (one file is read while another is parsed)
// and never runs more than a fixed window ahead of the printing, so memory
// stays flat whatever the number of files.
#include "cli/commands.h"
#include "common/fsPath.h"
#include "index/measurePool.h"
#include "smf/playLength.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr const char* kErrorTag = "error\t";
constexpr size_t kWindow = 256;   // files measured ahead of the printing

midiindex::FileFacts measureLength(const QString& path)
{
    const smf::PlayLength length = smf::playLengthOfFile(path);
    midiindex::FileFacts facts;
    facts.lengthOk = length.ok;
    facts.lengthMs = length.ms;
    facts.lengthError = length.error;
    return facts;
}

std::string lengthLine(const QString& path, const midiindex::FileFacts& facts)
{
    const std::string p = fsys::toNativePath(path);
    if (facts.lengthOk)
        return std::to_string(facts.lengthMs) + '\t' + p + '\n';
    return kErrorTag + p + '\t' + facts.lengthError + '\n';
}

// The file names on standard input: NUL-separated when there is a NUL,
// else one a line (a CR before the line break is part of no name). Names
// are the file system's bytes.
QStringList namesFromStdin()
{
    std::string all;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0)
        all.append(buf, n);
    const char separator = all.find('\0') != std::string::npos ? '\0' : '\n';
    QStringList names;
    size_t start = 0;
    while (start < all.size()) {
        size_t stop = all.find(separator, start);
        if (stop == std::string::npos)
            stop = all.size();
        std::string name = all.substr(start, stop - start);
        if (separator == '\n' && !name.empty() && name.back() == '\r')
            name.pop_back();
        if (!name.empty())
            names << fsys::fromNativePath(name);
        start = stop + 1;
    }
    return names;
}

} // namespace

int cmdLength(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        writeStderr(QStringLiteral("usage: corvatune-cli length FILE...  (or - to read the names from standard input)"));
        return kExitUsage;
    }
    const QStringList paths = arguments == QStringList{QStringLiteral("-")} ? namesFromStdin() : arguments;
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    midiindex::MeasurePool pool(measureLength, workers, kWindow);
    int status = kExitOk;
    std::string out;
    qsizetype submitted = 0;
    for (const QString& path : paths) {
        // Keep the window full, then print what is known; while the next
        // result is not, what is known goes out.
        while (submitted < paths.size() && !pool.full())
            pool.submit(paths[submitted++]);
        if (!out.empty() && !pool.nextReady()) {
            writeStdoutNow(out);
            out.clear();
        }
        const std::string line = lengthLine(path, pool.take());
        if (line.starts_with(kErrorTag))
            status = kExitFailed;
        out += line;
    }
    writeStdoutNow(out);
    return status;
}
