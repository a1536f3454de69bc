#include "catalog/catalogDb.h"

#include "catalog/placesCopy.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "common/programFolder.h"

#include <QDateTime>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace catalog {

namespace {

// True when files can be made in `folder` (a read-only mount, or a folder
// without write permission for us, says no).
bool folderWritable(const QString& folder)
{
    return ::access(fsys::toNativePath(folder).c_str(), W_OK) == 0;
}

// "CVTC": tells our database from another program's SQLite file.
constexpr int64_t kApplicationId = 0x43565443;
// How long a writer waits for another process's transaction to end.
constexpr int kBusyTimeoutMs = 60000;

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS files(
  id INTEGER PRIMARY KEY,
  folder BLOB NOT NULL,          -- the folder's path, the file system's bytes
  name BLOB NOT NULL,            -- the file's name, the file system's bytes
  size INTEGER NOT NULL,
  mtime INTEGER NOT NULL,        -- seconds since the epoch
  hash INTEGER,                  -- XXH3 of the bytes; NULL when unread
  damaged INTEGER NOT NULL DEFAULT 0,
  error TEXT,
  length_ms INTEGER,
  format INTEGER,
  tracks INTEGER,
  title TEXT,
  copyright TEXT,
  music INTEGER,                 -- musical fingerprint; NULL without notes
  keyfree INTEGER,               -- the same, key left out
  inode INTEGER,                 -- with size and mtime, tells an unchanged file
  UNIQUE(folder, name));
-- Duplicate groups are read from these alone: each holds the group key and
-- the column a group is told apart by, so grouping never visits the table.
DROP INDEX IF EXISTS files_hash;
DROP INDEX IF EXISTS files_music;
DROP INDEX IF EXISTS files_keyfree;
CREATE INDEX IF NOT EXISTS files_hash_size ON files(hash, size);
CREATE INDEX IF NOT EXISTS files_music_hash ON files(music, hash);
CREATE INDEX IF NOT EXISTS files_keyfree_music ON files(keyfree, music);
-- A walk compares each file's stat with these alone, read in the order of
-- the folders without visiting the table.
CREATE INDEX IF NOT EXISTS files_place ON files(folder, name, size, mtime, inode);
-- The same places, each folder's packed into one blob, which a walk loads
-- far faster (catalog/placesCopy.h); NULL while the folder's are stale.
CREATE TABLE IF NOT EXISTS places_copy(folder BLOB PRIMARY KEY, places BLOB);
CREATE INDEX IF NOT EXISTS places_stale ON places_copy(folder) WHERE places IS NULL;
CREATE VIRTUAL TABLE IF NOT EXISTS file_text USING fts5(
  title, name, copyright, lyrics, tracks,
  tokenize = 'unicode61 remove_diacritics 2');
)sql";

// From layout 3 the places copy (every folder stale, so the next walk packs
// them), and from layout 2 the walk's index of places (files_place), are
// added; nothing else changes.
// From layout 1: files gain their inode number, and the music prints are
// computed another way (prints of two ways never match). The inode column
// starts empty, and a file without a known inode counts as changed, so the
// next walk reads every file again. Everything the catalogue holds stays
// meanwhile: searching works, and finding duplicates uses the old prints
// until then.
const char* const kUpgradeFrom1 = "ALTER TABLE files ADD COLUMN inode INTEGER";

int64_t userVersion(sqlite3* db)
{
    Statement version(db, "PRAGMA user_version");
    return version.step() ? version.integer(0) : 0;
}

int64_t applicationId(sqlite3* db)
{
    Statement id(db, "PRAGMA application_id");
    return id.step() ? id.integer(0) : 0;
}

