#include "index/midiIndex.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "common/outputFile.h"
#include "index/indexNames.h"
#include "index/indexText.h"
#include "index/measurePool.h"
#include "index/treeWalk.h"
#include "smf/playLength.h"

#include <QDateTime>
#include <QDir>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace midiindex {

namespace {

using Clock = std::chrono::steady_clock;

// Files measured ahead of the line being written, and directories listed
// ahead (many may be empty): together they bound the run's memory.
constexpr size_t kFilesAhead = 256;
constexpr size_t kDirectoriesAhead = 1024;
// With play time off the window gets a chance to repaint this often.
constexpr auto kYieldInterval = std::chrono::seconds(2);

const QString kErrorLogName = QStringLiteral("CVT Errors.txt");

MeasureFile measurer(const IndexRequest& request)
{
    const SettingsStore::Index& s = request.settings;
    const bool size = isOn(s.fileSize);
    const bool date = isOn(s.fileDate);
    const bool time = isOn(s.fileTime);
    const QString format = s.dateFormat;
    const QLocale locale = request.locale;
    return [=](const QString& path) {
        FileFacts facts;
        // With play time on, size and date come from the file the length
        // was read from (one look-up of the path instead of two).
        std::optional<fsys::FileStat> stat;
        if (time) {
            const smf::PlayLength length = smf::playLengthOfFile(path, &stat);
            facts.lengthOk = length.ok;
            facts.lengthMs = length.ok ? length.ms : 0;
            facts.readProblem = length.readProblem;
        }
        if ((size || date) && !stat) {
            fsys::FileStat byPath;
            if (fsys::fileStat(path, byPath))
                stat = byPath;
        }
        if (stat) {
            facts.size = stat->size;
            if (date)
                facts.dateText = fileDateText(stat->modifiedSeconds, format, locale);
        }
        return facts;
    };
}

class IndexRun {
public:
    IndexRun(const IndexRequest& request, Progress& progress, IndexObserver* observer);
    IndexResult run();

private:
    // A directory listed ahead of the index, with the paths of its files
    // handed to the measuring pool so far, and what the walk passed over
    // on its way there (logged when the index reaches the directory).
    struct Planned {
        WalkDirectory dir;
        size_t submitted = 0;
        std::vector<WalkProblem> problems;
    };

    IndexResult failed(const QString& why);
    QString openFiles();
    void indexTree();
    IndexResult finish(Clock::time_point started);
    void fillPipeline();
    void indexDirectory(const WalkDirectory& dir);
    std::string infoText(const FileFacts& facts) const;
    void yieldPoint();
    void log(const char* what, const QString& path, const std::string& reason = {});

    const IndexRequest& m_request;
    const SettingsStore::Index& m_s;
    Progress& m_progress;
    IndexObserver* m_observer;
    const bool m_size, m_time, m_date;

    TreeWalk m_walk;
    bool m_walkEnded = false;
    std::vector<WalkProblem> m_trailingProblems; // met after the last directory
    std::deque<Planned> m_ahead;                 // front: the directory being indexed
    size_t m_submitCursor = 0;                   // first entry of m_ahead with files not yet submitted
    std::unique_ptr<MeasurePool> m_pool;

