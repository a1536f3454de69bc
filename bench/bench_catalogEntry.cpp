// What the catalogue costs per file on one thread, without the database:
// reading, hashing, timing, the events walk with the music print, and the
// texts, over the sample files (warm cache). The catalogue's whole walk is
// measured against the read limit by catalog_vs_readlimit.sh; this one
// shows where a change to the per-file work moves it.
#include "catalog/catalogEntry.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Corpus {
    std::vector<QString> paths;
    int64_t bytes = 0;
};

const Corpus& corpus()
{
    static const Corpus c = [] {
        Corpus c;
        const QDir dir(QStringLiteral(CORVATUNE_BENCH_CORPUS));
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name)) {
            c.paths.push_back(info.filePath());
            c.bytes += info.size();
        }
        return c;
    }();
    return c;
}

void BM_CatalogEntry(benchmark::State& state)
{
    const Corpus& c = corpus();
    const textcodec::TextDecoding decoding;
    for (auto _ : state) {
        for (const QString& path : c.paths)
            benchmark::DoNotOptimize(catalog::readCatalogEntry(path, decoding));
    }
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.SetItemsProcessed(state.iterations() * int64_t(c.paths.size()));
}
BENCHMARK(BM_CatalogEntry)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
