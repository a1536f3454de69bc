// The catalogue's core: incremental walks, search, duplicates and the
// database file's own troubles.
#include "catalog/catalogDb.h"
#include "catalog/catalogDupes.h"
#include "catalog/catalogSearch.h"
#include "catalog/catalogUpdate.h"
#include "catalog/contentCache.h"
#include "catalog/dupeActions.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "smf/lyrics.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

using namespace testsupport;

namespace {

std::string tempo(uint32_t us)
{
    return meta(0, 0x51, bytes({int(us >> 16) & 0xFF, int(us >> 8) & 0xFF, int(us) & 0xFF}));
}

// A one-track song: its name as the track name, a few notes (`keyShift`
// moves them), optional extra meta events in front (texts, lyrics).
std::string song(std::string_view trackName, int keyShift = 0, const std::string& extra = {}, int notes = 4)
{
    std::string t = extra + meta(0, 0x03, trackName) + tempo(500000);
    for (int i = 0; i < notes; ++i)
        t += vlq(0) + bytes({0x90, 60 + i + keyShift, 100}) + vlq(96) + bytes({0x80, 60 + i + keyShift, 0});
    return smfHeader(0, 1, 0, 96) + smfTrack(t + endOfTrack());
}

std::string lyric(std::string_view text)
{
    return meta(0, 0x05, text);
}

std::string text(std::string_view t)
{
    return meta(0, 0x01, t);
}

std::string le32(uint32_t v)
{
    return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24 & 0xFF)});
}

// A RIFF MIDI file: the song in the data chunk, after an INFO list.
std::string riffMidi(const std::string& smf)
{
    const std::string info = "LIST" + le32(12) + "INFOINAM" + le32(0);
    std::string data = "data" + le32(uint32_t(smf.size())) + smf;
    if (smf.size() % 2)
        data += '\0';
    const std::string body = "RMID" + info + data;
    return "RIFF" + le32(uint32_t(body.size())) + body;
}

class Catalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree = home.file(QStringLiteral("songs"));
        ASSERT_EQ(fsys::makeDirectory(tree), QString());
        QString message;
        ASSERT_TRUE(db.open(catalog::CatalogDb::defaultPath(), &message)) << message.toStdString();
    }

    QString put(const QString& relative, const std::string& content)
    {
        const QString path = fsys::joinPath(tree, relative);
        const QString folder = fsys::folderOf(path);
        if (!fsys::fileInfo(folder).exists) {
            EXPECT_EQ(fsys::makeDirectory(folder), QString());
        }
        // Through the file-system layer: Qt's own file classes would spell
        // a name that is not UTF-8 another way.
        EXPECT_EQ(fsys::writeFileAtomic(path, content), QString());
        return path;
    }

    catalog::UpdateSummary update(Progress& progress = silentProgress())
    {
        catalog::UpdateOptions options;
        options.threads = 2;
        return catalog::updateCatalog(db, {tree}, options, progress);
    }

    std::vector<QString> titlesFor(const QString& words)
    {
        catalog::CatalogSearch search(db);
        std::vector<QString> titles;
        for (const catalog::SearchHit& h : search.find(words))
            titles.push_back(h.title);
        EXPECT_EQ(search.error(), QString());
        return titles;
    }

    int64_t count(const char* sql)
    {
        catalog::Statement q(db.handle(), sql);
        return q.step() ? q.integer(0) : -1;
    }

    TempHome home;
    QString tree;
    catalog::CatalogDb db;
};

// Sets a file's modification time, so a rewrite of the same size within
// the same second is still seen as a change.
void touch(const QString& path, int64_t seconds)
{
    const std::string p = fsys::toNativePath(path);
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

} // namespace

