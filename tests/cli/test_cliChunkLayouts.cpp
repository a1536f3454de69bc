// Every command of the batch tool reads one song alike however its file
// lays out the chunks: a header declared longer than 6 bytes, chunks of
// unknown types before, between and after the tracks. A file whose unknown
// chunk hides the tracks is still reported as damaged, in the usual words.
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "support/testSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testsupport;

namespace {

// What a command printed, with the song's folder written as "DIR" and file
// sizes (the layouts differ in size, nothing else) left out.
struct Result {
    int exitCode = -1;
    std::string out;
    bool operator==(const Result&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Result& r)
{
    return os << "exit " << r.exitCode << ":\n" << r.out;
}

std::string normalized(std::string text, const QString& folder)
{
    QString t = QString::fromLatin1(text.data(), qsizetype(text.size()));
    t.replace(QString::fromLatin1(fsys::toNativePath(folder)), QStringLiteral("DIR"));
    t.replace(QRegularExpression(QStringLiteral("Size: \\d+ bytes\\.")), QStringLiteral("Size: N bytes."));
    t.replace(QRegularExpression(QStringLiteral("lblFileSize: [^\\n]*")), QStringLiteral("lblFileSize: N"));
    const QByteArray bytes = t.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The files a command wrote into the folder beside the song, name and bytes.
std::string filesBeside(const QString& folder)
{
    std::vector<fsys::DirEntry> entries;
    fsys::listDirectory(folder, entries);
    QStringList names;
    for (const auto& e : entries)
        if (e.name != QLatin1String("Song.mid"))
            names << e.name;
    names.sort();
    std::string out;
    for (const QString& name : names)
        out += name.toStdString() + ": " + testsupport::readFile(fsys::joinPath(folder, name)) + "\n";
    return out;
}

// Runs every reading command on `Song.mid` in `folder`.
std::vector<std::pair<std::string, Result>> readEverything(const QString& folder)
{
    const QString song = fsys::joinPath(folder, QStringLiteral("Song.mid"));
    std::vector<std::pair<std::string, Result>> results;
    auto run = [&](const char* label, const QStringList& args) {
        const CliRun r = cli(args);
        results.emplace_back(label, Result{r.exitCode, normalized(r.out + r.err, folder)});
    };
    run("info", {QStringLiteral("info"), song});
    run("summary", {QStringLiteral("summary"), song});
    run("length", {QStringLiteral("length"), song});
    run("lyrics", {QStringLiteral("lyrics"), song});
    run("mtx", {QStringLiteral("mtx"), song, QStringLiteral("--out"), QStringLiteral("-")});
    run("split", {QStringLiteral("split"), song});
    results.emplace_back("split files", Result{0, filesBeside(folder)});
    return results;
}

QString songFolder(const TempHome& home, int n, const std::string& bytes)
{
    const QString folder = home.file(QStringLiteral("layout%1").arg(n));
    EXPECT_EQ(fsys::makeDirectory(folder), QString());
    EXPECT_TRUE(writeFile(fsys::joinPath(folder, QStringLiteral("Song.mid")), bytes));
    return folder;
}

} // namespace

TEST(CliChunkLayouts, EveryCommandReadsEveryLayoutAlike)
{
    TempHome home;
    const std::vector<SongLayout> layouts = songLayouts();
    const QString plainFolder = songFolder(home, 0, layouts.front().bytes);
    const auto plain = readEverything(plainFolder);
    // The plain file itself reads as the song it is.
    for (const auto& [command, result] : plain) {
        EXPECT_EQ(result.exitCode, 0) << command << ": " << result;
        EXPECT_EQ(result.out.find("ERROR"), std::string::npos) << command << ": " << result;
    }
    EXPECT_EQ(plain[2].second.out, "1000\tDIR/Song.mid\n");
    EXPECT_NE(plain[3].second.out.find("Hello"), std::string::npos) << plain[3].second;

    for (size_t i = 1; i < layouts.size(); ++i) {
        const auto results = readEverything(songFolder(home, int(i), layouts[i].bytes));
        ASSERT_EQ(results.size(), plain.size());
        for (size_t k = 0; k < results.size(); ++k)
            EXPECT_EQ(results[k].second, plain[k].second) << layouts[i].name << ", " << results[k].first;
    }

    // The index measures every layout alike too: each file's line gives the
    // play time, and the damaged layout is marked as such.
    const QString songs = home.file(QStringLiteral("songs"));
    ASSERT_EQ(fsys::makeDirectory(songs), QString());
    std::string want;
    for (size_t i = 0; i < layouts.size(); ++i) {
        ASSERT_TRUE(writeFile(fsys::joinPath(songs, QStringLiteral("layout%1.mid").arg(i)), layouts[i].bytes));
        want += "layout" + std::to_string(i) + "  {0:01}\r\n";
    }
    ASSERT_TRUE(writeFile(fsys::joinPath(songs, QStringLiteral("zdamaged.mid")), cutUnknownChunkBeforeTheTracks()));
    want += "zdamaged  {0:00} *** This file is corrupt or in a wrong format ! ***\r\n";
    ASSERT_TRUE(writeFile(home.file(QStringLiteral("Corvatune.ini")),
                          "[Index]\r\n FileSize = 0 \r\n FileTime = 1 \r\n Normalize = 0 \r\n StandardFileData =songs\r\n"));
    const CliRun index = cli({QStringLiteral("index"), songs});
    ASSERT_EQ(index.exitCode, 0) << index.out << index.err;
    const std::string text = testsupport::readFile(home.file(QStringLiteral("songs.lst")));
    EXPECT_NE(text.find(want), std::string::npos) << text;
}

TEST(CliChunkLayouts, AnUnknownChunkThatHidesTheTracksIsDamage)
{
    TempHome home;
    const QString folder = songFolder(home, 0, cutUnknownChunkBeforeTheTracks());
    const QString song = fsys::joinPath(folder, QStringLiteral("Song.mid"));

    const CliRun info = cli({QStringLiteral("info"), song});
    EXPECT_EQ(info.exitCode, 3) << info.out << info.err;
    EXPECT_NE(info.out.find("ERROR: Track Header-0: 4AH 75H 6EH 6BH should be 4DH 54H 72H 6BH"), std::string::npos)
        << info.out;

    const CliRun length = cli({QStringLiteral("length"), song});
    EXPECT_EQ(length.exitCode, 1) << length.out << length.err;
    EXPECT_NE((length.out + length.err).find("The header of track 1 is damaged (no MTrk tag)."), std::string::npos)
        << length.out << length.err;

    const CliRun summary = cli({QStringLiteral("summary"), song});
    EXPECT_EQ(summary.exitCode, 3) << summary.out << summary.err;

    const CliRun mtx = cli({QStringLiteral("mtx"), song, QStringLiteral("--out"), QStringLiteral("-")});
    EXPECT_NE(mtx.out.find("Error in Track Header 1 !"), std::string::npos) << mtx.out;
}