// Puts the database in write-ahead logging. The switch needs a moment when
// no other connection holds the file; when another process opens or
// creates the catalogue at the same moment, SQLite answers "busy" at once
// (the busy timeout does not cover this step), so the switch is tried
// again for as long as a writer would wait.
int useWriteAheadLog(sqlite3* db)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        const int rc = execute(db, "PRAGMA journal_mode=WAL");
        if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp)
            return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool isDamageCode(int rc)
{
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace

CatalogDb::~CatalogDb()
{
    close();
}

QString CatalogDb::defaultPath()
{
    return programFile(QString::fromLatin1(kCatalogFileName));
}

void CatalogDb::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

QString CatalogDb::error() const
{
    return m_db ? lastError(m_db) : QString();
}

CatalogDb::Health CatalogDb::check(QString* reason)
{
    Statement app(m_db, "PRAGMA application_id");
    if (!app.valid() || !app.step()) {
        *reason = lastError(m_db);
        return isDamageCode(sqlite3_errcode(m_db)) ? Health::Damaged : Health::Sound;
    }
    const int64_t appId = app.integer(0);
    Statement version(m_db, "PRAGMA user_version");
    version.step();
    const int64_t schema = version.integer(0);
    Statement tables(m_db, "SELECT count(*) FROM sqlite_master");
    if (!tables.step()) {
        *reason = lastError(m_db);
        return isDamageCode(sqlite3_errcode(m_db)) ? Health::Damaged : Health::Sound;
    }
    const bool empty = tables.integer(0) == 0;
    if (empty && appId == 0)
        return Health::Sound;   // a new file
    if (appId != kApplicationId) {
        *reason = QStringLiteral("it is not a catalogue of this program");
        return Health::Foreign;
    }
    if (schema > kSchemaVersion) {
        *reason = QStringLiteral("it was written by a newer version of the program");
        return Health::Newer;
    }
    return Health::Sound;
}

bool CatalogDb::createSchema(QString* message)
{
    int rc = useWriteAheadLog(m_db);
    if (rc != SQLITE_OK) {
        if (message)
            *message = QStringLiteral("The catalogue %1 cannot be written: %2.")
                           .arg(fsys::displayPath(m_path), lastError(m_db));
        return false;
    }
    execute(m_db, "PRAGMA synchronous=NORMAL");
    // The full-text index of a large collection is tens of megabytes; a
    // cache that holds the parts every search reads spares reading them
    // again for each word typed.
    execute(m_db, "PRAGMA cache_size=-32768");
    // A catalogue of this layout needs no write: opening it costs no sync
    // to the disk (a walk of an unchanged tree writes nothing at all).
    if (userVersion(m_db) == kSchemaVersion && applicationId(m_db) == kApplicationId)
        return true;
    rc = execute(m_db, "BEGIN IMMEDIATE");
    // Read inside the write transaction: two programs opening an old
    // catalogue at once upgrade it once.
    const int64_t from = rc == SQLITE_OK ? userVersion(m_db) : 0;
    if (rc == SQLITE_OK && from == 1)
        rc = execute(m_db, kUpgradeFrom1);
    if (rc == SQLITE_OK)
        rc = execute(m_db, kSchema);
    if (rc == SQLITE_OK && from < 4)
        rc = execute(m_db, kFillPlacesCopy);
    if (rc == SQLITE_OK) {
        const std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                    ";PRAGMA user_version=" + std::to_string(kSchemaVersion);
        rc = execute(m_db, pragmas.c_str());
    }
    if (rc == SQLITE_OK)
        rc = execute(m_db, "COMMIT");
    if (rc != SQLITE_OK) {
        const QString why = lastError(m_db);
        execute(m_db, "ROLLBACK");
        if (message)
            *message = QStringLiteral("The catalogue %1 cannot be written: %2.")
                           .arg(fsys::displayPath(m_path), why);
        return false;
    }
    return true;
}

bool CatalogDb::setAside(const char* why, QString* message, QString* notice)
{
    close();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString aside = m_path + QStringLiteral(".%1-%2").arg(QLatin1String(why), stamp);
    const QString failure = fsys::renameNoReplace(m_path, aside);
    if (!failure.isEmpty()) {
        if (message)
            *message = QStringLiteral("The catalogue %1 cannot be used and cannot be set aside: %2")
                           .arg(fsys::displayPath(m_path), failure);
        return false;
    }
    // The journal files belong to the old database; they go with it.
    for (const char* side : {"-wal", "-shm"}) {
        const QString from = m_path + QLatin1String(side);
        if (fsys::fileInfo(from).exists)
            fsys::renameNoReplace(from, aside + QLatin1String(side));
    }
    if (notice)
        *notice = QStringLiteral("The catalogue %1 could not be used, so it was renamed %2 and a new one is built.")
                      .arg(fsys::displayPath(m_path), fsys::displayPath(fsys::fileNameOf(aside)));
    return true;
}

bool CatalogDb::open(const QString& path, QString* message, QString* notice)
{
    close();
    m_path = path;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::string native = fsys::toNativePath(path);
        const int rc = sqlite3_open_v2(native.c_str(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString folder = fsys::folderOf(path);
            const QString why = fsys::fileInfo(folder).exists && !folderWritable(folder)
                                    ? QStringLiteral("the folder %1 is read-only").arg(fsys::displayPath(folder))
                                    : (m_db ? lastError(m_db) : QStringLiteral("out of memory"));
            if (message)
                *message = QStringLiteral("The catalogue %1 cannot be opened: %2. Searching and finding "
                                          "duplicates need it; the rest of the program works as before.")
                               .arg(fsys::displayPath(path), why);
            close();
            return false;
        }
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        QString reason;
        const Health health = check(&reason);
        if (health == Health::Sound) {
            if (createSchema(message))
                return true;
            // A file that looked sound at first and breaks on the first
            // write is damaged too; anything else (a read-only folder) is
            // reported as it is.
            if (!isDamageCode(sqlite3_errcode(m_db))) {
                if (message && !folderWritable(fsys::folderOf(path)))
                    *message = QStringLiteral("The catalogue cannot be kept in %1: the folder is read-only. "
                                              "Searching and finding duplicates need it; the rest of the "
                                              "program works as before.")
                                   .arg(fsys::displayPath(fsys::folderOf(path)));
                close();
                return false;
            }
        }
        if (attempt == 1)
            break;
        const char* why = health == Health::Newer ? "newer" : health == Health::Foreign ? "foreign" : "damaged";
        if (!setAside(why, message, notice))
            return false;
    }
    close();
    if (message && message->isEmpty())
        *message = QStringLiteral("The catalogue %1 cannot be created.").arg(fsys::displayPath(path));
    return false;
}

int64_t CatalogDb::fileCount()
{
    Statement count(m_db, "SELECT count(*) FROM files");
    return count.step() ? count.integer(0) : 0;
}

} // namespace catalog