TEST_F(Catalogue, SecondWalkReadsOnlyWhatChanged)
{
    put(QStringLiteral("a.mid"), song("Alpha"));
    const QString changed = put(QStringLiteral("sub/b.mid"), song("Bravo"));
    const QString removed = put(QStringLiteral("sub/c.kar"), song("Charlie"));
    put(QStringLiteral("gone/d.mid"), song("Delta"));
    put(QStringLiteral("notes.txt"), "not a song");

    catalog::UpdateSummary first = update();
    EXPECT_EQ(first.added, 4);
    EXPECT_EQ(first.changed + first.removed + first.damaged + first.unchanged, 0);
    EXPECT_TRUE(first.ok());

    catalog::UpdateSummary again = update();
    EXPECT_EQ(again.unchanged, 4);
    EXPECT_EQ(again.added + again.changed + again.removed, 0);

    ASSERT_TRUE(writeFile(changed, song("Bravissimo")));
    touch(changed, 1'000'000'000);
    ASSERT_EQ(fsys::removeFile(removed), QString());
    ASSERT_EQ(fsys::removeFile(fsys::joinPath(tree, QStringLiteral("gone/d.mid"))), QString());
    ASSERT_EQ(fsys::removeDirectory(fsys::joinPath(tree, QStringLiteral("gone"))), QString());
    put(QStringLiteral("sub/deeper/e.mid"), song("Echo"));

    catalog::UpdateSummary third = update();
    EXPECT_EQ(third.added, 1);
    EXPECT_EQ(third.changed, 1);
    EXPECT_EQ(third.removed, 2);
    EXPECT_EQ(third.unchanged, 1);
    EXPECT_EQ(db.fileCount(), 3);
    EXPECT_EQ(titlesFor(QStringLiteral("bravissimo")), std::vector<QString>{QStringLiteral("Bravissimo")});
    EXPECT_TRUE(titlesFor(QStringLiteral("bravo")).empty());
    EXPECT_TRUE(titlesFor(QStringLiteral("charlie")).empty());
    EXPECT_EQ(titlesFor(QStringLiteral("echo")), std::vector<QString>{QStringLiteral("Echo")});
    // The text index holds exactly one row per file.
    EXPECT_EQ(count("SELECT count(*) FROM file_text"), 3);

    // Folders beside the tree whose names start like it are not below it:
    // a walk of the tree leaves their entries alone.
    const QString sibling = home.file(QStringLiteral("songs-2"));
    putFile(sibling, QStringLiteral("f.mid"), song("Foxtrot"));
    ASSERT_TRUE(catalog::updateCatalog(db, {sibling}, {}, silentProgress()).ok());
    ASSERT_EQ(fsys::removeFile(fsys::joinPath(tree, QStringLiteral("a.mid"))), QString());
    catalog::UpdateSummary fourth = update();
    EXPECT_EQ(fourth.removed, 1);
    EXPECT_EQ(fourth.unchanged, 2);
    EXPECT_EQ(titlesFor(QStringLiteral("foxtrot")), std::vector<QString>{QStringLiteral("Foxtrot")});
}

// A walk loads where the catalogue's files are from a packed copy; every
// writer of the catalogue must leave that copy true, or the next walk
// misses what changed.
TEST_F(Catalogue, TheNextWalkSeesWhatEveryWriterChanged)
{
    put(QStringLiteral("a/one.mid"), song("One"));
    put(QStringLiteral("b/two.mid"), song("One"));
    const QString aside = fsys::joinPath(tree, QStringLiteral("aside"));
    ASSERT_EQ(fsys::makeDirectory(aside), QString());
    ASSERT_EQ(update().added, 2);
    ASSERT_EQ(update().unchanged, 2);

    // The duplicates window moves a copy away and drops its entry.
    std::vector<catalog::DupeGroup> groups;
    ASSERT_TRUE(catalog::findDuplicates(db, {true, false, false}, groups, nullptr));
    ASSERT_EQ(groups.size(), 1u);
    const size_t keep = groups[0].members[0].path.endsWith(QLatin1String("one.mid")) ? 0 : 1;
    ASSERT_EQ(catalog::actOnOthers(db, groups[0], keep, catalog::DupeAction::Move, aside).done, 1);
    catalog::UpdateSummary s = update();
    EXPECT_EQ(s.added, 1);     // in its new folder
    EXPECT_EQ(s.removed, 0);   // its entry was already gone
    EXPECT_EQ(s.unchanged, 1);

    // Packed places that cannot be read cost only time, and are packed
    // again; the folder the copy left keeps no row.
    ASSERT_EQ(catalog::execute(db.handle(), "UPDATE places_copy SET places = x'02'"), SQLITE_OK);
    s = update();
    EXPECT_EQ(s.unchanged, 2);
    EXPECT_EQ(s.added + s.changed + s.removed, 0);
    EXPECT_EQ(count("SELECT count(*) FROM places_copy WHERE length(places) > 5"), 2);   // a/ and aside/
    EXPECT_EQ(count("SELECT count(*) FROM places_copy"), 2);
}

// The walk lists folders on several threads: a link that leads back up the
// tree is reported and not followed; a link to a folder elsewhere is.
TEST_F(Catalogue, LinksBackUpTheTreeAreNotFollowed)
{
    put(QStringLiteral("a/one.mid"), song("One"));
    const QString elsewhere = home.file(QStringLiteral("elsewhere"));
    putFile(elsewhere, QStringLiteral("two.mid"), song("Two"));
    const auto link = [&](const QString& target, const char* name) {
        const std::string at = fsys::toNativePath(fsys::joinPath(tree, QLatin1String(name)));
        ASSERT_EQ(::symlink(fsys::toNativePath(target).c_str(), at.c_str()), 0);
    };
    link(tree, "a/back");
    link(elsewhere, "linked");
    const catalog::UpdateSummary s = update();
    EXPECT_EQ(s.added, 2);
    ASSERT_EQ(s.unreadable.size(), 1);
    EXPECT_EQ(s.unreadable[0], QStringLiteral("Directory loop not followed: ") +
                                   fsys::displayPath(fsys::joinPath(tree, QStringLiteral("a/back"))));
    EXPECT_EQ(titlesFor(QStringLiteral("two")), std::vector<QString>{QStringLiteral("Two")});
}

TEST_F(Catalogue, AFileReplacedWithTheSameSizeAndDateIsReadAgain)
{
    const QString path = put(QStringLiteral("a.mid"), song("Alpha"));
    touch(path, 1'000'000'000);
    ASSERT_TRUE(update().ok());
    // Put in place by a rename, as a restore or a sync tool does: another
    // inode, the same size and modification time.
    const QString other = put(QStringLiteral("other.tmp"), song("Omega"));
    touch(other, 1'000'000'000);
    ASSERT_EQ(::rename(fsys::toNativePath(other).c_str(), fsys::toNativePath(path).c_str()), 0);
    const catalog::UpdateSummary s = update();
    EXPECT_EQ(s.changed, 1);
    EXPECT_EQ(titlesFor(QStringLiteral("omega")), std::vector<QString>{QStringLiteral("Omega")});
}

TEST_F(Catalogue, DamagedFilesAreKeptWithTheirErrorAndTheWalkGoesOn)
{
    put(QStringLiteral("bad.mid"), "MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\1\0\x90");
    put(QStringLiteral("empty.mid"), "");
    put(QStringLiteral("good.mid"), song("Good"));
    const catalog::UpdateSummary s = update();
    EXPECT_EQ(s.added, 3);
    EXPECT_EQ(s.damaged, 2);
    EXPECT_EQ(count("SELECT count(*) FROM files WHERE damaged=1 AND length(error)>0"), 2);
    // A damaged file is found by its name.
    EXPECT_EQ(titlesFor(QStringLiteral("bad")), std::vector<QString>{QStringLiteral("bad")});
}

TEST_F(Catalogue, RiffMidiFilesAreCataloguedAsTheSongInside)
{
    const std::string inside = song("Wrapped", 0, lyric("la la la\r"));
    put(QStringLiteral("wrapped.rmi"), riffMidi(inside));
    put(QStringLiteral("plain.mid"), inside);
    const catalog::UpdateSummary s = update();
    EXPECT_EQ(s.added, 2);
    EXPECT_EQ(s.damaged, 0);
    EXPECT_EQ(titlesFor(QStringLiteral("la")), (std::vector<QString>{QStringLiteral("Wrapped"), QStringLiteral("Wrapped")}));
    // Its own bytes are what make it a copy or not: the same music as the
    // plain file, not the same bytes.
    std::vector<catalog::DupeGroup> groups;
    QString message;
    ASSERT_TRUE(catalog::findDuplicates(db, {}, groups, &message)) << message.toStdString();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].kind, catalog::DupeKind::SameMusic);
    // Kept with the wrapper's size and date, so the next walk only stats it.
    EXPECT_EQ(update().unchanged, 2);
}

// A byte-identical copy is not parsed again: it takes the first one's
// texts, length, prints or error, but a title that is a file name stays
// its own.
TEST_F(Catalogue, ByteIdenticalCopiesShareWhatTheirBytesSayButNotTheirNames)
{
    const std::string titled = song("Shared Title", 0, lyric("sing along\r"), 2000);
    const std::string untitled = song("", 5, {}, 2000);
    const std::string broken = untitled.substr(0, untitled.size() - 100);   // ends inside its track
    ASSERT_GE(broken.size(), catalog::ContentCache::kMinBytes);
    put(QStringLiteral("a/titled.mid"), titled);
    put(QStringLiteral("b/titled copy.mid"), titled);
    put(QStringLiteral("a/first name.mid"), untitled);
    put(QStringLiteral("b/second name.mid"), untitled);
    put(QStringLiteral("a/broken.mid"), broken);
    put(QStringLiteral("b/broken too.mid"), broken);
    catalog::UpdateOptions options;
    options.threads = 0;   // one file after the other: each copy comes after its first
    ASSERT_TRUE(catalog::updateCatalog(db, {tree}, options, silentProgress()).ok());

    struct Row {
        QString title, error, lyrics;
        int64_t music, lengthMs;
    };
    std::map<std::string, Row> rows;
    catalog::Statement q(db.handle(), "SELECT f.name, f.title, f.error, t.lyrics, f.music, f.length_ms "
                                      "FROM files f JOIN file_text t ON t.rowid = f.id");
    while (q.step())
        rows[q.blob(0)] = Row{q.text(1), q.text(2), q.text(3), q.integer(4), q.integer(5)};
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::tuple<std::string, std::string, QString>> pairs = {
        {"titled.mid", "titled copy.mid", QStringLiteral("Shared Title")},
        {"first name.mid", "second name.mid", QStringLiteral("first name")},
        {"broken.mid", "broken too.mid", QStringLiteral("broken")},
    };
    for (const auto& [first, copy, title] : pairs) {
        SCOPED_TRACE(first);
        const Row& a = rows[first];
        const Row& b = rows[copy];
        EXPECT_EQ(a.title, title);
        EXPECT_EQ(b.title, title == QLatin1String("Shared Title") ? title : fsys::fileNameOf(QString::fromStdString(copy)).chopped(4));
        EXPECT_EQ(a.error, b.error);
        EXPECT_EQ(a.lyrics, b.lyrics);
        EXPECT_EQ(a.music, b.music);
        EXPECT_EQ(a.lengthMs, b.lengthMs);
    }
    EXPECT_EQ(rows["titled copy.mid"].lyrics, QStringLiteral("sing along"));
    EXPECT_NE(rows["second name.mid"].music, 0);
    EXPECT_FALSE(rows["broken too.mid"].error.isEmpty());
}

// The catalogue gathers lyrics and titles in its own pass over the events;
// they must be what the karaoke reader shows.
TEST_F(Catalogue, LyricsAndTitlesAreThoseOfTheKaraokeReader)
{
    const std::string karaoke = text("@KMIDI KARAOKE FILE") + text("@TSoft Title") + text("@LENGL") +
                                text("\\Hel") + text("lo") + text("/World") + text("\\Next page");
    const std::string lyricEvents = lyric("One ") + lyric("line\r\n") + lyric("Two\r") + lyric("\r") + lyric("Three");
    const std::vector<std::pair<const char*, std::string>> songs = {
        {"soft karaoke", song("Track", 0, karaoke)},
        {"lyric events", song("@TNamed", 0, lyricEvents)},
        {"both, more lyric events", song("Both", 0, text("@KMIDI KARAOKE") + text("\\a") + lyricEvents)},
        {"a title before the identifier", song("", 0, text("@TEarly") + text("@KMIDI KARAOKE") + text("x/y"))},
        {"no texts", song("Only a name")},
    };
    for (size_t i = 0; i < songs.size(); ++i)
        put(QStringLiteral("s%1.mid").arg(i), songs[i].second);
    ASSERT_TRUE(update().ok());
    for (size_t i = 0; i < songs.size(); ++i) {
        SCOPED_TRACE(songs[i].first);
        const smf::Lyrics expected = smf::readLyrics(songs[i].second);
        std::string lines;
        for (const smf::LyricLine& l : expected.lines)
            lines += (lines.empty() ? "" : "\n") + l.text;
        catalog::Statement row(db.handle(), "SELECT t.title, t.lyrics FROM files f JOIN file_text t ON t.rowid = f.id "
                                            "WHERE f.name = ?1");
        row.bindBlob(1, QStringLiteral("s%1.mid").arg(i).toStdString());
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.text(0).toStdString(), expected.title().empty() ? "s" + std::to_string(i) : expected.title());
        EXPECT_EQ(row.text(1).toStdString(), lines);
    }
}

