// Copy, delete and move on real folders, including the failures that must
// never cost a file: a full disk, an unwritable destination, another file
// system, a source that cannot be deleted.
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "files/fileOperations.h"
#include "files/moveRename.h"
#include "support/testSupport.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cerrno>
#include <functional>
#include <initializer_list>

using namespace files;
using testsupport::putFile;
using testsupport::folderNames;

namespace {

// Returns only the bytes of the read result and ignores whether reading failed, so each check
// compares the contents alone.
std::string contents(const QString& path)
{
    return fsys::readFile(path).bytes;
}

struct stat statOf(const QString& path)
{
    // Zero-initialised because the return code of ::stat is ignored: for a path that cannot be
    // stat'ed the caller gets zero fields rather than indeterminate ones.
    struct stat st {};
    ::stat(fsys::toNativePath(path).c_str(), &st);
    return st;
}

// Declares folder conditions for the life of the object (see
// fsys::simulateFolderCondition) and clears them again.
class SimulatedFolder {
public:
    // Declares each condition in list order for the one folder.
    SimulatedFolder(const QString& folder, std::initializer_list<fsys::FolderCondition> conditions)
    {
        for (fsys::FolderCondition c : conditions)
            fsys::simulateFolderCondition(folder, c);
    }
    // Clears every simulated condition, not only the ones this object declared, so a second object
    // ending inside the first one's life would also end the first one's conditions.
    ~SimulatedFolder() { fsys::clearSimulatedFolderConditions(); }
    // Copying is deleted because a copy's destructor would clear the conditions while the original
    // still expects them.
    SimulatedFolder(const SimulatedFolder&) = delete;
    SimulatedFolder& operator=(const SimulatedFolder&) = delete;
};

// Runs `body` with `mount` as a folder on a read-only file system of its
// own, which `fill` may write to first, in every way this machine offers:
// a real read-only tmpfs in a private mount namespace where the system
// lets the test mount (the superuser), and always the simulated one, which
// any user has. Returns the failures, each named by the way it ran in
// (empty: all well); `ran` gets the ways that ran.
std::string withReadOnlyFolder(const QString& mount, const std::function<void()>& fill,
                               const std::function<std::string()>& body, QStringList* ran = nullptr)
{
    // One line per way that failed, each prefixed with the way's name.
    std::string failures;
    // The lambda's result is "" when all went well, a message when a step or the body failed, or a
    // message starting with "skip: " when this machine does not allow the mount.
    const std::string real = testsupport::inPrivateMounts([&]() -> std::string {
        if (std::string step = testsupport::mountTmpfs(mount); !step.empty())
            return step;
        // The folder is filled while the tmpfs is still writable; after the remount even the
        // superuser cannot add the file.
        fill();
        if (std::string step = testsupport::remountReadOnly(mount); !step.empty())
            return step;
        return body();
    });
    // A "skip: " result counts neither as a failure nor as a way that ran.
    if (!real.starts_with("skip: ")) {
        if (ran)
            *ran << QStringLiteral("read-only tmpfs");
        if (!real.empty())
            failures += "read-only tmpfs: " + real + "\n";
    }

    // A read-only tmpfs is another file system too: a rename into or out of
    // it fails with EXDEV before anything meets the read-only state.
    fill();
    // The folder is filled again outside the private mounts, where the simulated way runs on the
    // plain folder.
    std::string simulated;
    {
        // Both conditions together make a rename fail with EXDEV and a write fail as read-only;
        // the inner scope ends them before the results are joined.
        SimulatedFolder readOnly(mount, {fsys::FolderCondition::ReadOnly, fsys::FolderCondition::SeparateMount});
        simulated = body();
    }
    if (ran)
        *ran << QStringLiteral("simulated");
    if (!simulated.empty())
        failures += "simulated read-only mount: " + simulated + "\n";
    // If only the simulated way failed with "x", the result is "simulated read-only mount: x\n",
    // so a failed EXPECT_EQ against "" shows which way broke and why.
    return failures;
}

// A song bigger than the copy buffer, so copies take several rounds.
std::string bigSong()
{
    // Starts with a song header so the bytes still read as a song, then grows to 2,500,000 bytes.
    std::string bytes = testsupport::smfHeader(0, 1, 0, 96);
    // Each added byte keeps the low eight bits of size × 7, so the bytes vary with position. At
    // size 37 the value is char(259), which keeps 3. A copy that repeats, drops or reorders a
    // buffer round therefore differs from the source.
    while (bytes.size() < 2'500'000)
        bytes += char(bytes.size() * 7);
    return bytes;
}

} // namespace