    fsys::OutputFile m_main;
    fsys::FileId m_mainId;
    fsys::OutputFile m_log;
    IndexResult m_result;
    bool m_cancelled = false;
    Clock::time_point m_lastYield;
    int m_filesSinceYield = 0;
};

IndexRun::IndexRun(const IndexRequest& request, Progress& progress, IndexObserver* observer)
    : m_request(request)
    , m_s(request.settings)
    , m_progress(progress)
    , m_observer(observer)
    , m_size(isOn(m_s.fileSize))
    , m_time(isOn(m_s.fileTime))
    , m_date(isOn(m_s.fileDate))
    , m_walk(m_request.directory, isOn(m_s.subDir))
{
}

IndexResult IndexRun::failed(const QString& why)
{
    m_result.outcome = IndexResult::Outcome::Failed;
    m_result.message = why;
    m_progress.setCaption(why);
    return m_result;
}

IndexResult IndexRun::run()
{
    const Clock::time_point started = Clock::now();
    m_progress.setCaption(QString::fromLatin1(kIndexingCaption));
    const QString why = openFiles();
    if (!why.isEmpty())
        return failed(why);
    indexTree();
    return finish(started);
}

// Checks the index name, lists the start directory and opens the error log
// and the main index with its header. Returns why that failed, or nothing.
QString IndexRun::openFiles()
{
    // An index is text: with a MIDI extension it would replace MIDI files
    // of the same name and be taken for a broken MIDI file by the next run.
    // Nor may the main index take the place of the program's own files.
    const QString mainName = mainIndexName(m_s);
    if (isMidiFileName(mainName))
        return QStringLiteral("Index files cannot have a MIDI file extension (%1).").arg(mainName);
    for (const char* own : {"Corvatune.ini", "CVT Errors.txt", "CVT Copyright.txt"})
        if (mainName == QLatin1String(own))
            return QStringLiteral("The main index cannot be named %1: the program keeps its own file under that name.")
                .arg(mainName);

    QString why;
    if (!m_walk.begin(&why))
        return why;
    m_result.errorLogPath = fsys::joinPath(m_request.programFolder, kErrorLogName);
    if (!m_log.open(m_result.errorLogPath, fsys::OutputFile::Mode::Append))
        return m_log.message();
    if (!m_main.open(fsys::joinPath(m_request.programFolder, mainName), fsys::OutputFile::Mode::Replace))
        return m_main.message();
    m_result.mainIndexPath = m_main.path();
    fsys::FileStat mainStat;
    if (fsys::fileStat(m_result.mainIndexPath, mainStat))
        m_mainId = mainStat.id;
    m_main.write(mainIndexHeader(m_request.directory, m_s, QDateTime::currentDateTime(), m_request.locale));
    return {};
}

// Indexes directory after directory in walk order until the walk ends or
// the user cancels.
void IndexRun::indexTree()
{
    const bool measure = m_size || m_time || m_date;
    m_pool = std::make_unique<MeasurePool>(measurer(m_request), measure ? m_request.measureThreads : 0,
                                           kFilesAhead);
    m_lastYield = Clock::now();
    for (;;) {
        fillPipeline();
        if (m_ahead.empty())
            break;
        for (const WalkProblem& p : m_ahead.front().problems)
            log(p.what, p.path);
        indexDirectory(m_ahead.front().dir);
        m_ahead.pop_front();
        if (m_submitCursor > 0)
            --m_submitCursor;
        if (m_cancelled || m_progress.cancelled()) {
            m_cancelled = true;
            break;
        }
    }
    m_pool.reset();   // the workers stop before the files close
    if (!m_cancelled)
        for (const WalkProblem& p : m_trailingProblems)
            log(p.what, p.path);
}

// The grand total (a completed run with more than one file), the files
// closed, and the closing caption.
IndexResult IndexRun::finish(Clock::time_point started)
{
    if (!m_cancelled && m_result.files > 1) {
        m_main.write(dashes(kLineWidth) + kCrLf);
        m_main.write(summaryText(m_result.files, m_size, m_result.kilobyteTenths) + kCrLf);
    }
    const bool written = m_main.close();
    m_log.close();
    m_result.elapsedSeconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - started).count();
    if (!written)
        return failed(m_main.message());
    m_result.outcome = m_cancelled ? IndexResult::Outcome::Cancelled : IndexResult::Outcome::Completed;
    m_result.message = m_cancelled ? QString::fromLatin1(kCanceledCaption) : completedCaption(m_result.elapsedSeconds);
    m_progress.setCaption(m_result.message);
    return m_result;
}

// Lists directories and hands their files to the pool until the pool is
// full, so the workers measure while this thread writes.
void IndexRun::fillPipeline()
{
    while (!m_pool->full()) {
        if (m_submitCursor < m_ahead.size()) {
            Planned& p = m_ahead[m_submitCursor];
            if (p.submitted < p.dir.files.size())
                m_pool->submit(fsys::joinPath(p.dir.path, p.dir.files[p.submitted++]));
            else
                ++m_submitCursor;
            continue;
        }
        if (m_walkEnded || m_ahead.size() >= kDirectoriesAhead)
            return;
        Planned next;
        if (!m_walk.next(next.dir, next.problems)) {
            m_walkEnded = true;
            m_trailingProblems = std::move(next.problems);
            return;
        }
        m_ahead.push_back(std::move(next));
    }
}