TEST_F(Catalogue, CatalogueOfAnOlderLayoutKeepsItsEntries)
{
    put(QStringLiteral("a.mid"), song("Alpha"));
    put(QStringLiteral("b.mid"), song("Bravo", 2));
    ASSERT_TRUE(update().ok());
    struct Layout {
        const char* name;
        const char* downgrade;   // turns the current layout into the older one
        int readAgain;           // files the next walk reads again
    };
    const std::vector<Layout> layouts = {
        // The first layout had no inode numbers and made its music prints
        // another way: every file is read again.
        {"layout 1",
         "DROP TABLE places_copy; DROP INDEX files_place; ALTER TABLE files DROP COLUMN inode; PRAGMA user_version=1",
         2},
        // The second had no index of places, the third no places copy: they
        // are added, nothing is read again.
        {"layout 2", "DROP TABLE places_copy; DROP INDEX files_place; PRAGMA user_version=2", 0},
        {"layout 3", "DROP TABLE places_copy; PRAGMA user_version=3", 0},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ASSERT_EQ(catalog::execute(db.handle(), layout.downgrade), SQLITE_OK);
        db.close();
        QString message, notice;
        ASSERT_TRUE(db.open(catalog::CatalogDb::defaultPath(), &message, &notice)) << message.toStdString();
        EXPECT_EQ(notice, QString());
        EXPECT_EQ(db.fileCount(), 2);
        EXPECT_EQ(titlesFor(QStringLiteral("alpha")), std::vector<QString>{QStringLiteral("Alpha")});
        EXPECT_EQ(count("PRAGMA user_version"), catalog::kSchemaVersion);
        EXPECT_EQ(count("SELECT count(*) FROM sqlite_master WHERE name IN ('files_place', 'places_copy')"), 2);
        // Sizes stay as they were: byte-identical copies are still found until the next walk.
        EXPECT_EQ(count("SELECT count(*) FROM files WHERE size <= 0"), 0);
        const catalog::UpdateSummary s = update();
        EXPECT_EQ(s.changed, layout.readAgain);
        EXPECT_EQ(s.added + s.removed, 0);
        EXPECT_EQ(update().unchanged, 2);
    }
}

