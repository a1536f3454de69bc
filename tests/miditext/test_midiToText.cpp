#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "miditext/midiToText.h"
#include "support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace testsupport;
using miditext::midiToText;

namespace {

const std::string kSong = smfHeader(0, 1, 0, 96) + smfTrack(meta(0, 0x03, "Song") + endOfTrack());

struct Recorder : Progress {
    QString caption, status;
    void setCaption(const QString& text) override { caption = text; }
    void setStatus(const QString& text) override { status = text; }
};

} // namespace

TEST(MidiToText, ListingNamedAfterTheFileInTheProgramFolder)
{
    TempHome home;
    QTemporaryDir elsewhere;
    const QString song = QDir(elsewhere.path()).filePath(QStringLiteral("Song.kar"));
    ASSERT_TRUE(writeFile(song, kSong));
    Recorder progress;
    const miditext::MidiTextResult r = midiToText(song, progress);
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.listingPath, home.file(QStringLiteral("Song.mtx")));
    EXPECT_EQ(r.message, QString());
    const std::string text = readFile(r.listingPath);
    EXPECT_TRUE(text.starts_with(song.toStdString() + "\r\nSize: " + std::to_string(kSong.size()) + " bytes.\r\n"));
    EXPECT_NE(text.find("        0 | Arrangement name: Song\r\n"), std::string::npos);
    EXPECT_EQ(progress.caption, QStringLiteral("Converting Songfile.mid to MIDI-text"));
    EXPECT_TRUE(progress.status.contains(QStringLiteral("Song.mtx")));
    // Written with the usual permissions, not those of a private temporary file.
    EXPECT_TRUE(QFileInfo(r.listingPath).permissions() & QFileDevice::ReadGroup);
}

TEST(MidiToText, ExtensionMakesWayForMtx)
{
    const struct {
        QString name;
        QString listing;
    } cases[] = {
        {QStringLiteral("song.MID"), QStringLiteral("song.mtx")},
        {QStringLiteral("song.midi"), QStringLiteral("song.mtx")},   // ".midi" is one extension
        {QStringLiteral("fanfare.MIDI"), QStringLiteral("fanfare.mtx")},
        {QStringLiteral("song.rmid"), QStringLiteral("song..mtx")},   // otherwise the last four characters
        {QStringLiteral("Café Noël.mid"), QStringLiteral("Café Noël.mtx")},
        {QStringLiteral("tune\U0001F3B5.kar"), QStringLiteral("tune\U0001F3B5.mtx")},
        {QStringLiteral("ab\U0001F3B5"), QStringLiteral(".mtx")},   // four characters, five UTF-16 units
        {fsys::fromNativePath("caf\xE9.mid"), fsys::fromNativePath("caf\xE9.mtx")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(miditext::listingPathFor(QStringLiteral("/x/") + c.name, QStringLiteral("/out")),
                  QStringLiteral("/out/") + c.listing) << c.name.toStdString();

    // A name that is not UTF-8 keeps its bytes, in the listing's name and first line.
    TempHome home;
    const QString song = fsys::fromNativePath(home.path().toStdString() + "/caf\xE9.mid");
    ASSERT_EQ(fsys::writeFileAtomic(song, kSong), QString());
    const miditext::MidiTextResult r = midiToText(song, silentProgress());
    ASSERT_TRUE(r.written) << r.message.toStdString();
    EXPECT_EQ(fsys::toNativePath(r.listingPath), home.path().toStdString() + "/caf\xE9.mtx");
    const std::string text = fsys::readFile(r.listingPath).bytes;
    EXPECT_TRUE(text.starts_with(home.path().toStdString() + "/caf\xE9.mid\r\n"));
    // QTemporaryDir cannot remove names that are not UTF-8.
    EXPECT_EQ(fsys::removeFile(song), QString());
    EXPECT_EQ(fsys::removeFile(r.listingPath), QString());
}

TEST(MidiToText, OutcomesForTheInformationPane)
{
    TempHome home;
    QTemporaryDir out;
    const QString listing = QDir(out.path()).filePath(QStringLiteral("bad.mtx"));

    // Not a MIDI file: the listing says so and is still written.
    const QString bad = home.file(QStringLiteral("bad.mid"));
    ASSERT_TRUE(writeFile(bad, "RIFF0000"));
    miditext::MidiTextResult r = midiToText(bad, silentProgress(), out.path());
    EXPECT_TRUE(r.written);
    EXPECT_EQ(r.listingPath, listing);
    EXPECT_EQ(r.message, QStringLiteral("This is NO midifile !"));
    EXPECT_TRUE(readFile(listing).ends_with("\r\n\r\nError in File Header !\r\n"));

    // A file that cannot be read leaves the old listing in place.
    ASSERT_TRUE(QFile::remove(bad));
    Recorder progress;
    r = midiToText(bad, progress, out.path());
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message, QStringLiteral("Cannot list %1: no such file.").arg(bad));
    EXPECT_EQ(progress.status, r.message);
    EXPECT_TRUE(readFile(listing).ends_with("Error in File Header !\r\n"));

    // A folder is not read as a file.
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("dir.mid")));
    r = midiToText(home.file(QStringLiteral("dir.mid")), silentProgress(), out.path());
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.endsWith(QStringLiteral("is a directory."))) << r.message.toStdString();

    // No file selected.
    r = midiToText(QString(), silentProgress());
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.listingPath, QString());
    EXPECT_EQ(r.message, QStringLiteral("No file is selected: select a MIDI file in the file list first."));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList());
}

TEST(MidiToText, AFailedWriteLeavesNoHalfListing)
{
    TempHome home;
    const QString song = home.file(QStringLiteral("song.mid"));
    ASSERT_TRUE(writeFile(song, kSong));
    // A folder where the listing should go: the rename over it fails.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("song.mtx/inside")));
    miditext::MidiTextResult r = midiToText(song, silentProgress());
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Cannot write"))) << r.message.toStdString();
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("song.mid")});

    // An output folder that does not exist.
    r = midiToText(song, silentProgress(), home.file(QStringLiteral("missing")));
    EXPECT_FALSE(r.written);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Cannot write"))) << r.message.toStdString();

    // A MIDI file named like its own listing is not replaced by it.
    const QString named = home.file(QStringLiteral("odd.mtx"));
    ASSERT_TRUE(writeFile(named, kSong));
    r = midiToText(named, silentProgress());
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(readFile(named), kSong);
}
