// Search and duplicate queries over a catalogue of 100,000 entries (or the
// number given): the entries are written straight into a fresh database
// (titles, names, copyrights, lyrics and track names drawn from a word
// list), then each query is timed many times and the median printed.
// Targets: search < 2 ms median, duplicates < 1 s, peak memory < 100 MB.
//
//   bench_catalog [ENTRIES]
#include "catalog/catalogDb.h"
#include "catalog/catalogDupes.h"
#include "catalog/catalogSearch.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <time.h>

namespace {

// The list mixes plain and accented words so that the queries below, such as "café", "cafe night"
// and "über", meet both kinds in the stored titles.
const char* const kWords[] = {
    "Blue", "Moon", "River", "Night", "Love", "Train", "Song", "Dance", "Dream", "Heart", "Fire", "Rain",
    "Summer", "Road", "Star", "Angel", "Baby", "Time", "Light", "City", "Town", "Rock", "Girl", "Boy", "Home",
    "Sweet", "Little", "Wild", "Lonely", "Happy", "Crazy", "Golden", "Midnight", "Yesterday", "Forever",
    "Tonight", "Paradise", "Memories", "Sunshine", "Thunder", "Shadow", "Café", "Señorita", "Über", "Naïve"};

// Builds a phrase of count words joined by single spaces. The words at index 2, 5, 8 and so on are
// "w" followed by a number from 0 to 9999, and the others are drawn from kWords. With count 3 this
// gives something like "Blue Night w417".
QString words(std::mt19937& rng, int count)
{
    std::uniform_int_distribution<size_t> pick(0, std::size(kWords) - 1);
    std::uniform_int_distribution<int> syllable(0, 9999);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << (i % 3 == 2 ? QStringLiteral("w%1").arg(syllable(rng)) : QString::fromUtf8(kWords[pick(rng)]));
    return out.join(QLatin1Char(' '));
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Seconds and nanoseconds become milliseconds, so 2 s and 500,000 ns give 2000.5.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A non-numeric argument makes atoi return 0, and then no entries are written.
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir home;
    catalog::CatalogDb db;
    QString message;
    if (!db.open(home.filePath(QStringLiteral("CVT Catalogue.db")), &message)) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    // The fixed seed makes every run write the same catalogue, so timings from different runs can
    // be compared.
    std::mt19937 rng(1);
    auto start = std::chrono::steady_clock::now();
    // All inserts share one transaction. Each prepared statement is bound again and run once per
    // entry.
    catalog::execute(db.handle(), "BEGIN");
    catalog::Statement file(db.handle(),
                            "INSERT INTO files(id,folder,name,size,mtime,hash,length_ms,format,tracks,title,copyright,"
                            "music,keyfree) VALUES(?1,?2,?3,1000,0,?4,180000,1,8,?5,'',?6,?7)");
    catalog::Statement text(db.handle(),
                            "INSERT INTO file_text(rowid,title,name,copyright,lyrics,tracks) VALUES(?1,?2,?3,?4,?5,?6)");
    for (int i = 1; i <= entries; ++i) {
        const QString title = words(rng, 3);
        const std::string folder = "/music/" + std::to_string(i % 500);
        const QString name = title + QStringLiteral(".mid");
        // One file in ten is a copy of another, one in five the same music.
        const int64_t hash = i % 10 == 0 ? i - 1 : i;
        // For example, file 20 gets hash 19, which is also the hash of file 19. File 10 gets music
        // 8, which matches file 8. The music value fills both the music and keyfree columns.
        const int64_t music = i % 5 == 0 ? i - 2 : i;
        // Folder and name are stored as blobs of their std::string bytes, while the title is bound
        // as text.
        file.bind(1, i).bindBlob(2, folder).bindBlob(3, name.toStdString()).bind(4, hash).bindText(5, title);
        file.bind(6, music).bind(7, music);
        file.run();
        text.bind(1, i).bindText(2, title).bindText(3, name).bindText(4, i % 7 == 0 ? words(rng, 5) : QString());
        text.bindText(5, i % 3 == 0 ? words(rng, 120) : QString()).bindText(6, words(rng, 6));
        text.run();
    }
    catalog::execute(db.handle(), "COMMIT");
    // msSince gives milliseconds, so dividing by 1000 prints seconds.
    std::printf("entries:          %d (written in %.1f s)\n", entries, msSince(start) / 1000);

    catalog::CatalogSearch search(db);
    const char* const queries[] = {"blue", "blue mo", "café", "cafe night", "über", "midnight train", "w12",
                                   "paradise memories", "love", "sweet little ro"};
    // Wall and CPU time: on a loaded machine the wall time also counts the
    // time other processes held the cores.
    std::vector<double> times, cpuTimes;
    size_t hits = 0;
    // Twenty rounds of the ten queries give 200 timings, so the median is element 100 and the 90th
    // percentile is element 180 of the sorted lists.
    for (int round = 0; round < 20; ++round) {
        for (const char* q : queries) {
            start = std::chrono::steady_clock::now();
            const double cpuStart = cpuMs();
            hits += search.find(QString::fromUtf8(q)).size();
            times.push_back(msSince(start));
            cpuTimes.push_back(cpuMs() - cpuStart);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("search:           median %.3f ms, 90th percentile %.3f ms (%zu queries, %zu rows)\n",
                times[times.size() / 2], times[times.size() * 9 / 10], times.size(), hits);
    std::printf("search CPU:       median %.3f ms, 90th percentile %.3f ms\n", cpuTimes[cpuTimes.size() / 2],
                cpuTimes[cpuTimes.size() * 9 / 10]);

    std::vector<catalog::DupeGroup> groups;
    // Both bests start at 1e9, so the first round always replaces them, and the minimum over three
    // rounds keeps the fastest.
    double best = 1e9, bestCpu = 1e9;
    for (int round = 0; round < 3; ++round) {
        start = std::chrono::steady_clock::now();
        const double cpuStart = cpuMs();
        // The same groups vector and message are passed in every round, with default options.
        catalog::findDuplicates(db, {}, groups, &message);
        best = std::min(best, msSince(start));
        bestCpu = std::min(bestCpu, cpuMs() - cpuStart);
    }
    std::printf("duplicates:       %.0f ms wall, %.0f ms CPU (%zu groups)\n", best, bestCpu, groups.size());
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    std::printf("peak memory:      %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
