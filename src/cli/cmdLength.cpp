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
#include "cli/nameSource.h"
#include "common/fsPath.h"
#include "index/measurePool.h"
#include "smf/playLength.h"

#include <algorithm>
#include <deque>
#include <string>
#include <thread>

namespace {

constexpr const char* kErrorTag = "error\t";
constexpr size_t kWindow = 256;   // files measured ahead of the printing
constexpr size_t kOutputBatch = 64 * 1024;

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

} // namespace

int cmdLength(const QStringList& arguments)
{
    // "-0": the names on standard input end in NUL bytes, as for xargs -0.
    QStringList options = arguments;
    QStringList operands;
    const qsizetype dashes = options.indexOf(QStringLiteral("--"));
    const qsizetype zero = options.indexOf(QStringLiteral("-0"));
    const bool nulSeparated = zero >= 0 && (dashes < 0 || zero < dashes);
    if (nulSeparated)
        options.removeAt(zero);
    if (!splitOperands(options, operands) || operands.isEmpty())
        operands = nulSeparated && options.isEmpty() ? QStringList{QStringLiteral("-")} : QStringList();
    if (operands.isEmpty() || (nulSeparated && operands != QStringList{QStringLiteral("-")})) {
        writeStderr(QStringLiteral("usage: corvatune-cli length FILE...  (or [-0] - to read the names from standard input)"));
        return kExitUsage;
    }
    NameSource names(operands, nulSeparated);
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    midiindex::MeasurePool pool(measureLength, workers, kWindow);
    std::deque<QString> measuring;   // the names in the pool, in order
    int status = kExitOk;
    std::string out;
    bool moreNames = true;
    for (;;) {
        // Keep the window full; wait for a name only when nothing else is
        // left to do, so results already known are not held back by a
        // slow writer of names.
        while (moreNames && !pool.full()) {
            const bool wait = measuring.empty();
            if (wait && !out.empty()) {
                writeStdoutNow(out);
                out.clear();
            }
            QString name;
            const NameSource::Next got = names.next(name, wait);
            if (got == NameSource::Next::NotYet)
                break;
            moreNames = got == NameSource::Next::Name;
            if (moreNames) {
                pool.submit(name);
                measuring.push_back(name);
            }
        }
        if (measuring.empty()) {
            if (moreNames)
                continue;
            break;
        }
        // While the next result is not known, what is known goes out (and
        // in batches of a bounded size while results keep coming).
        if (!out.empty() && (out.size() >= kOutputBatch || !pool.nextReady())) {
            writeStdoutNow(out);
            out.clear();
        }
        const std::string line = lengthLine(measuring.front(), pool.take());
        measuring.pop_front();
        if (line.starts_with(kErrorTag))
            status = kExitFailed;
        out += line;
    }
    writeStdoutNow(out);
    return status;
}
