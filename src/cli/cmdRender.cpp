// corvatune-cli render FILE... [--format wav|flac|ogg] [--out DIR]
// [--soundfont FILE] [--replace]: each song saved as an audio file (beside
// it, or in DIR) through the player's synthesizer, faster than real time.
// Several files are rendered on every core at once, each core with its own
// synthesizer. An existing audio file is replaced only with --replace.
#include "cli/commands.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "player/audioRender.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int usage()
{
    writeStderr(QStringLiteral(
        "Usage: corvatune-cli render FILE... [--format wav|flac|ogg] [--out DIR] [--soundfont FILE] [--replace]"));
    return kExitUsage;
}

struct Job {
    QString song;
    QString target;
    player::RenderResult result;
    bool done = false;
};

} // namespace

int cmdRender(const QStringList& args)
{
    QStringList files;
    QString out;
    QString soundFont;
    player::RenderOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--format") && hasValue) {
            const auto format = player::audioFormatNamed(args[++i]);
            if (!format)
                return usage();
            options.format = *format;
        } else if (a == QLatin1String("--out") && hasValue) {
            out = args[++i];
        } else if (a == QLatin1String("--soundfont") && hasValue) {
            soundFont = args[++i];
        } else if (a == QLatin1String("--replace")) {
            options.replace = true;
        } else if (a.startsWith(QLatin1Char('-'))) {
            return usage();
        } else {
            files << a;
        }
    }
    if (files.isEmpty())
        return usage();
    if (!out.isEmpty() && !fsys::fileInfo(out).isDir) {
        writeStderr(QStringLiteral("corvatune-cli: %1: no such folder").arg(fsys::displayPath(out)));
        return kExitUsage;
    }

    std::vector<Job> jobs(size_t(files.size()));
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].song = files[qsizetype(i)];
        jobs[i].target = player::audioFilePath(jobs[i].song, out, options.format);
    }

    // One thread per core, each with its own synthesizer (a synthesizer
    // renders on one thread; the SoundFont is loaded once per thread).
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        std::string error;
        std::unique_ptr<player::AudioRenderer> renderer;
        for (size_t i; (i = next++) < jobs.size();) {
            player::RenderResult r;
            if (!renderer && error.empty())
                renderer = player::AudioRenderer::create(soundFont, error);
            if (!renderer)
                r.message = QString::fromStdString(error);
            else
                r = renderer->renderFile(jobs[i].song, jobs[i].target, options, silentProgress());
            const std::lock_guard lock(mutex);
            jobs[i].result = std::move(r);
            jobs[i].done = true;
            finished.notify_all();
        }
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < std::min(cores, jobs.size()); ++t)
        threads.emplace_back(work);

    // Results in the order given, each as soon as it and those before it are done.
    int status = kExitOk;
    for (Job& job : jobs) {
        player::RenderResult r;
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return job.done; });
            r = job.result;
        }
        if (r.ok) {
            writeStdoutNow(fsys::toNativePath(job.target) + '\n');
        } else {
            std::fflush(stdout);
            if (r.exists)
                writeStderr(QStringLiteral("corvatune-cli: %1 (use --replace to replace it)").arg(r.message));
            else
                writeStderr(QStringLiteral("corvatune-cli: ") + r.message);
            status = kExitFailed;
        }
    }
    return status;
}
