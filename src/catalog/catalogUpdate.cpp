#include "catalog/catalogUpdate.h"

#include "catalog/folderScan.h"
#include "catalog/knownPlaces.h"
#include "catalog/parsePool.h"
#include "catalog/placesCopy.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QDir>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <unordered_set>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace catalog {

namespace {

using Clock = std::chrono::steady_clock;

// A transaction is committed after this long, so that another process
// waiting to write gets its turn and a crash loses little.
constexpr auto kTransactionSpan = std::chrono::milliseconds(1000);
constexpr size_t kWindow = 256;   // files read ahead of the writer

QString absoluteRoot(const QString& root)
{
    QString path = root;
    if (!path.startsWith(QLatin1Char('/')))
        path = fsys::joinPath(fsys::currentDirectory(), path);
    return QDir::cleanPath(path);
}

// The single writer: statements prepared once, a transaction opened on the
// first write and committed once it has run for kTransactionSpan.
class Writer {
public:
    explicit Writer(sqlite3* db) : m_db(db) {}

    bool write(const CatalogEntry& e)
    {
        if (!begin())
            return false;
        const std::string folder = fsys::toNativePath(fsys::folderOf(e.path));
        if (!markChanged(folder))
            return false;
        const QString nameText = fsys::fileNameOf(e.path);
        const std::string nameBytes = fsys::toNativePath(nameText);
        m_upsert.bindBlob(1, folder).bindBlob(2, nameBytes);
        m_upsert.bind(3, int64_t(e.size)).bind(4, e.modifiedSeconds);
        if (e.contentHash != 0)
            m_upsert.bind(5, int64_t(e.contentHash));
        m_upsert.bind(6, e.damaged ? 1 : 0);
        if (e.damaged)
            m_upsert.bindText(7, e.error);
        m_upsert.bind(8, e.lengthMs);
        if (e.format >= 0)
            m_upsert.bind(9, e.format).bind(10, e.tracks);
        m_upsert.bindText(11, e.title).bindText(12, e.copyright);
        if (e.music != 0)
            m_upsert.bind(13, int64_t(e.music)).bind(14, int64_t(e.keyFree));
        m_upsert.bind(15, int64_t(e.inode));
        if (m_upsert.run() != SQLITE_OK)
            return fail(m_upsert);
        m_idOf.bindBlob(1, folder).bindBlob(2, nameBytes);
        if (!m_idOf.step())
            return fail(m_idOf);
        const int64_t id = m_idOf.integer(0);
        m_idOf.reset();
        m_textDelete.bind(1, id);
        if (m_textDelete.run() != SQLITE_OK)
            return fail(m_textDelete);
        m_textInsert.bind(1, id).bindText(2, e.title).bindText(3, fsys::displayPath(nameText));
        m_textInsert.bindText(4, e.copyright).bindText(5, e.lyrics).bindText(6, e.trackNames);
        if (m_textInsert.run() != SQLITE_OK)
            return fail(m_textInsert);
        return commitIfDue();
    }

    // The entry `id` of a file of `folder` (the file system's bytes).
    bool remove(int64_t id, const std::string& folder)
    {
        if (!begin() || !markChanged(folder))
            return false;
        m_textDelete.bind(1, id);
        if (m_textDelete.run() != SQLITE_OK)
            return fail(m_textDelete);
        m_fileDelete.bind(1, id);
        if (m_fileDelete.run() != SQLITE_OK)
            return fail(m_fileDelete);
        return commitIfDue();
    }

    bool commit()
    {
        if (!m_open)
            return true;
        m_open = false;
        m_marked.clear();
        if (execute(m_db, "COMMIT") != SQLITE_OK) {
            m_error = lastError(m_db);
            execute(m_db, "ROLLBACK");
            return false;
        }
        return true;
    }

    QString error() const { return m_error; }

private:
    bool begin()
    {
        if (m_open)
            return true;
        // Prepared on the first write: a walk of an unchanged tree writes
        // nothing, and preparing the full-text statements reads the index's
        // settings.
        if (!m_upsert.valid())
            prepare();
        // IMMEDIATE takes the write lock now (waiting for another writer
        // through the busy timeout) instead of failing halfway through.
        if (execute(m_db, "BEGIN IMMEDIATE") != SQLITE_OK) {
            m_error = lastError(m_db);
            return false;
        }
        m_open = true;
        m_began = Clock::now();
        return true;
    }

