// The move and rename dialog's decisions: the name that is really written,
// the refusal of names that are taken, and whole renames on real folders.
#include "common/fileSystem.h"
#include "files/moveRename.h"
#include "support/testSupport.h"

#include <gtest/gtest.h>

using namespace files;

namespace {

MoveRequest rename(const QString& source, const QString& typed, bool switchExt = false)
{
    // The destination folder is the source's own folder, so a rename never moves the file;
    // switchExt is false unless asked for.
    return {DialogMode::Rename, source, fsys::folderOf(source), typed, switchExt};
}

} // namespace

TEST(MoveRenameNames, NameThatWillBeWritten)
{
    // Worked rules: the source's extension is kept as it is written (".KAR" stays ".KAR"), and a
    // typed .mid or .kar extension is replaced by it. The switch turns .mid or .midi into .kar and
    // .kar into .mid, in lower case. Unsafe characters such as '?' and '/' become '_', so "../up"
    // yields ".._up.mid".
    const struct {
        const char* source;
        const char* typed;
        bool switchExt;
        const char* want;
    } cases[] = {
        {"/m/Song.mid", "Tune", true, "Tune.kar"},
        {"/m/Song.mid", "Tune.MID", false, "Tune.mid"},
        {"/m/Song.mid", "Tune.kar", false, "Tune.mid"},
        {"/m/Blues.KAR", "New", true, "New.mid"},
        {"/m/Blues.KAR", "New", false, "New.KAR"},
        {"/m/Blues.KAR", "Blues.KAR", true, "Blues.mid"},
        {"/m/Song.mid", "a?b", false, "a_b.mid"},
        {"/m/Song.mid", "../up", false, ".._up.mid"},
        {"/m/fanfare.midi", "Horn", false, "Horn.midi"},
        {"/m/fanfare.midi", "Horn.midi", false, "Horn.midi"},
        {"/m/fanfare.MIDI", "Horn.mid", true, "Horn.kar"},
    };
    for (const auto& c : cases) {
        const MoveRequest r = rename(QString::fromUtf8(c.source), QString::fromUtf8(c.typed), c.switchExt);
        EXPECT_EQ(targetName(r), QString::fromUtf8(c.want)) << c.source << " " << c.typed;
        // destinationPath is the request's folder joined with exactly the name targetName
        // produced.
        EXPECT_EQ(destinationPath(r), QStringLiteral("/m/") + QString::fromUtf8(c.want));
    }
}

TEST(MoveRenameNames, CaptionsAndFilter)
{
    // The source extension is compared without regard to case; .mid and .midi offer KAR, .kar
    // offers MID, and any other extension gets the bare "Change to *".
    EXPECT_EQ(extSwitchCaption(QStringLiteral(".Mid")), QStringLiteral("Change to *.KAR file"));
    EXPECT_EQ(extSwitchCaption(QStringLiteral(".KAR")), QStringLiteral("Change to *.MID file"));
    EXPECT_EQ(extSwitchCaption(QStringLiteral(".midi")), QStringLiteral("Change to *.KAR file"));
    EXPECT_EQ(extSwitchCaption(QStringLiteral(".rmi")), QStringLiteral("Change to *"));
    EXPECT_EQ(dialogCaption(DialogMode::Rename, QStringLiteral("Song.mid")), QStringLiteral("Rename MIDI File : Song.mid"));
    EXPECT_EQ(dialogCaption(DialogMode::Move, QStringLiteral("Song.mid")), QStringLiteral("Move MIDI File : Song.mid"));

    const QString song = QStringLiteral("/m/Song.mid");
    // Without the flag the filter lists every song extension; with it the filter is the typed
    // stem, '*', then the extension targetName would write, so "Tune.MID" gives "Tune*.mid" and
    // the switch gives "Tune*.kar".
    EXPECT_EQ(fileFilterPattern(rename(song, QStringLiteral("Tune")), false), QStringLiteral("*.mid;*.midi;*.kar"));
    EXPECT_EQ(fileFilterPattern(rename(QStringLiteral("/m/fanfare.midi"), QStringLiteral("Horn")), true),
              QStringLiteral("Horn*.midi"));
    EXPECT_EQ(fileFilterPattern(rename(song, QStringLiteral("Tune")), true), QStringLiteral("Tune*.mid"));
    EXPECT_EQ(fileFilterPattern(rename(song, QStringLiteral("Tune.MID")), true), QStringLiteral("Tune*.mid"));
    EXPECT_EQ(fileFilterPattern(rename(song, QStringLiteral("Tune"), true), true), QStringLiteral("Tune*.kar"));
}

