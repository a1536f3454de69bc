// Throughput of the information scanner over the sample MIDI files: each
// file read from disk in one read and scanned with every report switched
// on and a short signature keys list, as the "more info" button does.
#include "smf/infoScan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// paths and contents are filled together, so entry i in one matches entry i in the other.
struct Corpus {
    std::vector<QString> paths;
    std::vector<std::string> contents;
    int64_t bytes = 0;
};

const Corpus& corpus()
{
    // The corpus is built only once, on first use, and both benchmarks share it.
    static const Corpus c = [] {
        Corpus c;
        const QDir dir(QStringLiteral(CORVATUNE_BENCH_CORPUS));
        for (const QString& name : dir.entryList({QStringLiteral("*.mid"), QStringLiteral("*.kar")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            // A file that cannot be opened is skipped before anything is pushed, which keeps the
            // two vectors aligned.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray all = f.readAll();
            c.paths.push_back(dir.filePath(name));
            c.contents.emplace_back(all.constData(), size_t(all.size()));
            c.bytes += all.size();
        }
        return c;
    }();
    return c;
}

// A keys file like a collector's: a handful of publisher signatures.
const QString& keysPath()
{
    // The directory is static, so it and the keys file last until the program exits and every scan
    // finds them.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = QDir(dir.path()).filePath(QStringLiteral("CVT Copyright.txt"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write("Acme Music\r\nBig Band Records\r\n  Midi Masters  \r\n\r\nXYZ Sequencing\r\n");
        return p;
    }();
    return path;
}

void BM_InfoScanFiles(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.paths.empty()) {
        state.SkipWithError("no sample files in " CORVATUNE_BENCH_CORPUS);
        return;
    }
    const smf::InfoSettings settings = smf::InfoSettings::allOn();
    for (auto _ : state) {
        for (const QString& path : c.paths) {
            // This version reads each file from disk on every iteration. Comparing it with
            // BM_InfoScanInMemory shows what the reading costs.
            smf::InfoResult r = smf::infoScan(path, settings, silentProgress(), keysPath());
            benchmark::DoNotOptimize(r.report.data());
        }
    }
    // Each iteration covers the whole corpus, so the bytes counted are iterations times the total
    // corpus size.
    state.SetBytesProcessed(state.iterations() * c.bytes);
}
BENCHMARK(BM_InfoScanFiles);

void BM_InfoScanInMemory(benchmark::State& state)
{
    const Corpus& c = corpus();
    if (c.contents.empty()) {
        state.SkipWithError("no sample files in " CORVATUNE_BENCH_CORPUS);
        return;
    }
    const smf::InfoSettings settings = smf::InfoSettings::allOn();
    for (auto _ : state) {
        for (const std::string& file : c.contents) {
            // The bytes are already held in memory, so only the scan itself is timed.
            smf::InfoResult r = smf::infoScanBytes(file, settings, silentProgress(), keysPath());
            benchmark::DoNotOptimize(r.report.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
}
BENCHMARK(BM_InfoScanInMemory);

} // namespace

BENCHMARK_MAIN();
