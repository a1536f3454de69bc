// Whole index runs over trees built in a temporary folder: the exact text
// of the main index and the sub-indexes, the error log, cancelling, and the
// directories a walk has to pass over.
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "index/indexNames.h"
#include "index/midiIndex.h"
#include "index/indexText.h"
#include "index/treeWalk.h"
#include "support/testSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace midiindex;
using namespace testsupport;

namespace {

// Every option off, as "All off" in the settings window leaves them.
SettingsStore::Index allOff()
{
    SettingsStore::Index s;
    // Only the yes/no flags are cleared. The name texts and the date format keep their defaults,
    // so the main index is still "index.lst".
    s.normalize = s.extension = s.fileSize = s.fileDate = s.fileTime = s.subDir = s.separate = 0;
    s.prefix = s.standardFile = s.displayRefresh = s.statusInfo = 0;
    return s;
}

// A valid file that plays `ms` milliseconds (1000 ticks per quarter note at
// the default tempo: one tick is half a millisecond).
std::string song(int64_t ms)
{
    // Division 0x03E8 is 1000 ticks per quarter. The end-of-track delta is ms*2 ticks, so
    // song(61'000) carries 122000 ticks and plays 61 s, which is listed as "1:01".
    return smfHeader(0, 1, 0x03, 0xE8) + smfTrack(endOfTrack(uint64_t(ms * 2)));
}

std::string blanks(size_t n)
{
    return std::string(n, ' ');
}

std::string ruler()
{
    return std::string(80, '-');
}

// Each test gets a fresh tree to index and a separate home that stands in for the program folder.
// The main index and the error log land in that home, so they never show up in the tree's own
// listings.
class IndexRunTest : public ::testing::Test {
protected:
    QString tree() const { return m_tree.path(); }
    QString at(const QString& relative) const { return m_tree.path() + '/' + relative; }
    std::string native(const QString& relative) const { return (m_tree.path() + '/' + relative).toStdString(); }

    void file(const QString& relative, std::string_view bytes) const
    {
        const QString path = at(relative);
        // Parent folders are made first, so a nested relative path needs no separate dir() call.
        QDir().mkpath(path.left(path.lastIndexOf('/')));
        ASSERT_TRUE(writeFile(path, bytes)) << relative.toStdString();
    }
    void dir(const QString& relative) const { QDir().mkpath(at(relative)); }

    // The locale is fixed to C so that weekday and month names in the created line and the dates
    // are English.
    IndexResult run(const SettingsStore::Index& settings, Progress& progress = silentProgress(),
                    IndexObserver* observer = nullptr)
    {
        IndexRequest r;
        r.directory = tree();
        r.settings = settings;
        r.programFolder = m_home.path();
        r.locale = QLocale::c();
        return indexCreate(r, progress, observer);
    }
    std::string mainIndex(const QString& name = QStringLiteral("index.lst")) const
    {
        return readFile(m_home.file(name));
    }
    // The main index after its first line (the creation date, checked in
    // CreationLine below).
    std::string mainIndexBody() const
    {
        const std::string all = mainIndex();
        // If the file has no CRLF at all, the body is empty rather than the whole text, so a
        // one-line file cannot pass a body check.
        const size_t cut = all.find("\r\n");
        return cut == std::string::npos ? std::string() : all.substr(cut + 2);
    }
    std::string errorLog() const { return readFile(m_home.file(QStringLiteral("CVT Errors.txt"))); }

    TempHome m_home;
    QTemporaryDir m_tree;
};

// Cancels once `after` files are in the index, as a click on the cancel button would.
class CancelAfter : public Progress, public IndexObserver {
public:
    explicit CancelAfter(int after)
        : m_after(after)
    {
    }
    // One object serves both roles: the run reports each indexed file through fileIndexed, and the
    // next cancelled() query sees it. With after = 3, cancelling starts once the third file has
    // been reported.
    bool cancelled() const override { return m_done >= m_after; }
    void fileIndexed(int64_t filesDone) override { m_done = filesDone; }
    void yield() override { ++yields; }
    void setCaption(const QString& text) override { captions << text; }
    int yields = 0;
    QStringList captions;

private:
    int m_after;
    int64_t m_done = 0;
};

} // namespace