TEST(FileCopy, AnExistingCopyIsReplacedOnlyWhenTheAnswerSaysSo)
{
    // TempHome gives each test its own folder, so names like Blues-Copy.KAR start free.
    testsupport::TempHome home;
    const struct {
        QString name, copy;
    } cases[] = {
        {QStringLiteral("Blues.KAR"), QStringLiteral("Blues-Copy.KAR")},
        {fsys::fromNativePath("caf\xE9.mid"), fsys::fromNativePath("caf\xE9-Copy.mid")},
        {QStringLiteral("fanfare.midi"), QStringLiteral("fanfare-Copy.midi")},
    };
    // Each name gets "-Copy" before its last extension, whatever the extension's case or the
    // name's encoding: Blues.KAR gives Blues-Copy.KAR.
    for (const auto& c : cases) {
        const QString source = putFile(home.path(), c.name, "first");
        ::chmod(fsys::toNativePath(source).c_str(), 0444);
        // The source is mode 0444, so the copy's mode and date below show that both are carried
        // over from the source.
        FileResult r = fileCopy(source);
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        EXPECT_EQ(r.path, fsys::joinPath(home.path(), c.copy));
        EXPECT_EQ(contents(r.path), "first");
        EXPECT_EQ(statOf(r.path).st_mode & 0777, 0444u) << "the copy stays read-only like its source";
        EXPECT_EQ(fsys::fileInfo(r.path).modified, fsys::fileInfo(source).modified) << "the copy keeps the date";
        // The source is removed first because an ordinary user cannot reopen a 0444 file for
        // writing. Its new, longer contents let later copies be told apart from these first ones.
        ASSERT_EQ(fsys::removeFile(source), QString());
        putFile(home.path(), c.name, "second, longer");
    }

    // The copy's name is taken now: nothing happens unasked; the answers.
    const QString source = home.file(QStringLiteral("Blues.KAR"));
    const QString copy = home.file(QStringLiteral("Blues-Copy.KAR"));
    // Without an answer function, a taken copy name is left alone and the result is reported as
    // cancelled.
    FileResult r = fileCopy(source);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(contents(copy), "first");
    QString asked;
    // Builds an asker that records the path it was asked about, checks that the reason is Exists,
    // and returns the fixed choice.
    const auto answer = [&asked](ReplaceChoice choice) {
        return [&asked, choice](const QString& path, ReplaceReason reason) {
            asked = path;
            EXPECT_EQ(reason, ReplaceReason::Exists);
            return choice;
        };
    };
    r = fileCopy(source, answer(ReplaceChoice::Cancel));
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(asked, copy);
    EXPECT_EQ(contents(copy), "first");

    // KeepBoth leaves the existing copy as it is and uses the first free " (n)" name, starting at
    // 2.
    r = fileCopy(source, answer(ReplaceChoice::KeepBoth));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.path, home.file(QStringLiteral("Blues-Copy (2).KAR")));
    EXPECT_EQ(contents(r.path), "second, longer");
    EXPECT_EQ(contents(copy), "first");
    // With Blues-Copy (2) also taken, the next KeepBoth goes on to (3).
    r = fileCopy(source, answer(ReplaceChoice::KeepBoth));
    EXPECT_EQ(r.path, home.file(QStringLiteral("Blues-Copy (3).KAR")));

    // Replace writes over the existing copy under the same name, so no new name appears.
    r = fileCopy(source, answer(ReplaceChoice::Replace));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(r.path, copy);
    EXPECT_EQ(contents(copy), "second, longer");
    // 8 = the 3 sources + their 3 first copies + Blues-Copy (2) and (3). Replace added no entry.
    EXPECT_EQ(folderNames(home.path()).size(), 8) << folderNames(home.path()).join(u' ').toStdString();
}

