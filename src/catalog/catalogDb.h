// "CVT Catalogue.db" in the program folder: the SQLite database that holds
// one row per catalogued file and a full-text index (FTS5) of their texts.
//
// Several processes may use it at once (the window and the batch tool): it
// runs in WAL mode, so readers never wait for a writer, and writers wait
// for each other through a busy timeout instead of failing.
//
// A database that is damaged, not ours, or written by a newer version of
// the program is never emptied: it is renamed beside itself and a new one
// is built, and the caller gets a message saying so.
#pragma once

#include "catalog/sqliteDb.h"

#include <QString>

struct sqlite3;

namespace catalog {

inline constexpr const char* kCatalogFileName = "CVT Catalogue.db";
// The layout this program writes; a file with a higher number comes from
// a newer program.
inline constexpr int kSchemaVersion = 4;

class CatalogDb {
public:
    CatalogDb() = default;
    ~CatalogDb();
    CatalogDb(const CatalogDb&) = delete;
    CatalogDb& operator=(const CatalogDb&) = delete;

    // programFile("CVT Catalogue.db").
    static QString defaultPath();

    // Opens (creating when needed) the database at `path`. False with a
    // message when it cannot be used at all (a read-only program folder).
    // On success `notice` may still hold a message for the user: that a
    // damaged or newer database was set aside.
    bool open(const QString& path, QString* message, QString* notice = nullptr);
    bool isOpen() const { return m_db != nullptr; }
    void close();
    QString path() const { return m_path; }

    sqlite3* handle() const { return m_db; }
    QString error() const;

    // Number of files catalogued.
    int64_t fileCount();

private:
    enum class Health { Sound, Damaged, Foreign, Newer };
    Health check(QString* reason);
    bool createSchema(QString* message);
    bool setAside(const char* why, QString* message, QString* notice);

    sqlite3* m_db = nullptr;
    QString m_path;
};

} // namespace catalog
