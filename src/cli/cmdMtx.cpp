// corvatune-cli mtx FILE... [--out DIR|-]: the MIDI-text listing of each
// file, made by the same converter as the window's "MIDI to Text
// conversion". Each listing goes into the program folder (or DIR) under the
// file's name with ".mtx", and its path is printed; with "--out -" the
// listings themselves go to standard output. A file that cannot be read is
// reported on standard error and the others are still listed. Files of the
// same name from different folders would have the same listing: the first
// is listed, each later one is skipped with a message (exit status 1).
#include "cli/commands.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "miditext/midiToText.h"

#include "common/programFolder.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The full path of a file named on the command line; the listing's first
// line shows it.
QString fullPath(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    char* cwd = ::getcwd(nullptr, 0);
    const QString dir = cwd ? fsys::fromNativePath(cwd) : QString();
    std::free(cwd);
    return QDir::cleanPath(fsys::joinPath(dir, path));
}

// Lists the files into `folder`, each result reported in the order given.
// Most of a listing's time is the wait for the disk to confirm its write
// (a listing replaces the old one only once it is safely stored), so a few
// files are listed at once and those waits overlap. Each job holds one file
// and its listing.
int listIntoFolder(const QStringList& files, const QString& folder)
{
    constexpr size_t kJobs = 4;
    const size_t count = size_t(files.size());
    std::vector<miditext::MidiTextResult> results(count);
    std::vector<bool> done(count, false);

    // A listing is never replaced by the listing of another file of the
    // same run: the later file is skipped.
    std::vector<QString> clash(count);
    {
        QHash<QString, QString> listedBy;
        const QString target = folder.isEmpty() ? programFolder() : folder;
        for (size_t i = 0; i < count; ++i) {
            const QString source = fullPath(files[qsizetype(i)]);
            const QString listing = miditext::listingPathFor(source, target);
            const auto first = listedBy.constFind(listing);
            if (first == listedBy.constEnd()) {
                listedBy.insert(listing, source);
                continue;
            }
            clash[i] = QStringLiteral("%1: skipped: its listing %2 is the listing of %3, listed before it.")
                           .arg(fsys::displayPath(source), fsys::displayPath(listing), fsys::displayPath(*first));
            done[i] = true;
        }
    }
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<size_t> next = 0;

    const auto work = [&] {
        for (size_t i; (i = next++) < count;) {
            if (!clash[i].isEmpty())
                continue;
            miditext::MidiTextResult r = miditext::midiToText(fullPath(files[qsizetype(i)]), silentProgress(), folder);
            const std::lock_guard lock(mutex);
            results[i] = std::move(r);
            done[i] = true;
            finished.notify_all();
        }
    };
    std::vector<std::jthread> jobs;
    for (size_t j = 0; j < std::min(kJobs, count); ++j)
        jobs.emplace_back(work);

    int status = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!clash[i].isEmpty()) {
            std::fflush(stdout);
            writeStderr(QStringLiteral("corvatune-cli: ") + clash[i]);
            status = 1;
            continue;
        }
        miditext::MidiTextResult r;
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return bool(done[i]); });
            r = std::move(results[i]);
        }
        if (r.written) {
            writeStdout(fsys::toNativePath(r.listingPath) + '\n');
            if (r.endedEarly) {   // a listing of a file cut short
                std::fflush(stdout);
                writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(fsys::displayPath(files[qsizetype(i)]), r.message));
                status = std::max(status, int(kExitDamaged));
            }
        } else {
            std::fflush(stdout);
            writeStderr(QStringLiteral("corvatune-cli: ") + r.message);
            status = 1;
        }
    }
    return status;
}

int usage()
{
    writeStderr(QStringLiteral("Usage: corvatune-cli mtx FILE... [--out DIR|-]"));
    return kExitUsage;
}

} // namespace

int cmdMtx(const QStringList& args)
{
    QStringList files;
    QString out;   // empty: the program folder
    bool outGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--")) {
            files << args.mid(i + 1);   // names, even those beginning with "-"
            break;
        }
        if (a == QLatin1String("--out")) {
            if (outGiven || i + 1 >= args.size())
                return usage();
            out = args[++i];
            outGiven = true;
        } else if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            return usage();
        } else {
            files << a;
        }
    }
    if (files.isEmpty() || (outGiven && out.isEmpty()))
        return usage();
    const bool toStdout = out == QLatin1String("-");
    if (outGiven && !toStdout && !fsys::fileInfo(out).isDir) {
        writeStderr(QStringLiteral("corvatune-cli: %1: no such folder").arg(fsys::displayPath(out)));
        return kExitUsage;
    }

    if (!toStdout)
        return listIntoFolder(files, out);
    int status = 0;
    for (const QString& file : files) {
        const QString path = fullPath(file);
        const miditext::FileListing l = miditext::midiTextOfFile(path, silentProgress());
        if (l.read) {
            writeStdout(l.listing.text);
            if (!l.listing.endedEarly.empty()) {
                std::fflush(stdout);
                writeStderr(QStringLiteral("corvatune-cli: %1: %2")
                                .arg(fsys::displayPath(path), QString::fromStdString(l.listing.endedEarly)));
                status = std::max(status, int(kExitDamaged));
            }
        } else {
            std::fflush(stdout);
            writeStderr(QStringLiteral("corvatune-cli: Cannot list %1: %2.").arg(fsys::displayPath(path), l.message));
            status = 1;
        }
    }
    return status;
}