// With every option off, neither the "File names" line nor the "File info" line is written, and
// one empty line takes their place. The heading is underlined by as many dashes as it has
// characters, and each file line ends in two blanks. The directory's ruler and summary are then
// repeated as the grand total; 72 blanks plus " 2 MIDIs" make 80 columns.
TEST_F(IndexRunTest, AllOptionsOffGivesTheBareBlock)
{
    file(QStringLiteral("b.mid"), "x");
    file(QStringLiteral("A.mid"), "x");
    file(QStringLiteral("notes.txt"), "x");                  // not in the file list
    file(QStringLiteral(".hidden.mid"), "x");                // hidden, as in the browser
    file(QStringLiteral("sub/c.mid"), "x");                  // sub-directories are off
    const IndexResult r = run(allOff());
    ASSERT_EQ(r.outcome, IndexResult::Outcome::Completed) << r.message.toStdString();
    EXPECT_EQ(r.files, 2);
    EXPECT_EQ(r.mainIndexPath, m_home.file(QStringLiteral("index.lst")));
    const std::string heading = "Index for " + tree().toStdString() + ":";
    EXPECT_EQ(mainIndexBody(), "\r\n"
                               "Directory : " + tree().toStdString() + "\r\n"
                               "            No sub-directories.\r\n"
                               "\r\n"
                               "\r\n" + heading + "\r\n" + std::string(heading.size(), '-') + "\r\n"
                               "A.mid  \r\n"
                               "b.mid  \r\n" + ruler() + "\r\n" + blanks(72) + " 2 MIDIs\r\n"
                               + ruler() + "\r\n" + blanks(72) + " 2 MIDIs\r\n");
    EXPECT_EQ(r.message, QStringLiteral("Indexing completed"));
}

// The time of the run is not known in advance, so only the shape of the first line is checked.
TEST_F(IndexRunTest, CreationLine)
{
    file(QStringLiteral("a.mid"), "x");
    run(allOff());
    const std::string first = mainIndex().substr(0, mainIndex().find("\r\n"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Index created [A-Z][a-z]+day, \\d\\d [A-Z][a-z]+ \\d{4}, "
                                                  "\\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromStdString(first))
                    .hasMatch())
        << first;
}

// find and rfind only meet when the ruler appears once, which proves that the single directory's
// summary is also the last line.
TEST_F(IndexRunTest, OneFileHasNoPluralAndNoGrandTotal)
{
    file(QStringLiteral("only.mid"), "x");
    const IndexResult r = run(allOff());
    EXPECT_EQ(r.files, 1);
    const std::string body = mainIndexBody();
    EXPECT_TRUE(body.ends_with("only.mid  \r\n" + ruler() + "\r\n" + blanks(73) + " 1 MIDI\r\n")) << body;
    EXPECT_EQ(body.find(ruler()), body.rfind(ruler()));   // one ruler: no grand total
}

// The zero padding fixes each file's size. a.mid has 400 bytes, which is 3.9 tenths and lists as
// "0.3 KB"; b.mid has 102 bytes, "00 KB"; c.mid has 10240 bytes, "10 KB". Together they are
// 3+0+100 = 103 tenths, or "10.3 KB". utime pins every modification date to 05-Dec-1998 so the
// date column is known.
TEST_F(IndexRunTest, SizesDatesAndPlayTimes)
{
    SettingsStore::Index s = allOff();
    s.fileSize = 1;
    s.fileTime = 1;
    s.fileDate = 1;
    s.dateFormat = QStringLiteral("dd-MMM-yyyy");
    file(QStringLiteral("a.mid"), song(185'500) + std::string(400 - song(185'500).size(), '\0'));
    file(QStringLiteral("b.mid"), song(3'900'000) + std::string(102 - song(3'900'000).size(), '\0'));
    file(QStringLiteral("c.mid"), song(0) + std::string(10240 - song(0).size(), '\0'));
    const QDateTime when(QDate(1998, 12, 5), QTime(12, 0));
    for (const char* name : {"a.mid", "b.mid", "c.mid"}) {
        const utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
        ASSERT_EQ(::utime(native(QString::fromLatin1(name)).c_str(), &times), 0);
    }
    const IndexResult r = run(s);
    EXPECT_EQ(r.kilobyteTenths, 3 + 0 + 100);
    const std::string body = mainIndexBody();
    EXPECT_NE(body.find("File info : {File size, Play time, File date}\r\n"), std::string::npos);
    // 62 blanks plus the 18 characters of " 3 MIDIs,  10.3 KB" fill the 80 columns.
    EXPECT_NE(body.find("a.mid  {0.3 KB, 3:05, 05-Dec-1998}\r\n"
                        "b.mid  {00 KB, 65:00, 05-Dec-1998}\r\n"
                        "c.mid  {10 KB, 0:00, 05-Dec-1998}\r\n" + ruler() + "\r\n" + blanks(62) + " 3 MIDIs,  10.3 KB\r\n"),
              std::string::npos)
        << body;
    EXPECT_TRUE(body.ends_with(ruler() + "\r\n" + blanks(62) + " 3 MIDIs,  10.3 KB\r\n"));
    EXPECT_EQ(errorLog(), "");   // created, nothing to report
}