void IndexRun::indexDirectory(const WalkDirectory& dir)
{
    if (m_observer)
        m_observer->directoryEntered(dir.path, dir.level, int(dir.files.size()), dir.subDirectories);
    if (dir.files.empty())
        return;

    const std::string heading = "Index for " + fsys::toNativePath(dir.path) + ":";
    const std::string indent(size_t(dir.level) * 2, ' ');
    m_main.write(kCrLf + indent + heading + kCrLf + indent + dashes(heading.size()) + kCrLf);

    fsys::OutputFile sub;
    if (isOn(m_s.separate)) {
        const QString subPath = fsys::joinPath(dir.path, subIndexName(m_s, fsys::fileNameOf(dir.path)));
        fsys::FileStat subStat;
        if ((fsys::fileStat(subPath, subStat) && subStat.id == m_mainId)
            || QDir::cleanPath(subPath) == QDir::cleanPath(m_result.mainIndexPath)) {
            // The program folder itself, with sub-indexes named like the
            // main index: the main index holds the directory already.
        } else if (sub.open(subPath, fsys::OutputFile::Mode::Replace))
            sub.write(subIndexHeader(heading, m_s, QDateTime::currentDateTime(), m_request.locale));
        else
            log("Can't write index", subPath);
    }

    m_progress.setRange(int64_t(dir.files.size()));
    m_progress.setValue(0);
    int64_t files = 0;
    int64_t tenths = 0;
    for (const QString& name : dir.files) {
        yieldPoint();
        if (m_progress.cancelled()) {
            m_cancelled = true;
            break;
        }
        fillPipeline();
        const FileFacts facts = m_pool->take();
        const bool unreadable = m_time && !facts.lengthOk;
        if (isOn(m_s.statusInfo) || unreadable) {
            const QString path = fsys::joinPath(dir.path, name);
            if (isOn(m_s.statusInfo))
                m_progress.setStatus(fsys::displayPath(path));
            // A file that could not be read at all is logged with the
            // reason; its index line keeps the corrupt-file marker.
            if (unreadable && !facts.readProblem.empty())
                log(kCantReadFile, path, facts.readProblem);
            else if (unreadable)
                log(kCantReadMidi, path);
        }
        const std::string line = fsys::toNativePath(indexedFileName(name, m_s)) + "  " + infoText(facts) + kCrLf;
        m_main.write(indent);
        m_main.write(line);
        if (sub.isOpen())
            sub.write(line);

        ++files;
        if (m_size)
            tenths += kilobyteTenths(facts.size);
        ++m_result.files;
        m_progress.setValue(files);
        if (m_observer)
            m_observer->fileIndexed(m_result.files);
    }
    m_result.kilobyteTenths += tenths;
    if (!m_cancelled) {
        const std::string summary = summaryText(files, m_size, tenths);
        m_main.write(indent + dashes(kLineWidth) + kCrLf + indent + summary + kCrLf);
        if (sub.isOpen())
            sub.write(dashes(kLineWidth) + kCrLf + summary + kCrLf);
        ++m_result.directories;
    }
    if (sub.isOpen() && !sub.close())
        log("Can't write index", sub.path());
}

// "{12.5 KB, 3:05, 12/05/98}" with the details that are on, and the
// corrupt-file marker when the play time could not be measured.
std::string IndexRun::infoText(const FileFacts& facts) const
{
    std::string info;
    if (m_size || m_time || m_date) {
        info = "{";
        if (m_size)
            info += fileSizeText(kilobyteTenths(facts.size));
        if (m_time) {
            if (m_size)
                info += ", ";
            info += playTimeText(facts.lengthMs);
        }
        if (m_date) {
            if (m_size || m_time)
                info += ", ";
            info += facts.dateText;
        }
        info += "}";
    }
    if (m_time && !facts.lengthOk)
        info += kCorruptMarker;
    return info;
}

// Lets the window take a click: every 2 seconds, or before every second file
// when play times are measured.
void IndexRun::yieldPoint()
{
    if (m_time) {
        if (++m_filesSinceYield > 1) {
            m_progress.yield();
            m_filesSinceYield = 0;
        }
    } else if (Clock::now() - m_lastYield > kYieldInterval) {
        m_progress.yield();
        m_lastYield = Clock::now();
    }
}

void IndexRun::log(const char* what, const QString& path, const std::string& reason)
{
    m_log.write(errorLogLine(QDateTime::currentDateTime(), m_request.locale, what, path, reason));
    m_log.flush();   // a line in the log survives whatever happens to the run
    ++m_result.errorLogLines;
}

} // namespace

IndexResult indexCreate(const IndexRequest& request, Progress& progress, IndexObserver* observer)
{
    IndexRequest cleaned = request;
    cleaned.directory = QDir::cleanPath(request.directory);   // no trailing "/" in the headings
    return IndexRun(cleaned, progress, observer).run();
}

} // namespace midiindex
