// The browser lists with names that are not UTF-8: listed, shown decoded,
// and kept as the file system's bytes.
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "widgets/guiBrowser.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a name from raw file-system bytes through fromNativePath, so names that are not UTF-8 can
// be written as byte literals.
QString bytesName(const char* bytes)
{
    return fsys::fromNativePath(bytes);
}

// Row texts are trimmed, so any padding or indentation in a row does not affect the comparisons.
QStringList rowTexts(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text().trimmed();
    return out;
}

} // namespace

// The folder with a name that is not UTF-8 must be listed and shown decoded, and must open at the
// same native bytes. The ".hidden" folder and ".dot.mid" are left out. "notes.txt" fails the
// pattern, and "Zorro.MID" matches it without regard to case. The chosen file's name must map back
// to its exact bytes and be readable.
TEST(Browser, NamesThatAreNotUtf8AreListedShownDecodedAndKeptAsBytes)
{
    QTemporaryDir tmp;
    const QString top = tmp.path();
    const QString latin1Dir = fsys::joinPath(top, bytesName("Chanson fran\xe7" "aise"));
    ASSERT_EQ(fsys::makeDirectory(latin1Dir), QString());
    ASSERT_EQ(fsys::makeDirectory(fsys::joinPath(top, QStringLiteral(".hidden"))), QString());
    const QString song = fsys::joinPath(latin1Dir, bytesName("caf\xe9.mid"));
    for (const QString& f : {song, fsys::joinPath(latin1Dir, QStringLiteral("Zorro.MID")),
                             fsys::joinPath(latin1Dir, QStringLiteral(".dot.mid")),
                             fsys::joinPath(latin1Dir, QStringLiteral("notes.txt"))})
        ASSERT_EQ(fsys::writeFileAtomic(f, "MThd"), QString());

    DirListBox dirs;
    ASSERT_TRUE(dirs.setPath(top));
    EXPECT_EQ(dirs.entryCount(), 1);   // hidden folders are not listed
    ASSERT_EQ(rowTexts(dirs).last(), QStringLiteral("Chanson fran\u00e7aise"));
    dirs.setCurrentRow(dirs.count() - 1);
    ASSERT_TRUE(dirs.openHighlighted());
    EXPECT_EQ(fsys::toNativePath(dirs.path()), fsys::toNativePath(latin1Dir));
    // The chain above the current folder shows the decoded name too.
    EXPECT_EQ(rowTexts(dirs).last(), QStringLiteral("Chanson fran\u00e7aise"));

    FileListBox files;
    files.setPattern(QStringLiteral("*.mid;*.kar"));
    ASSERT_TRUE(files.setPath(dirs.path()));
    EXPECT_EQ(rowTexts(files), QStringList({QStringLiteral("caf\u00e9.mid"), QStringLiteral("Zorro.MID")}));
    files.setListIndex(0);
    EXPECT_EQ(fsys::toNativePath(files.fileName()), "caf\xe9.mid");
    const fsys::ReadResult read = fsys::readFile(fsys::joinPath(files.path(), files.fileName()));
    EXPECT_TRUE(read.ok()) << read.message.toStdString();
    EXPECT_EQ(read.bytes, "MThd");

    // A refresh keeps the selected file by its bytes.
    files.refresh();
    // A refresh must keep row 0 and the same name, because the selection is matched by the file's
    // bytes.
    EXPECT_EQ(files.listIndex(), 0);
    EXPECT_EQ(files.fileName(), song.mid(song.lastIndexOf(QLatin1Char('/')) + 1));
}

// Patterns match against whole names without regard to case: "*.m?" keeps only "f.mi" and not
// "a.mid", since '?' stands for exactly one character. ';' joins several patterns.
TEST(Browser, PatternsMatchWholeNamesWithoutRegardToCase)
{
    QTemporaryDir tmp;
    for (const char* name : {"a.mid", "b.MiD", "c.mid.bak", "d.kar", "e.midi", "f.mi"})
        ASSERT_EQ(fsys::writeFileAtomic(fsys::joinPath(tmp.path(), QString::fromLatin1(name)), "x"), QString());
    FileListBox files;
    ASSERT_TRUE(files.setPath(tmp.path()));
    const struct {
        const char* pattern;
        QStringList shown;
    } cases[] = {
        {"*.mid", {"a.mid", "b.MiD"}},
        {"*.mid;*.KAR", {"a.mid", "b.MiD", "d.kar"}},
        {"?.mi*", {"a.mid", "b.MiD", "c.mid.bak", "e.midi", "f.mi"}},
        {"*.*", {"a.mid", "b.MiD", "c.mid.bak", "d.kar", "e.midi", "f.mi"}},
        {"*.m?", {"f.mi"}},
    };
    for (const auto& c : cases) {
        files.setPattern(QString::fromLatin1(c.pattern));
        EXPECT_EQ(rowTexts(files), c.shown) << c.pattern;
    }
}