// Six directories exist, but only the four with MIDI files (the start, a/deep, b and C) get a
// block and are counted. "b" sorts before "C", so name order here ignores case.
TEST_F(IndexRunTest, NestedDirectoriesAreIndentedInNameOrder)
{
    SettingsStore::Index s = allOff();
    s.subDir = 1;
    file(QStringLiteral("top.mid"), "x");
    file(QStringLiteral("b/x.mid"), "x");
    file(QStringLiteral("a/deep/y.kar"), "x");
    dir(QStringLiteral("a/empty"));                          // nothing written for it
    file(QStringLiteral("C/z.MID"), "x");
    const IndexResult r = run(s);
    EXPECT_EQ(r.files, 4);
    EXPECT_EQ(r.directories, 4);
    // A block is an empty line, then the heading, its dashes, the file line, the ruler and the
    // summary, all indented two blanks per level. The grand total after the last block is not
    // indented.
    auto block = [&](const QString& rel, int level, const std::string& line, const char* summary) {
        const std::string heading = "Index for " + (rel.isEmpty() ? tree() : at(rel)).toStdString() + ":";
        const std::string in = blanks(size_t(level) * 2);
        return "\r\n" + in + heading + "\r\n" + in + std::string(heading.size(), '-') + "\r\n" + in + line + "  \r\n"
               + in + ruler() + "\r\n" + in + summary + "\r\n";
    };
    const std::string one = blanks(73) + " 1 MIDI";
    const std::string expected = block({}, 0, "top.mid", one.c_str())
                                 + block(QStringLiteral("a/deep"), 2, "y.kar", one.c_str())
                                 + block(QStringLiteral("b"), 1, "x.mid", one.c_str())
                                 + block(QStringLiteral("C"), 1, "z.MID", one.c_str()) + ruler() + "\r\n"
                                 + blanks(72) + " 4 MIDIs\r\n";
    const std::string body = mainIndexBody();
    EXPECT_TRUE(body.ends_with(expected)) << body;
    EXPECT_NE(body.find("            All sub-directory levels included.\r\n"), std::string::npos);
}

// ".midi" counts in any case, but a longer extension such as ".midis" does not.
TEST_F(IndexRunTest, MidiExtensionFilesAreIndexed)
{
    file(QStringLiteral("fanfare.midi"), "x");
    file(QStringLiteral("LOUD.MIDI"), "x");
    file(QStringLiteral("song.mid"), "x");
    file(QStringLiteral("notes.midis"), "x");
    const IndexResult r = run(allOff());
    EXPECT_EQ(r.files, 3);
    const std::string body = mainIndexBody();
    EXPECT_NE(body.find("fanfare.midi  \r\n"), std::string::npos) << body;
    EXPECT_NE(body.find("LOUD.MIDI  \r\n"), std::string::npos) << body;
    EXPECT_EQ(body.find("notes.midis"), std::string::npos) << body;
}