TEST(FileCopy, FailedCopyLeavesNoHalfFile)
{
    testsupport::TempHome home;
    const QString source = putFile(home.path(), QStringLiteral("Song.mid"), bigSong());
    const QString copy = home.file(QStringLiteral("Song-Copy.mid"));

    FileResult r;
    {
        // The limit is held only around the copy, so the checks that follow are not limited. The
        // 2,500,000-byte song cannot be written whole under it.
        testsupport::FileSizeLimit full(4096);
        r = fileCopy(source);
    }
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message.contains(QStringLiteral("Song-Copy.mid"))) << r.message.toStdString();
    // Only the source is left: neither the copy's name nor any temporary name remains after the
    // failure.
    EXPECT_EQ(folderNames(home.path()), QStringList{QStringLiteral("Song.mid")});

    // An earlier copy survives a failed one whole.
    putFile(home.path(), QStringLiteral("Song-Copy.mid"), "earlier copy");
    {
        testsupport::FileSizeLimit full(4096);
        r = fileCopy(source);
    }
    EXPECT_FALSE(r.ok());
    // The earlier copy is untouched, so the failed copy never wrote in place over it.
    EXPECT_EQ(contents(copy), "earlier copy");
    // 2 = the source and the earlier copy; no temporary file is left beside them.
    EXPECT_EQ(folderNames(home.path()).size(), 2);

    // A source that is gone.
    ASSERT_EQ(fsys::removeFile(source), QString());
    ASSERT_EQ(fsys::removeFile(copy), QString());
    // With the source gone the copy fails, and no empty copy is created.
    r = fileCopy(source);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(folderNames(home.path()).isEmpty());
}

TEST(FileCommands, SelectionPositionsAfterwards)
{
    // Each case pairs a returned row with the wanted one; -1 means no row is selected. For
    // example, a move from row 2 selects row 1, the one before it, while a move from row 0 has no
    // row before it and gives -1.
    const struct {
        const char* label;
        int got, want;
    } cases[] = {
        {"delete in the middle keeps the position", rowAfterDelete(1, 2), 1},
        {"delete of the last of three selects the new last", rowAfterDelete(2, 2), 1},
        {"delete of the only file selects nothing", rowAfterDelete(0, 0), -1},
        {"rename keeps the position", rowAfterMoveRename(DialogMode::Rename, 2, 3), 2},
        {"rename of the last when the list shrank", rowAfterMoveRename(DialogMode::Rename, 2, 2), -1},
        {"move selects the one before", rowAfterMoveRename(DialogMode::Move, 2, 2), 1},
        {"move of the first selects nothing", rowAfterMoveRename(DialogMode::Move, 0, 4), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.label;
    // Of the three argument pairs tried, folder deletion is enabled only when both are zero.
    EXPECT_TRUE(dirDeleteEnabled(0, 0));
    EXPECT_FALSE(dirDeleteEnabled(1, 0));
    EXPECT_FALSE(dirDeleteEnabled(0, 1));
}

TEST(FileDelete, GoesToTheTrashWhereThereIsOneAndReportsFailures)
{
    testsupport::TempHome home;
    // Both variables are changed per case; the scope guard puts them back on any exit, including a
    // fatal assertion.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("HOME", oldHome);
    });
    // Deleted files land under Trash/files below XDG_DATA_HOME, following the desktop trash
    // layout.
    const QString trash = home.file(QStringLiteral("data/Trash"));
    const struct {
        const char* label;
        QByteArray dataHome, userHome;
        bool trashed;
    } cases[] = {
        {"the desktop's trash", home.file(QStringLiteral("data")).toLocal8Bit(), oldHome, true},
        {"no trash at all: deleted for good", "", "", false},
    };
    for (const auto& c : cases) {
        qputenv("XDG_DATA_HOME", c.dataHome);
        qputenv("HOME", c.userHome);
        const QString song = putFile(home.path(), QStringLiteral("Song.mid"), c.label);
        ::chmod(fsys::toNativePath(song).c_str(), 0444);   // read-only files go like any other
        // trashAvailable has to agree beforehand with what deleteFile will do.
        EXPECT_EQ(trashAvailable(song), c.trashed) << c.label;
        // The flag starts opposite to the wanted value, so the check proves that deleteFile set
        // it.
        bool trashed = !c.trashed;
        const FileResult r = deleteFile(song, &trashed);
        EXPECT_TRUE(r.ok()) << c.label << r.message.toStdString();
        EXPECT_EQ(trashed, c.trashed) << c.label;
        EXPECT_FALSE(fsys::fileInfo(song).exists) << c.label;
        if (c.trashed) {
            EXPECT_EQ(contents(trash + QStringLiteral("/files/Song.mid")), c.label);
        }

        // A second delete of the same path fails, and its message names the path.
        const FileResult gone = deleteFile(song);
        EXPECT_FALSE(gone.ok()) << c.label;
        EXPECT_TRUE(gone.message.contains(song)) << gone.message.toStdString();
    }
}