TEST_F(Catalogue, CancelKeepsWhatWasCatalogued)
{
    for (int i = 0; i < 30; ++i)
        put(QStringLiteral("f%1/song%2.mid").arg(i / 3).arg(i), song("Song " + std::to_string(i)));
    // Cancels once the first folder is done.
    struct CancelAfterFirst : Progress {
        int folders = 0;
        void setCaption(const QString&) override { ++folders; }
        bool cancelled() const override { return folders > 2; }
    } cancel;
    const catalog::UpdateSummary first = update(cancel);
    EXPECT_TRUE(first.cancelled);
    EXPECT_GT(first.added, 0);
    EXPECT_LT(first.added, 30);
    EXPECT_EQ(first.removed, 0);
    EXPECT_EQ(db.fileCount(), first.added);

    const catalog::UpdateSummary rest = update();
    EXPECT_FALSE(rest.cancelled);
    EXPECT_EQ(rest.added, 30 - first.added);
    EXPECT_EQ(rest.unchanged, first.added);
}

TEST_F(Catalogue, SearchNeedsEveryWordIgnoresCaseAndAccentsAndRanksTitlesFirst)
{
    // Track names and lyrics in Windows-1252: "Café" is 43 61 66 E9.
    put(QStringLiteral("one.mid"), song("Caf\xE9 del Mar"));
    put(QStringLiteral("two.mid"), song("Ocean", 0, lyric("sitting in a caf\xE9 by the sea\r")));
    put(QStringLiteral("three.mid"), song("Marmalade"));
    put(QStringLiteral("Über Nacht.mid"), song(""));
    ASSERT_TRUE(update().ok());

    const std::vector<QString> cafe = {QStringLiteral("Café del Mar"), QStringLiteral("Ocean")};
    struct Case {
        const char* words;
        std::vector<QString> titles;
    };
    const std::vector<Case> cases = {
        {"cafe", cafe},                    // accent-blind, the title before the lyrics
        {"CAFÉ", cafe},                    // case-blind
        {"caf", cafe},                     // the last word as a prefix
        {"mar cafe", {QStringLiteral("Café del Mar")}},   // every word, any order
        {"mar del", {QStringLiteral("Café del Mar")}},    // a whole word before the last
        {"marm", {QStringLiteral("Marmalade")}},
        {"cafe sea", {QStringLiteral("Ocean")}},
        {"uber", {QStringLiteral("Über Nacht")}},         // the file name
        {"cafe zebra", {}},
        {"\"", {}},                                        // query syntax is taken as text
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        EXPECT_EQ(titlesFor(QString::fromUtf8(c.words)), c.titles);
    }
}

