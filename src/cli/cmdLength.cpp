// corvatune-cli length FILE...: each file's play length in milliseconds,
// from the same timing code as the player and the summary.
//
// Each result is printed as soon as it and those before it are known, in
// the order of the arguments, and a failure on one file (even running out
// of memory) becomes that file's error line: the run goes on, and what was
// printed before is never lost. A few worker threads measure the files, so
// that one file is read while another is parsed; they never run more than
// a fixed window ahead of the printing, so memory stays flat whatever the
// number of files.
#include "cli/commands.h"
#include "common/fsPath.h"
#include "smf/playLength.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kErrorTag = "error\t";

std::string lengthLine(const QString& path)
{
    const std::string p = fsys::toNativePath(path);
    std::string why;
    try {
        const smf::PlayLength len = smf::playLengthOfFile(path);
        if (len.ok)
            return std::to_string(len.ms) + '\t' + p + '\n';
        why = len.error;
    } catch (const std::bad_alloc&) {
        why = "Out of memory while reading the file.";
    } catch (const std::exception& e) {
        why = std::string("The file could not be measured: ") + e.what();
    }
    return kErrorTag + p + '\t' + why + '\n';
}

// Lines measured by the workers and printed in order by the caller.
class OrderedLines {
public:
    explicit OrderedLines(const QStringList& paths) : m_paths(paths), m_slots(kWindow) {}

    // Worker: measures files until none is left.
    void work()
    {
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_next >= count() || m_next < m_printed + kWindow; });
                if (m_next >= count())
                    return;
                i = m_next++;
            }
            std::string line = lengthLine(m_paths[qsizetype(i)]);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_slots[i % kWindow] = Slot{std::move(line), true};
            }
            m_changed.notify_all();
        }
    }

    // Printer: writes every line in order; returns the exit status.
    int print()
    {
        int status = kExitOk;
        std::string out;
        for (size_t i = 0; i < count(); ++i) {
            std::unique_lock<std::mutex> lock(m_mutex);
            Slot& slot = m_slots[i % kWindow];
            if (!slot.ready && !out.empty()) {
                // Nothing more is known yet: what is known goes out now.
                lock.unlock();
                writeStdoutNow(out);
                out.clear();
                lock.lock();
            }
            m_changed.wait(lock, [&] { return slot.ready; });
            if (slot.line.starts_with(kErrorTag))
                status = kExitFailed;
            out += slot.line;
            slot = Slot{};
            m_printed = i + 1;
            lock.unlock();
            m_changed.notify_all();
        }
        writeStdoutNow(out);
        return status;
    }

private:
    static constexpr size_t kWindow = 256;
    struct Slot {
        std::string line;
        bool ready = false;
    };
    size_t count() const { return size_t(m_paths.size()); }

    const QStringList& m_paths;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_next = 0;      // the next file a worker takes
    size_t m_printed = 0;   // files printed so far
};

} // namespace

int cmdLength(const QStringList& args)
{
    if (args.isEmpty()) {
        writeStderr(QStringLiteral("usage: corvatune-cli length FILE..."));
        return kExitUsage;
    }
    OrderedLines lines(args);
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers && i < unsigned(args.size()); ++i)
        threads.emplace_back([&lines] { lines.work(); });
    const int status = lines.print();
    for (std::thread& t : threads)
        t.join();
    return status;
}