    void prepare()
    {
        m_upsert = Statement(m_db, "INSERT INTO files(folder,name,size,mtime,hash,damaged,error,length_ms,format,tracks,"
                                   "title,copyright,music,keyfree,inode) "
                                   "VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15) "
                                   "ON CONFLICT(folder,name) DO UPDATE SET size=?3,mtime=?4,hash=?5,damaged=?6,"
                                   "error=?7,length_ms=?8,format=?9,tracks=?10,title=?11,copyright=?12,music=?13,"
                                   "keyfree=?14,inode=?15");
        // Asked after the upsert rather than with RETURNING, which tripled
        // the cost of the full-text insert that follows it.
        m_idOf = Statement(m_db, "SELECT id FROM files WHERE folder=?1 AND name=?2");
        m_textDelete = Statement(m_db, "DELETE FROM file_text WHERE rowid=?1");
        m_textInsert = Statement(m_db, "INSERT INTO file_text(rowid,title,name,copyright,lyrics,tracks) "
                                       "VALUES(?1,?2,?3,?4,?5,?6)");
        m_fileDelete = Statement(m_db, "DELETE FROM files WHERE id=?1");
        m_marker.emplace(m_db);
    }

    // Marks the places copy of `folder` stale, once a transaction.
    bool markChanged(const std::string& folder)
    {
        if (!m_marked.insert(folder).second)
            return true;
        if (m_marker->mark(folder) == SQLITE_OK)
            return true;
        m_error = lastError(m_db);
        return false;
    }

    bool commitIfDue()
    {
        return Clock::now() - m_began < kTransactionSpan || commit();
    }

    bool fail(const Statement& statement)
    {
        Q_UNUSED(statement);
        m_error = lastError(m_db);
        return false;
    }

    sqlite3* m_db;
    Statement m_upsert, m_idOf, m_textDelete, m_textInsert, m_fileDelete;
    std::optional<PlacesMarker> m_marker;
    std::unordered_set<std::string> m_marked;   // folders marked in this transaction
    bool m_open = false;
    Clock::time_point m_began;
    QString m_error;
};

class Walker {
public:
    Walker(CatalogDb& db, const UpdateOptions& options, Progress& progress, UpdateSummary& summary)
        : m_db(db.handle()),
          m_progress(progress),
          m_summary(summary),
          m_writer(m_db),
          m_pool(threadCount(options.threads), kWindow, options.decoding)
    {
    }

    // False when the walk must stop (cancelled or the database failed).
    bool walk(const QString& root)
    {
        std::vector<fsys::DirEntry> entries;
        QString message;
        if (!fsys::listDirectory(root, entries, &message)) {
            m_summary.unreadable << message;
            return true;
        }
        const std::string rootBytes = fsys::toNativePath(root);
        for (std::string& folder : loadPlaces(m_db, rootBytes, m_known))
            m_unreadablePlaces.push_back(std::move(folder));
        m_passedOver.clear();
        // Folders wait here until the readers have room; taken last first,
        // so the walk goes deep before wide and the list stays short.
        m_folders.clear();
        m_folders.push_back(FolderJob{root, 0, {}, m_known.take(rootBytes)});
        while (!m_folders.empty() || m_pool.inFlight() > 0) {
            if (stopRequested())
                return false;
            while (!m_folders.empty() && !m_pool.full()) {
                m_pool.submit(std::move(m_folders.back()));
                m_folders.pop_back();
            }
            if (!drain(false))
                return false;
        }
        if (stopRequested())
            return false;
        return dropVanishedFolders(m_passedOver);
    }

    bool finish()
    {
        const bool drained = drain(true);
        const bool committed = m_writer.commit();
        if (!committed && m_summary.error.isEmpty())
            m_summary.error = m_writer.error();
        // The folders this walk (or another program) changed are packed
        // anew for the next walk; a copy that cannot be stored only costs
        // time.
        if (committed)
            refreshPlacesCopy(m_db, m_unreadablePlaces);
        return drained && committed;
    }

private:
    static int threadCount(int wanted)
    {
        if (wanted >= 0)
            return wanted;
        return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    }

    bool stopRequested()
    {
        if (m_progress.cancelled())
            m_summary.cancelled = true;
        return m_summary.cancelled || !m_summary.error.isEmpty();
    }

    // Takes what the readers have finished: entries are written, listed
    // folders go to scanned(). With `all` waits for every job in flight,
    // otherwise waits only when `wait` says so.
    bool drain(bool all, bool wait = true)
    {
        do {
            std::vector<PoolResult> done;
            m_pool.take(done, wait && m_pool.inFlight() > 0);
            for (PoolResult& result : done) {
                if (auto* scan = std::get_if<FolderScan>(&result)) {
                    if (!scanned(*scan))
                        return false;
                    continue;
                }
                const CatalogEntry& e = std::get<CatalogEntry>(result);
                if (e.vanished)
                    continue;   // gone since it was listed: the next walk drops any entry it had
                if (!m_writer.write(e))
                    return databaseFailed();
                ++(e.update ? m_summary.changed : m_summary.added);
                if (e.damaged)
                    ++m_summary.damaged;
            }
            if (!done.empty()) {
                m_progress.setValue(m_summary.added + m_summary.changed + m_summary.unchanged);
                m_progress.yield();
            }
        } while (all && m_pool.inFlight() > 0);
        return true;
    }