TEST(FileDelete, FileInReadOnlyFolderStaysAndIsReported)
{
    testsupport::TempHome home;
    const QString mount = home.file(QStringLiteral("ro"));
    ASSERT_EQ(fsys::makeDirectory(mount), QString());
    const QString song = fsys::joinPath(mount, QStringLiteral("Song.mid"));
    QStringList ran;
    // The fill writes the song before the folder turns read-only. The body returns "" only when
    // the delete failed, the file is still whole, and the message says "Read-only".
    const std::string failures = withReadOnlyFolder(mount, [&] { putFile(mount, QStringLiteral("Song.mid"), "x"); }, [&]() -> std::string {
        const FileResult r = deleteFile(song);
        if (r.ok())
            return "deleted from a read-only file system";
        if (contents(song) != "x")
            return "the file was damaged";
        return r.message.contains(QStringLiteral("Read-only")) ? std::string() : "message: " + r.message.toStdString();
    }, &ran);
    EXPECT_EQ(failures, "");
    // The simulated way runs for every user, so the test can never pass with no way run at all.
    EXPECT_TRUE(ran.contains(QStringLiteral("simulated")));
    // Records in the test report which ways ran, since the tmpfs way depends on the machine.
    RecordProperty("ran", ran.join(QStringLiteral(", ")).toStdString());
}

TEST(FileMove, RenamesInPlaceAndNeverReplaces)
{
    testsupport::TempHome home;
    ASSERT_EQ(fsys::makeDirectory(home.file(QStringLiteral("to"))), QString());
    const QString source = putFile(home.path(), QStringLiteral("Song.mid"), "song");
    // The inode tells a rename, which keeps it, from a copy, which gets a new one.
    const ino_t inode = statOf(source).st_ino;
    const QString target = home.file(QStringLiteral("to/Song.mid"));

    FileResult r = moveFile(source, target);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(statOf(target).st_ino, inode) << "renamed, not copied";
    EXPECT_FALSE(fsys::fileInfo(source).exists);

    // Back onto a name that exists: refused, both files as they were.
    putFile(home.path(), QStringLiteral("Song.mid"), "other");
    // moveFile never replaces: with the name taken it fails with "already exists", and both files
    // keep their contents.
    r = moveFile(target, source);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message.contains(QStringLiteral("already exists"))) << r.message.toStdString();
    EXPECT_EQ(contents(source), "other");
    EXPECT_EQ(contents(target), "song");

    // Onto itself: nothing to do.
    EXPECT_TRUE(moveFile(target, target).ok());
    // A move onto itself reports success and leaves the contents as they were.
    EXPECT_EQ(contents(target), "song");
}