TEST(MoveRenameCheck, RefusesNamesThatAreTaken)
{
    testsupport::TempHome home;
    ASSERT_EQ(fsys::makeDirectory(home.file(QStringLiteral("target"))), QString());
    for (const char* name : {"Song.mid", "Tune.KAR", "Other.mid", "target/Song.MID"})
        ASSERT_EQ(fsys::writeFileAtomic(home.file(QString::fromUtf8(name)), "x"), QString());
    const QString song = home.file(QStringLiteral("Song.mid"));
    const QString renameRefusal = QStringLiteral("You can't name the file like this...\nA file with the same name already exists!");
    const QString moveRefusal = QStringLiteral("You can't move the file to the selected directory...\nA file with the same name already exists!");

    const struct {
        const char* label;
        MoveRequest request;
        QString message;
        bool ok;
    } cases[] = {
        {"another file's name", rename(song, QStringLiteral("other")), renameRefusal, false},
        {"taken only with the switched extension", rename(song, QStringLiteral("Tune"), true), renameRefusal, false},
        {"free without the switch", rename(song, QStringLiteral("Tune")), QString(), true},
        {"typed extension of a taken name", rename(song, QStringLiteral("Other.KAR")), renameRefusal, false},
        {"its own name unchanged", rename(song, QStringLiteral("Song.mid")), renameRefusal, false},
        {"its own name in other case", rename(song, QStringLiteral("SONG")), QString(), true},
        {"its own name with the switch", rename(song, QStringLiteral("Song"), true), QString(), true},
        {"blank name", rename(song, QStringLiteral("  .mid")), QString(), false},
        {"move to a folder holding that name", {DialogMode::Move, song, home.file(QStringLiteral("target")), QStringLiteral("Song.mid"), false}, moveRefusal, false},
        {"move with the switch to a free name", {DialogMode::Move, song, home.file(QStringLiteral("target")), QStringLiteral("Song.mid"), true}, QString(), true},
        {"move to the folder it is in", {DialogMode::Move, song, home.path(), QStringLiteral("Song.mid"), false}, moveRefusal, false},
    };
    for (const auto& c : cases) {
        const DuplicateCheck check = fileDuplicateCheck(c.request);
        EXPECT_EQ(check.message, c.message) << c.label;
        EXPECT_EQ(check.okEnabled, c.ok) << c.label;
        // Each refused request must also fail in moveOrRename itself, so the operation does not
        // depend on the dialog's check. Accepted requests are not run here.
        if (!c.ok) {
            EXPECT_FALSE(moveOrRename(c.request).ok()) << c.label;
        }
    }
    // After all the refused attempts, Song.mid still holds its content and Other.mid still exists,
    // so nothing was overwritten.
    EXPECT_EQ(testsupport::readFile(song), "x") << "a refused rename left the file as it was";
    EXPECT_TRUE(fsys::fileInfo(home.file(QStringLiteral("Other.mid"))).exists);
}

TEST(MoveRenameRun, RenamesOnDisk)
{
    testsupport::TempHome home;
    const struct {
        const char* from;
        const char* typed;
        bool switchExt;
        const char* to;
    } cases[] = {
        {"Song.mid", "Tune", true, "Tune.kar"},
        {"Tune.kar", "Tune.MID", false, "Tune.kar"},   // the file's own extension is kept
        {"Blues.KAR", "Night", true, "Night.mid"},
        {"lower.mid", "Lower", false, "Lower.mid"},
    };
    for (const auto& c : cases) {
        const QString from = home.file(QString::fromUtf8(c.from));
        // A file is created only if an earlier case has not already produced it; its content is
        // its own name, which lets a moved file be recognised.
        if (!fsys::fileInfo(from).exists) {
            ASSERT_EQ(fsys::writeFileAtomic(from, c.from), QString());
        }
        const std::string bytes = testsupport::readFile(from);
        const FileResult r = moveOrRename(rename(from, QString::fromUtf8(c.typed), c.switchExt));
        // Tune.kar typed as "Tune.MID" keeps .kar and so targets its own name, which must be
        // refused.
        if (QString::fromUtf8(c.from) == QString::fromUtf8(c.to)) {
            EXPECT_FALSE(r.ok()) << "its own name is refused";
            continue;
        }
        ASSERT_TRUE(r.ok()) << c.from << ": " << r.message.toStdString();
        EXPECT_EQ(r.path, home.file(QString::fromUtf8(c.to)));
        // The renamed file holds the bytes read before the call, and the old path is gone.
        // "lower.mid" to "Lower.mid" shows that a rename changing only case works on disk.
        EXPECT_EQ(testsupport::readFile(r.path), bytes);
        EXPECT_FALSE(fsys::fileInfo(from).exists) << c.from;
    }
}