    // A folder has been listed: its sub-folders wait their turn, its new
    // and changed files are read (unless the walk is stopping), and the
    // catalogue's files it no longer holds are dropped. A folder passed over
    // keeps its entries and those below it.
    bool scanned(FolderScan& scan)
    {
        m_progress.setCaption(fsys::displayPath(scan.folder));
        if (scan.problem) {
            m_summary.unreadable << QStringLiteral("%1: %2").arg(QLatin1String(scan.problem),
                                                                  fsys::displayPath(scan.folder));
            m_passedOver.push_back(fsys::toNativePath(scan.folder));
            return true;
        }
        for (QString& sub : scan.subFolders) {
            KnownPlaces::Folder known = m_known.take(fsys::toNativePath(sub));
            m_folders.push_back(FolderJob{std::move(sub), scan.level + 1, scan.above, known});
        }
        m_summary.unchanged += scan.unchanged;
        const std::string folder = fsys::toNativePath(scan.folder);
        for (const int64_t id : scan.gone) {
            if (!m_writer.remove(id, folder))
                return databaseFailed();
            ++m_summary.removed;
        }
        if (stopRequested())
            return true;
        // Submitted without waiting for room: drain() is what makes room.
        for (const QString& path : scan.added)
            m_pool.submit(ParseJob{path, false});
        for (const QString& path : scan.changed)
            m_pool.submit(ParseJob{path, true});
        return true;
    }

    bool databaseFailed()
    {
        if (m_summary.error.isEmpty())
            m_summary.error = QStringLiteral("The catalogue could not be written: %1").arg(m_writer.error());
        return false;
    }

    // Folders below the root that the catalogue knows and the walk did not
    // meet are gone, unless they lie in a folder that could not be listed.
    bool dropVanishedFolders(const std::vector<std::string>& passedOver)
    {
        bool written = true;
        m_known.forEachLeft([&](std::string_view folder, const KnownFile& gone) {
            const bool keep = std::any_of(passedOver.begin(), passedOver.end(),
                                          [&](const std::string& p) { return isBelow(folder, p); });
            if (!keep && written && (written = m_writer.remove(gone.id, std::string(folder))))
                ++m_summary.removed;
        });
        m_known.clear();
        return written || databaseFailed();
    }

    sqlite3* m_db;
    Progress& m_progress;
    UpdateSummary& m_summary;
    Writer m_writer;
    ParsePool m_pool;
    KnownPlaces m_known;   // of the root being walked
    std::vector<std::string> m_unreadablePlaces;   // folders whose packed places must be packed again
    std::vector<FolderJob> m_folders;          // listed by their parents, not yet handed out
    std::vector<std::string> m_passedOver;     // folders that could not be listed: their entries stay
};

// The reader threads allocate and free a file's bytes and its parsed events
// for every file. With glibc's defaults, blocks above its mmap threshold are
// mapped and unmapped each time, and the threads' heaps are trimmed back to
// the system after each burst, so every file paid for its memory again in
// page faults: half the walk's CPU was system time. Larger thresholds keep
// that memory in the heaps; files above 4 MB are still mapped on their own,
// and heaps still give back memory above 64 MB, so the peak stays small.
void keepHeapMemory()
{
#ifdef __GLIBC__
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)once;
#endif
}

} // namespace

UpdateSummary updateCatalog(CatalogDb& db, const QStringList& roots, const UpdateOptions& options,
                            Progress& progress)
{
    UpdateSummary summary;
    if (!db.isOpen()) {
        summary.error = QStringLiteral("The catalogue is not open.");
        return summary;
    }
    keepHeapMemory();
    Walker walker(db, options, progress, summary);
    for (const QString& root : roots) {
        if (!walker.walk(absoluteRoot(root)))
            break;
    }
    walker.finish();
    return summary;
}

QString summaryText(const UpdateSummary& s)
{
    return QStringLiteral("%1 added, %2 changed, %3 removed, %4 damaged")
        .arg(s.added)
        .arg(s.changed)
        .arg(s.removed)
        .arg(s.damaged);
}

} // namespace catalog