TEST(FileMove, AcrossFileSystemsCopiesThenDeletes)
{
    testsupport::TempHome home;
    // The test is skipped when the machine has no writable folder on a second file system.
    const auto other = testsupport::folderOnOtherFileSystem(home.path());
    if (!other)
        GTEST_SKIP() << "no writable folder on another file system than " << home.path().toStdString();
    ASSERT_FALSE(fsys::sameFileSystem(home.path(), other->path()));
    const std::string song = bigSong();
    const QString source = putFile(home.path(), QStringLiteral("Song.mid"), song);
    ::chmod(fsys::toNativePath(source).c_str(), 0640);
    // The date is taken before the move; the copy across file systems must keep it.
    const QDateTime date = fsys::fileInfo(source).modified;
    const QString target = fsys::joinPath(other->path(), QStringLiteral("Song.mid"));

    // A rename cannot cross file systems, so moveFile has to copy and then remove the source.
    const FileResult r = moveFile(source, target);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(contents(target) == song);
    EXPECT_EQ(statOf(target).st_mode & 0777, 0640u);
    EXPECT_EQ(fsys::fileInfo(target).modified, date);
    EXPECT_FALSE(fsys::fileInfo(source).exists);
    // The target folder holds only the song, so no temporary file is left beside it.
    EXPECT_EQ(folderNames(other->path()), QStringList{QStringLiteral("Song.mid")});
}

TEST(FileMove, UnwritableDestinationKeepsTheSource)
{
    testsupport::TempHome home;
    const QString source = putFile(home.path(), QStringLiteral("Song.mid"), "song");

    // A destination folder that is a regular file: refused on any system.
    const QString notFolder = putFile(home.path(), QStringLiteral("notes.txt"), "n");
    // The target's folder is a regular file, so the move must fail and say the file stays.
    FileResult r = moveFile(source, fsys::joinPath(notFolder, QStringLiteral("Song.mid")));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message.contains(QStringLiteral("stays where it was"))) << r.message.toStdString();
    EXPECT_EQ(contents(source), "song");

    // A read-only file system (also refuses the superuser, whom permission
    // bits do not stop).
    const QString mount = home.file(QStringLiteral("ro"));
    ASSERT_EQ(fsys::makeDirectory(mount), QString());
    QStringList ran;
    // The fill does nothing: the read-only folder starts empty.
    const std::string failures = withReadOnlyFolder(mount, [] {}, [&]() -> std::string {
        const FileResult moved = moveFile(source, fsys::joinPath(mount, QStringLiteral("Song.mid")));
        if (moved.ok())
            return "moved into a read-only file system";
        if (contents(source) != "song")
            return "the source was damaged";
        return moved.message.contains(QStringLiteral("Read-only")) ? std::string() : "message: " + moved.message.toStdString();
    }, &ran);
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(ran.contains(QStringLiteral("simulated")));
    RecordProperty("ran", ran.join(QStringLiteral(", ")).toStdString());
    EXPECT_EQ(contents(source), "song");
    // The home keeps only its three entries, so no copy or temporary file is left there.
    EXPECT_EQ(folderNames(home.path()), (QStringList{QStringLiteral("Song.mid"), QStringLiteral("notes.txt"), QStringLiteral("ro")}));
    // Nothing may be left in the read-only folder either.
    EXPECT_TRUE(folderNames(mount).isEmpty()) << "a temporary file was left in the read-only folder";
}