// The catalogue's walk tells MIDI names from the file system's bytes, the
// index walk from decoded names: both pick the same files.
TEST(MidiFileNames, BytesAndDecodedNamesAgree)
{
    // The accepted endings are .mid, .midi, .kar and .rmi in any case, and a name that is only
    // ".mid" counts too. A name that is not valid UTF-8 is still judged by its extension, and each
    // pair checks that the byte test and the decoded test agree.
    const std::vector<std::pair<std::string, bool>> names = {
        {"song.mid", true}, {"LOUD.MIDI", true}, {"Sing.Kar", true}, {"wrapped.rmi", true},
        {"caf\xe9.mid", true},   // not UTF-8
        {"\xff.KAR", true},      {".mid", true},      {"notes.midis", false}, {"song.mid.txt", false},
        {"mid", false},          {"song.mi", false},  {"", false},            {"song.m\xc4\xb1d", false},
    };
    for (const auto& [name, midi] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(midiindex::isMidiNativeName(name), midi);
        EXPECT_EQ(midiindex::isMidiFileName(fsys::fromNativePath(name)), midi);
    }
}

// Each case crosses the prefix with standardFile. The prefix reaches the main index's name as well
// as the sub-index's name.
TEST_F(IndexRunTest, SubIndexNamesAndText)
{
    file(QStringLiteral("Pop/rock AND roll(live).MID"), "x");
    file(QStringLiteral("Pop/song.kar"), "x");
    dir(QStringLiteral("Empty"));
    const struct {
        const char* label;
        int prefix;
        int standardFile;
        const char* popIndex;
        const char* mainName;
    } cases[] = {
        {"own name", 0, 0, "Pop.lst", "index.lst"},
        {"main name", 0, 1, "index.lst", "index.lst"},
        {"own name and prefix", 1, 0, "x_Pop.lst", "x_index.lst"},
        {"main name and prefix", 1, 1, "x_index.lst", "x_index.lst"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SettingsStore::Index s = allOff();
        s.subDir = 1;
        s.separate = 1;
        s.normalize = 1;
        s.extension = 1;
        s.prefix = c.prefix;
        s.prefixData = QStringLiteral("x_");
        s.standardFile = c.standardFile;
        const IndexResult r = run(s);
        ASSERT_EQ(r.outcome, IndexResult::Outcome::Completed);
        EXPECT_EQ(r.mainIndexPath, m_home.file(QString::fromLatin1(c.mainName)));
        const std::string sub = readFile(at(QStringLiteral("Pop/") + QString::fromLatin1(c.popIndex)));
        const std::string heading = "Index for " + at(QStringLiteral("Pop")).toStdString() + ":";
        ASSERT_FALSE(sub.empty());
        // A sub-index opens with its own heading and dashes, then the created line. It has no
        // "Directory :" lines, only the file-name rule, an empty line, the files and the summary.
        const size_t created = sub.find("Index created ");
        ASSERT_NE(created, std::string::npos);
        EXPECT_EQ(sub.substr(0, created), heading + "\r\n" + std::string(heading.size(), '-') + "\r\n");
        EXPECT_EQ(sub.substr(sub.find("\r\n", created) + 2),
                  "File names: Normalized, MID extension not included\r\n"
                  "\r\n"
                  "Rock And Roll(Live)  \r\n"
                  "Song  \r\n" + ruler() + "\r\n" + blanks(72) + " 2 MIDIs\r\n");
        // No sub-index for a directory without files; the start directory has none either.
        EXPECT_EQ(QDir(at(QStringLiteral("Empty"))).entryList(QDir::Files), QStringList());
        // The start directory holds no MIDI files here, so it gets no sub-index either.
        EXPECT_EQ(QDir(tree()).entryList(QDir::Files), QStringList());
        // Removing Pop's sub-index means the next case finds only the file named by its own
        // settings.
        QFile::remove(at(QStringLiteral("Pop/") + QString::fromLatin1(c.popIndex)));
    }
}

// "RIFF0000" cannot be read as a MIDI file, so its line shows a 0:00 play time and the
// corrupt-file note, while good.mid still gets 1:01.
TEST_F(IndexRunTest, CorruptFilesAreMarkedAndLoggedAcrossRuns)
{
    SettingsStore::Index s = allOff();
    s.fileTime = 1;
    file(QStringLiteral("bad.mid"), "RIFF0000");
    file(QStringLiteral("good.mid"), song(61'000));
    ASSERT_TRUE(writeFile(m_home.file(QStringLiteral("CVT Errors.txt")), "an older line\r\n"));

    IndexResult r = run(s);
    EXPECT_EQ(r.errorLogLines, 1);
    EXPECT_NE(mainIndexBody().find("bad.mid  {0:00} *** This file is corrupt or in a wrong format ! ***\r\n"
                                   "good.mid  {1:01}\r\n"),
              std::string::npos);
    r = run(s);
    // The log is appended to on every run. The older line, one line per run and the empty piece
    // after the final CRLF give four parts.
    const QStringList lines = QString::fromStdString(errorLog()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4) << errorLog();
    EXPECT_EQ(lines[0], QStringLiteral("an older line"));
    const QRegularExpression logLine(QStringLiteral("^\\d\\d-[A-Z][a-z]{2}-\\d\\d \\d?\\d:\\d\\d:\\d\\d Can't read MIDI: ")
                                     + QRegularExpression::escape(at(QStringLiteral("bad.mid"))) + '$');
    EXPECT_TRUE(logLine.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(logLine.match(lines[2]).hasMatch()) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString());
}

// With separate indexes on and standardFile off, the start directory also gets a sub-index, named
// after the folder. Both indexes stop right after the third file.
TEST_F(IndexRunTest, CancelStopsWithoutSummaryOrGrandTotal)
{
    SettingsStore::Index s = allOff();
    s.fileTime = 1;
    s.separate = 1;
    for (const char* name : {"a.mid", "b.mid", "c.mid", "d.mid", "e.mid"})
        file(QString::fromLatin1(name), song(1000));
    CancelAfter cancel(3);
    const IndexResult r = run(s, cancel, &cancel);
    EXPECT_EQ(r.outcome, IndexResult::Outcome::Cancelled);
    EXPECT_EQ(r.files, 3);
    EXPECT_EQ(r.message, QStringLiteral("Indexing canceled by user!"));
    // Only two captions are shown, the start caption and the cancel message, so no completion
    // caption is ever set.
    EXPECT_EQ(cancel.captions,
              QStringList({QStringLiteral("Indexing MIDI files\nThis may hurt your patience..."), r.message}));
    EXPECT_GE(cancel.yields, 1);   // before every second file with play times on
    // Both files are complete up to the third file, and closed.
    EXPECT_TRUE(mainIndex().ends_with("a.mid  {0:01}\r\nb.mid  {0:01}\r\nc.mid  {0:01}\r\n")) << mainIndex();
    // The sub-index name is the last component of the tree path plus ".lst".
    const QString subIndex = at(tree().mid(tree().lastIndexOf('/') + 1) + QStringLiteral(".lst"));
    EXPECT_TRUE(readFile(subIndex).ends_with("c.mid  {0:01}\r\n")) << readFile(subIndex);
}

// A directory that does not exist fails before any output is made. The message names the
// directory, and the home folder stays empty.
TEST_F(IndexRunTest, FailuresBeforeAnythingIsWritten)
{
    SettingsStore::Index s = allOff();
    IndexRequest r;
    r.directory = at(QStringLiteral("missing"));
    r.settings = s;
    r.programFolder = m_home.path();
    IndexResult result = indexCreate(r, silentProgress());
    EXPECT_EQ(result.outcome, IndexResult::Outcome::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("missing"))) << result.message.toStdString();
    EXPECT_EQ(QDir(m_home.path()).entryList(QDir::Files), QStringList());

    // Named like the error log it would destroy the log; with a MIDI
    // extension it would overwrite MIDI files.
    r.directory = tree();
    r.settings.standardFileData = QStringLiteral("CVT Errors");
    r.settings.indexExtension = QStringLiteral("txt");
    ASSERT_TRUE(writeFile(m_home.file(QStringLiteral("CVT Errors.txt")), "kept\r\n"));
    result = indexCreate(r, silentProgress());
    EXPECT_EQ(result.outcome, IndexResult::Outcome::Failed);
    EXPECT_EQ(errorLog(), "kept\r\n");
    r.settings = s;
    file(QStringLiteral("index.mid"), song(1000));
    r.directory = tree();
    // The check against a MIDI extension also catches upper-case "MID", and the song already in
    // the tree is left as it was.
    r.settings.indexExtension = QStringLiteral("MID");
    result = indexCreate(r, silentProgress());
    EXPECT_EQ(result.outcome, IndexResult::Outcome::Failed);
    EXPECT_EQ(readFile(at(QStringLiteral("index.mid"))), song(1000));
}

// The program folder is also the indexed directory, and the start's sub-index would be called
// "index.lst" like the main index. The main index takes that name: the file starts with "Index
// created", while a sub-index starts with its heading.
TEST_F(IndexRunTest, TheProgramFolderGetsNoSecondIndexOverTheMainIndex)
{
    SettingsStore::Index s = allOff();
    s.separate = 1;
    s.standardFile = 1;
    file(QStringLiteral("a.mid"), "x");
    IndexRequest r;
    r.directory = tree() + QStringLiteral("/");   // a trailing separator is dropped
    r.settings = s;
    r.programFolder = tree();
    r.locale = QLocale::c();
    const IndexResult result = indexCreate(r, silentProgress());
    EXPECT_EQ(result.outcome, IndexResult::Outcome::Completed);
    const std::string text = readFile(at(QStringLiteral("index.lst")));
    EXPECT_EQ(text.find("Index created"), 0u);   // the main index, whole
    EXPECT_NE(text.find("\r\nDirectory : " + tree().toStdString() + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nIndex for " + tree().toStdString() + ":\r\n"), std::string::npos);
}

// The directory name and the file name are raw bytes that are not UTF-8. They are copied into the
// heading, the file line and the sub-index's name unchanged, and the file line is indented two
// blanks at level 1.
TEST_F(IndexRunTest, NamesThatAreNotUtf8KeepTheirBytes)
{
    SettingsStore::Index s = allOff();
    s.subDir = 1;
    s.separate = 1;
    const std::string cafe = native(QStringLiteral("caf")) + "\xE9";
    ASSERT_EQ(::mkdir(cafe.c_str(), 0777), 0);
    const std::string song = cafe + "/\xFC" "ber.mid";
    const int fd = ::open(song.c_str(), O_CREAT | O_WRONLY, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const IndexResult r = run(s);
    EXPECT_EQ(r.files, 1);
    const std::string heading = "Index for " + cafe + ":";
    EXPECT_NE(mainIndexBody().find("  " + heading + "\r\n  " + std::string(heading.size(), '-') + "\r\n  \xFC" "ber.mid  \r\n"),
              std::string::npos);
    // unlink succeeding shows that the sub-index was made under the directory's own byte name.
    EXPECT_EQ(::unlink((cafe + "/caf\xE9.lst").c_str()), 0);   // the sub-index was there
    // Qt cannot remove these names: the test clears them itself.
    ::unlink(song.c_str());
    ::rmdir(cafe.c_str());
}

// sub/loop points back to the start directory, so following it would walk the tree again. It is
// passed over, and one log line is written for it.
TEST_F(IndexRunTest, LoopsAndTooDeepDirectoriesArePassedOverAndLogged)
{
    SettingsStore::Index s = allOff();
    s.subDir = 1;
    file(QStringLiteral("a.mid"), "x");
    file(QStringLiteral("sub/b.mid"), "x");
    ASSERT_EQ(::symlink("..", native(QStringLiteral("sub/loop")).c_str()), 0);
    // 256 levels below the start: the deepest directory stays out.
    QString deep = QStringLiteral("d");
    // "d" plus 255 more "/d" parts put the last directory 256 levels down. Dropping the final "/d"
    // gives level 255, the deepest level that is still indexed.
    for (int level = 2; level <= 256; ++level)
        deep += QStringLiteral("/d");
    file(deep.left(deep.size() - 2) + QStringLiteral("/at255.mid"), "x");
    file(deep + QStringLiteral("/at256.mid"), "x");

    const IndexResult r = run(s);
    // Three files are listed: a.mid, sub/b.mid and at255.mid, which is indented 2 × 255 = 510
    // blanks.
    EXPECT_EQ(r.files, 3);
    const std::string body = mainIndexBody();
    EXPECT_NE(body.find(blanks(510) + "at255.mid  \r\n"), std::string::npos);
    EXPECT_EQ(body.find("at256.mid"), std::string::npos);
    EXPECT_EQ(r.errorLogLines, 2);
    EXPECT_NE(errorLog().find(" Directory loop not followed: " + native(QStringLiteral("sub/loop")) + "\r\n"),
              std::string::npos);
    EXPECT_NE(errorLog().find(" Directory too deep to index: " + native(deep) + "\r\n"), std::string::npos);
}

TEST_F(IndexRunTest, UnreadableDirectoriesAreLoggedAndSkipped)
{
    // The superuser can read a directory with mode 0, so the test could not fail the way it means
    // to.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    SettingsStore::Index s = allOff();
    s.subDir = 1;
    file(QStringLiteral("a/x.mid"), "x");
    file(QStringLiteral("b/locked/y.mid"), "x");
    file(QStringLiteral("c/z.mid"), "x");
    ASSERT_EQ(::chmod(native(QStringLiteral("b/locked")).c_str(), 0), 0);
    // Permissions are restored right after the run so the temporary tree can still be removed if a
    // check below fails.
    const IndexResult r = run(s);
    ::chmod(native(QStringLiteral("b/locked")).c_str(), 0755);
    EXPECT_EQ(r.outcome, IndexResult::Outcome::Completed);
    EXPECT_EQ(r.files, 2);
    EXPECT_NE(errorLog().find(" Can't read directory: " + native(QStringLiteral("b/locked")) + "\r\n"),
              std::string::npos);
}

TEST_F(IndexRunTest, DirectoriesBeyondThePathLimitAreLoggedAndSkipped)
{
    // A chain of long names whose full path exceeds what the system takes:
    // made and removed through folder descriptors, as no path reaches it.
    SettingsStore::Index s = allOff();
    s.subDir = 1;
    file(QStringLiteral("a.mid"), "x");
    // Each 200-character name adds 201 characters to the path. The loop goes on until the path is
    // longer than PATH_MAX, and each level is made and opened relative to the one above, so no
    // call needs the full path.
    const std::string name(200, 'n');
    std::vector<int> fds{::open(tree().toStdString().c_str(), O_RDONLY | O_DIRECTORY)};
    std::string path = tree().toStdString();
    while (path.size() <= PATH_MAX) {
        ASSERT_EQ(::mkdirat(fds.back(), name.c_str(), 0777), 0);
        fds.push_back(::openat(fds.back(), name.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_GE(fds.back(), 0);
        path += "/" + name;
    }
    const int fd = ::openat(fds.back(), "deep.mid", O_CREAT | O_WRONLY, 0666);
    ::close(fd);

    const IndexResult r = run(s);
    EXPECT_EQ(r.outcome, IndexResult::Outcome::Completed);
    // Only a.mid is counted. The directory beyond the limit costs one log line that names its full
    // path, and the run still completes.
    EXPECT_EQ(r.files, 1);
    EXPECT_EQ(r.errorLogLines, 1);
    EXPECT_NE(errorLog().find(" Can't read directory: " + path + "\r\n"), std::string::npos);

    ::unlinkat(fds.back(), "deep.mid", 0);
    // Cleanup walks back up the chain, closing each directory's descriptor and removing it through
    // its parent's descriptor, before closing the tree's own descriptor last.
    for (size_t i = fds.size() - 1; i > 0; --i) {
        ::close(fds[i]);
        ::unlinkat(fds[i - 1], name.c_str(), AT_REMOVEDIR);
    }
    ::close(fds[0]);
}

// directoryEntered is called for every directory, even one with no files, with its level, its
// number of MIDI files and its number of sub-directories. fileIndexed's last count is the run's
// total.
TEST_F(IndexRunTest, ObserverSeesEveryDirectory)
{
    struct Seen : IndexObserver {
        QStringList dirs;
        int64_t files = 0;
        void directoryEntered(const QString& path, int level, int files, int subDirs) override
        {
            dirs << QStringLiteral("%1 %2 %3 %4").arg(path).arg(level).arg(files).arg(subDirs);
        }
        void fileIndexed(int64_t done) override { files = done; }
    } seen;
    SettingsStore::Index s = allOff();
    s.subDir = 1;
    s.fileTime = 1;
    file(QStringLiteral("a/x.mid"), song(1000));
    file(QStringLiteral("a/y.mid"), song(1000));
    dir(QStringLiteral("a/b"));
    run(s, silentProgress(), &seen);
    EXPECT_EQ(seen.dirs, QStringList({tree() + " 0 0 1", at(QStringLiteral("a")) + " 1 2 1",
                                      at(QStringLiteral("a/b")) + " 2 0 0"}));
    EXPECT_EQ(seen.files, 2);
}

// The first run leaves complete indexes larger than 100 bytes, so output cut off at the limit
// would not match them.
TEST_F(IndexRunTest, AFullDiskLeavesTheOldIndexesWhole)
{
    SettingsStore::Index s = allOff();
    s.fileSize = 1;
    s.subDir = 1;
    s.separate = 1;
    file(QStringLiteral("a.mid"), song(1000));
    file(QStringLiteral("sub/b.mid"), song(2000));
    ASSERT_EQ(run(s).outcome, IndexResult::Outcome::Completed);
    const std::string oldMain = mainIndex();
    const QString subIndex = at(QStringLiteral("sub/") + subIndexName(s, QStringLiteral("sub")));
    const std::string oldSub = readFile(subIndex);
    ASSERT_GT(oldMain.size(), 100u);
    ASSERT_GT(oldSub.size(), 100u);

    for (int i = 0; i < 20; ++i)
        file(QStringLiteral("sub/more-%1.mid").arg(i), song(3000));
    IndexResult r;
    {
        const FileSizeLimit full(100);   // as if the disk filled up at 100 bytes
        r = run(s);
    }
    EXPECT_EQ(r.outcome, IndexResult::Outcome::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("index.lst"))) << r.message.toStdString();
    // A failed write leaves the previous main index and sub-index byte for byte as they were, and
    // no temporary file is left beside them.
    EXPECT_EQ(mainIndex(), oldMain);
    EXPECT_EQ(readFile(subIndex), oldSub);
    // No partial file is left beside them.
    for (const QString& folder : {m_home.path(), tree(), at(QStringLiteral("sub"))})
        EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".corvatune-*")}, QDir::Files | QDir::Hidden).isEmpty())
            << folder.toStdString();
}

// The file is one byte over fsys::kMaxReadBytes, but ftruncate leaves it sparse.
TEST_F(IndexRunTest, AFileThatCannotBeReadIsLoggedWithTheReason)
{
    SettingsStore::Index s = allOff();
    s.fileTime = 1;
    file(QStringLiteral("good.mid"), song(1000));
    // Above the size the program reads (sparse: it takes no room).
    const int fd = ::open(native(QStringLiteral("huge.mid")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "MThd", 4), 4);
    ASSERT_EQ(::ftruncate(fd, off_t(fsys::kMaxReadBytes) + 1), 0);
    ::close(fd);

    const IndexResult r = run(s);
    EXPECT_EQ(r.errorLogLines, 1);
    // The index line keeps its own text; the log says why.
    EXPECT_NE(mainIndexBody().find("huge.mid  {0:00} *** This file is corrupt or in a wrong format ! ***\r\n"),
              std::string::npos);
    const std::string log = errorLog();
    EXPECT_NE(log.find(" Can't read file: " + native(QStringLiteral("huge.mid")) + " (too large"), std::string::npos)
        << log;
}