// More matches than are shown: the files where the last word is whole
// come before those where it only starts a longer word, and no file
// comes twice.
TEST_F(Catalogue, SearchShowsWholeWordMatchesFirstWhenThereAreMore)
{
    put(QStringLiteral("a/one.mid"), song("Moonlight"));
    put(QStringLiteral("a/two.mid"), song("Moonshine"));
    ASSERT_TRUE(update().ok());
    put(QStringLiteral("b/three.mid"), song("Blue Moon"));
    ASSERT_TRUE(update().ok());   // catalogued after the others
    catalog::CatalogSearch search(db);
    const auto titles = [&](const char* words, int limit) {
        std::vector<QString> found;
        for (const catalog::SearchHit& h : search.find(QString::fromUtf8(words), limit))
            found.push_back(h.title);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(titles("moon", 1), std::vector<QString>{QStringLiteral("Blue Moon")});
    EXPECT_EQ(titles("moon", 2).size(), 2u);
    EXPECT_EQ(titles("moon", 2)[0], QStringLiteral("Blue Moon"));
    EXPECT_EQ(titles("moon", 10), (std::vector<QString>{QStringLiteral("Blue Moon"), QStringLiteral("Moonlight"),
                                                        QStringLiteral("Moonshine")}));
    EXPECT_EQ(titles("moo", 10).size(), 3u);
}

TEST_F(Catalogue, NamesThatAreNotUtf8AreStoredAsBytesAndFoundByTheirText)
{
    // "Résumé" in Windows-1252: no UTF-8 decoder can give these bytes back.
    const QString path = put(fsys::fromNativePath("R\xE9sum\xE9 song.mid"), song(""));
    ASSERT_TRUE(fsys::hasEscapedBytes(path));
    ASSERT_TRUE(update().ok());
    catalog::CatalogSearch search(db);
    const std::vector<catalog::SearchHit> hits = search.find(QStringLiteral("resume"));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(fsys::toNativePath(hits[0].path), fsys::toNativePath(path));
    EXPECT_EQ(count("SELECT count(*) FROM files WHERE name = CAST(X'52E973756DE920736F6E672E6D6964' AS BLOB)"), 1);
    // A second walk finds it unchanged under the same bytes.
    EXPECT_EQ(update().unchanged, 1);
}

TEST_F(Catalogue, DuplicatesOfEachKind)
{
    const std::string original = song("Original");
    put(QStringLiteral("a/original.mid"), original);
    put(QStringLiteral("b/copy.mid"), original);
    put(QStringLiteral("b/tagged.mid"), song("Original", 0, meta(0, 0x02, "(C) Someone")));
    put(QStringLiteral("c/transposed.mid"), song("Original", 5));
    put(QStringLiteral("c/other.mid"), song("Other", 0, {}, 3));
    put(QStringLiteral("c/empty1.mid"), "");
    put(QStringLiteral("c/empty2.mid"), "");
    ASSERT_TRUE(update().ok());

    std::vector<catalog::DupeGroup> groups;
    QString message;
    ASSERT_TRUE(catalog::findDuplicates(db, {}, groups, &message)) << message.toStdString();
    std::vector<std::pair<catalog::DupeKind, std::set<QString>>> got;
    for (const catalog::DupeGroup& g : groups) {
        std::set<QString> names;
        for (const catalog::DupeMember& m : g.members)
            names.insert(fsys::fileNameOf(m.path));
        got.emplace_back(g.kind, names);
    }
    const std::vector<std::pair<catalog::DupeKind, std::set<QString>>> expected = {
        {catalog::DupeKind::Identical, {QStringLiteral("original.mid"), QStringLiteral("copy.mid")}},
        {catalog::DupeKind::SameMusic,
         {QStringLiteral("original.mid"), QStringLiteral("copy.mid"), QStringLiteral("tagged.mid")}},
        {catalog::DupeKind::OtherKey,
         {QStringLiteral("original.mid"), QStringLiteral("copy.mid"), QStringLiteral("tagged.mid"),
          QStringLiteral("transposed.mid")}},
    };
    EXPECT_EQ(got, expected);
}

TEST(CatalogueFile, DamagedOrNewerDatabaseIsSetAsideAndRebuilt)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> spoil;
        const char* asideTag;
    };
    const std::vector<Case> cases = {
        {"not a database", [](const QString& p) { writeFile(p, std::string(8192, 'x')); }, ".damaged-"},
        {"written by a newer program",
         [](const QString& p) {
             catalog::CatalogDb db;
             ASSERT_TRUE(db.open(p, nullptr));
             ASSERT_EQ(catalog::execute(db.handle(), "PRAGMA user_version=99"), SQLITE_OK);
         },
         ".newer-"},
        {"another program's database",
         [](const QString& p) {
             sqlite3* raw = nullptr;
             sqlite3_open(fsys::toNativePath(p).c_str(), &raw);
             sqlite3_exec(raw, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         },
         ".foreign-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString path = catalog::CatalogDb::defaultPath();
        c.spoil(path);
        const std::string before = readFile(path);
        catalog::CatalogDb db;
        QString message, notice;
        ASSERT_TRUE(db.open(path, &message, &notice)) << message.toStdString();
        EXPECT_TRUE(notice.contains(QLatin1String("renamed"))) << notice.toStdString();
        EXPECT_EQ(db.fileCount(), 0);
        // The old file is kept, byte for byte, beside the new one.
        std::vector<fsys::DirEntry> entries;
        ASSERT_TRUE(fsys::listDirectory(home.path(), entries));
        const auto aside = std::find_if(entries.begin(), entries.end(), [&](const fsys::DirEntry& e) {
            return e.name.startsWith(QLatin1String(catalog::kCatalogFileName) + QLatin1String(c.asideTag)) &&
                   !e.name.endsWith(QLatin1String("-wal")) && !e.name.endsWith(QLatin1String("-shm"));
        });
        ASSERT_NE(aside, entries.end());
        if (std::string_view(c.asideTag) == ".damaged-") {
            EXPECT_EQ(readFile(fsys::joinPath(home.path(), aside->name)), before);
        }
    }
}

TEST(CatalogueFile, ReadOnlyProgramFolderGivesAClearMessage)
{
    TempHome home;
    const QString folder = home.file(QStringLiteral("ro"));
    ASSERT_EQ(fsys::makeDirectory(folder), QString());
    const std::string out = inPrivateMounts([&]() -> std::string {
        if (std::string step = mountTmpfs(folder); !step.empty())
            return step;
        if (std::string step = remountReadOnly(folder); !step.empty())
            return step;
        catalog::CatalogDb db;
        QString message;
        if (db.open(fsys::joinPath(folder, QLatin1String(catalog::kCatalogFileName)), &message))
            return "opened";
        return message.contains(QLatin1String("read-only")) ? std::string() : message.toStdString();
    });
    if (out.starts_with("skip: "))
        GTEST_SKIP() << out;
    EXPECT_EQ(out, "");
}

// The cache of parsed contents holds a bounded number of them: the one
// used least recently goes first, and small files are not kept at all.
TEST(ContentCache, KeepsTheMostRecentlyUsedWithinItsCapacity)
{
    catalog::ContentCache cache(2);
    auto entry = [](uint64_t hash, uint64_t size) {
        catalog::CatalogEntry e;
        e.contentHash = hash;
        e.size = size;
        e.music = hash * 10;
        return e;
    };
    const uint64_t big = catalog::ContentCache::kMinBytes;
    cache.keep(entry(1, big), false);
    cache.keep(entry(2, big), false);
    catalog::CatalogEntry probe = entry(1, big);
    probe.music = 0;
    ASSERT_TRUE(cache.fill(probe));   // 1 is now the most recent
    EXPECT_EQ(probe.music, 10u);
    cache.keep(entry(3, big), false);   // 2 goes
    for (const auto& [hash, size, known] : std::vector<std::tuple<uint64_t, uint64_t, bool>>{
             {1, big, true}, {2, big, false}, {3, big, true}, {3, big + 1, false}}) {
        catalog::CatalogEntry e = entry(hash, size);
        EXPECT_EQ(cache.fill(e), known) << hash << " " << size;
    }
    cache.keep(entry(4, big - 1), false);
    catalog::CatalogEntry small = entry(4, big - 1);
    EXPECT_FALSE(cache.fill(small));
}