TEST(FileMove, SourceThatCannotBeDeletedStaysAndTheCopyGoes)
{
    testsupport::TempHome home;
    const QString mount = home.file(QStringLiteral("ro"));
    ASSERT_EQ(fsys::makeDirectory(mount), QString());
    // The target is on the writable home and the source is in the read-only folder, so the copy
    // succeeds but the source cannot be deleted.
    const QString target = home.file(QStringLiteral("Song.mid"));
    const QString source = fsys::joinPath(mount, QStringLiteral("Song.mid"));
    QStringList ran;
    const std::string failures = withReadOnlyFolder(mount, [&] { putFile(mount, QStringLiteral("Song.mid"), "song"); }, [&]() -> std::string {
        const FileResult moved = moveFile(source, target);
        if (moved.ok())
            return "reported a move whose source is still there";
        if (contents(source) != "song")
            return "the source was damaged";
        // The copy already made must be removed again when the source cannot go, so the file
        // exists only once.
        if (fsys::fileInfo(target).exists)
            return "the copy was left behind";
        return moved.message.contains(QStringLiteral("Read-only")) ? std::string() : "message: " + moved.message.toStdString();
    }, &ran);
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(ran.contains(QStringLiteral("simulated")));
    RecordProperty("ran", ran.join(QStringLiteral(", ")).toStdString());
    // After both ways the home holds only the mount folder.
    EXPECT_EQ(folderNames(home.path()), QStringList{QStringLiteral("ro")}) << "a copy or temporary file was left behind";
}

TEST(FileMove, BindMountOfTheSameFileSystemFallsBackToCopying)
{
    testsupport::TempHome home;
    const QString real = home.file(QStringLiteral("real")), view = home.file(QStringLiteral("view"));
    ASSERT_EQ(fsys::makeDirectory(real), QString());
    ASSERT_EQ(fsys::makeDirectory(view), QString());

    // A real bind mount, where the system lets the test mount: the file
    // lands in the folder the view shows.
    const QString source = putFile(home.path(), QStringLiteral("Song.mid"), "song");
    // The bind mount lives only in the private mounts, so the view is an empty plain folder again
    // outside them.
    const std::string out = testsupport::inPrivateMounts([&]() -> std::string {
        if (std::string step = testsupport::bindMount(real, view); !step.empty())
            return step;
        // A bind mount is expected to show the same device; if it shows another one, this way is
        // skipped rather than counted.
        if (!fsys::sameFileSystem(source, view))
            return "skip: the bind mount is another device here";
        const FileResult moved = moveFile(source, fsys::joinPath(view, QStringLiteral("Song.mid")));
        return moved.ok() ? std::string() : "message: " + moved.message.toStdString();
    });
    // The report records only the ways that ran, since the simulated way always runs.
    RecordProperty("ran", out.starts_with("skip: ") ? "simulated" : "bind mount, simulated");
    if (!out.starts_with("skip: ")) {
        EXPECT_EQ(out, "");
        // Outside the private mounts, the file moved into the view is found in the real folder the
        // view showed.
        EXPECT_EQ(contents(fsys::joinPath(real, QStringLiteral("Song.mid"))), "song");
        EXPECT_FALSE(fsys::fileInfo(source).exists);
        ASSERT_EQ(fsys::removeFile(fsys::joinPath(real, QStringLiteral("Song.mid"))), QString());
    }

    // The simulated one, which any user has: the rename is refused with
    // EXDEV although both folders are on one device.
    putFile(home.path(), QStringLiteral("Song.mid"), "song");
    // Both folders are on one device, so any EXDEV below comes from the declared condition and not
    // from the device.
    ASSERT_TRUE(fsys::sameFileSystem(source, view));
    FileResult moved;
    {
        SimulatedFolder mount(view, {fsys::FolderCondition::SeparateMount});
        int code = 0;
        // A probe rename under another name reads the error code. Because it fails with EXDEV, the
        // real target name stays free.
        fsys::renameNoReplace(source, fsys::joinPath(view, QStringLiteral("Probe.mid")), &code);
        EXPECT_EQ(code, EXDEV) << "the simulated mount lets a rename through";
        // moveFile must treat EXDEV as a cue to copy and delete, even on one device.
        moved = moveFile(source, fsys::joinPath(view, QStringLiteral("Song.mid")));
    }
    EXPECT_TRUE(moved.ok()) << moved.message.toStdString();
    EXPECT_EQ(contents(fsys::joinPath(view, QStringLiteral("Song.mid"))), "song");
    EXPECT_FALSE(fsys::fileInfo(source).exists);
    EXPECT_EQ(folderNames(view), QStringList{QStringLiteral("Song.mid")});
}
