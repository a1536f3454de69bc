// Play length over the sample files: the timing reader alone (files held in
// memory), the whole job per file as `corvatune-cli length` does it, and the
// summary that selecting a file shows (without the information scan).
#include "smf/fileSummary.h"
#include "smf/playLength.h"

#include <QDir>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct Corpus {
    std::vector<QString> paths;
    std::vector<std::string> files;
    size_t bytes = 0;
};

const Corpus& corpus()
{
    static const Corpus c = [] {
        Corpus c;
        const QDir dir(QStringLiteral(CORVATUNE_BENCH_CORPUS));
        for (const QString& name : dir.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name)) {
            std::string bytes, error;
            const QString path = dir.filePath(name);
            if (smf::readWholeFile(path, bytes, error)) {
                c.paths.push_back(path);
                c.bytes += bytes.size();
                c.files.push_back(std::move(bytes));
            }
        }
        return c;
    }();
    return c;
}

void BM_LengthInMemory(benchmark::State& state)
{
    const Corpus& c = corpus();
    int64_t total = 0;
    for (auto _ : state)
        for (const std::string& f : c.files)
            total += smf::readSongTiming(f).lengthMs;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.files.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
}
BENCHMARK(BM_LengthInMemory)->Unit(benchmark::kMillisecond);

void BM_LengthOfFiles(benchmark::State& state)
{
    const Corpus& c = corpus();
    int64_t total = 0;
    for (auto _ : state)
        for (const QString& p : c.paths)
            total += smf::playLengthOfFile(p).ms;
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.paths.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.bytes));
}
BENCHMARK(BM_LengthOfFiles)->Unit(benchmark::kMillisecond);

// Reading with the merged event schedule, as the player's Open does.
void BM_PlaySchedule(benchmark::State& state)
{
    const Corpus& c = corpus();
    std::vector<smf::TimedEvent> events;
    size_t n = 0;
    for (auto _ : state)
        for (const std::string& f : c.files) {
            smf::readSongTiming(f, &events);
            n += events.size();
        }
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.files.size()));
}
BENCHMARK(BM_PlaySchedule)->Unit(benchmark::kMillisecond);

// Everything the selection summary computes from a file: size, play time
// and header labels. Items are files: the time per item is what a click in
// the file list costs before the player opens the song.
void BM_SelectionSummary(benchmark::State& state)
{
    const Corpus& c = corpus();
    size_t n = 0;
    for (auto _ : state)
        for (const QString& p : c.paths)
            n += smf::summarizeFile(p).midiTime.size();
    benchmark::DoNotOptimize(n);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(c.paths.size()));
}
BENCHMARK(BM_SelectionSummary)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
