// Jumping within a long song: a 30-minute song with dense notes,
// controllers and pitch bends (about half a million events). Measured:
// building the song's index (once per song, at load), the chase from the
// index alone, the same chase as a replay from the song's start (what the
// index saves), and a whole seek on the sequencer device with FluidSynth
// (silent renderer, test clock), which must answer in under 20 ms.
#include "player/chase.h"
#include "player/playClock.h"
#include "player/sequencer.h"
#include "player/songIndex.h"
#include "smf/playLength.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int64_t kSongMs = 30 * 60 * 1000;

std::string vlq(uint64_t v)
{
    std::string out(1, char(v & 0x7F));
    while (v >>= 7)
        out.insert(out.begin(), char(0x80 | (v & 0x7F)));
    return out;
}

// 480 ticks per quarter at 120 bpm: 1 tick = 1/960 s. Every 10 ms (about
// 10 ticks) something happens on some channel: notes on 10 channels,
// bends on 2, expression and modulation on 4, a program change now and then.
std::string longSong()
{
    std::mt19937 random(30);
    std::string track;
    const uint64_t ticks = uint64_t(kSongMs) * 960 / 1000;
    uint64_t last = 0;
    auto event = [&](uint64_t tick, std::initializer_list<int> b) {
        track += vlq(tick - last);
        last = tick;
        for (int x : b)
            track += char(x);
    };
    for (uint64_t tick = 0; tick < ticks; tick += 10) {
        const int ch = int(random() % 16);
        switch (random() % 8) {
        case 0: case 1: case 2:
            event(tick, {0x90 | (ch % 10), 40 + int(random() % 40), 90});
            event(tick, {0x80 | (ch % 10), 40 + int(random() % 40), 0});
            break;
        case 3: case 4:
            event(tick, {0xE0 | (ch % 2), int(random() % 128), int(random() % 128)});
            break;
        case 5: case 6:
            event(tick, {0xB0 | (ch % 4), random() % 2 ? 11 : 1, int(random() % 128)});
            break;
        default:
            event(tick, {0xC0 | ch, int(random() % 128)});
            break;
        }
    }
    track += vlq(0) + std::string("\xFF\x2F\x00", 3);
    std::string file = std::string("MThd\0\0\0\6\0\0\0\1\x01\xE0", 14);
    const uint32_t n = uint32_t(track.size());
    file += "MTrk";
    file += char(n >> 24);
    file += char(n >> 16);
    file += char(n >> 8);
    file += char(n);
    return file + track;
}

struct Song {
    std::string bytes;
    std::vector<smf::TimedEvent> events;
    int64_t lengthUs = 0;
};

const Song& song()
{
    static const Song s = [] {
        Song s;
        s.bytes = longSong();
        const smf::SongTiming t = smf::readSongTiming(s.bytes, &s.events);
        s.lengthUs = t.lengthUs;
        return s;
    }();
    return s;
}

void BM_BuildIndex(benchmark::State& state)
{
    const Song& s = song();
    for (auto _ : state) {
        player::SongIndex index(s.events);
        benchmark::DoNotOptimize(index);
    }
    state.counters["events"] = double(s.events.size());
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

void BM_ChaseFromIndex(benchmark::State& state)
{
    const Song& s = song();
    const player::SongIndex index(s.events);
    std::mt19937 random(1);
    for (auto _ : state) {
        size_t next = 0;
        auto messages = index.chase(s.events, int64_t(random() % uint64_t(s.lengthUs)), next);
        benchmark::DoNotOptimize(messages);
    }
}
BENCHMARK(BM_ChaseFromIndex)->Unit(benchmark::kMicrosecond);

void BM_ChaseFromStart(benchmark::State& state)
{
    const Song& s = song();
    std::mt19937 random(1);
    for (auto _ : state) {
        const int64_t us = int64_t(random() % uint64_t(s.lengthUs));
        player::ChaseState chase;
        for (size_t i = 0; i < s.events.size() && s.events[i].us < us; ++i)
            chase.apply(s.events[i]);
        benchmark::DoNotOptimize(chase);
    }
}
BENCHMARK(BM_ChaseFromStart)->Unit(benchmark::kMillisecond);

// The whole seek as the player does it: all sound off, synthesizer reset,
// the chased state sent to FluidSynth. Needs a SoundFont (TimGM6mb or the
// one the environment names).
void BM_DeviceSeek(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("CORVATUNE_SOUNDFONT") && QFileInfo::exists(QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")))
        qputenv("CORVATUNE_SOUNDFONT", "/usr/share/sounds/sf2/TimGM6mb.sf2");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.mid"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(song().bytes.data(), qint64(song().bytes.size())) != qint64(song().bytes.size())) {
        state.SkipWithError("cannot write the song");
        return;
    }
    f.close();
    auto clock = std::make_shared<player::ManualPlayClock>();
    player::SequencerDevice dev(clock);
    dev.setFileName(path);
    dev.open();
    if (dev.error() != 0) {
        state.SkipWithError(dev.errorMessage().toStdString().c_str());
        return;
    }
    dev.setStartPosition(0);
    dev.play();
    clock->advance(std::chrono::milliseconds(200));   // notes sounding
    std::mt19937 random(2);
    for (auto _ : state)
        dev.seek(int64_t(random() % uint64_t(kSongMs)));
    state.counters["lengthMin"] = double(dev.length()) / 60000.0;
}
BENCHMARK(BM_DeviceSeek)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
