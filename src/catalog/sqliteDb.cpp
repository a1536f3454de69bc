/*
 * Wraps SQLite's C interface: a Statement prepares its SQL once, owns the handle and finalizes it
 * on destruction or move-assignment, and keeps the last result code so a caller can tell the end
 * of the rows from an error after step() returns false. Binds return the statement so they chain,
 * and run() steps to the end and resets, leaving the statement ready for its next binds.
 */
#include "catalog/sqliteDb.h"

#include <sqlite3.h>

#include <utility>

namespace catalog {

Statement::Statement(sqlite3* db, const char* sql)
{
    m_rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    // After a failed prepare the handle is finalized and cleared, so step() returns false and
    // run() reports the prepare error kept in m_rc.
    if (m_rc != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_rc(other.m_rc)
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_rc = other.m_rc;
    }
    return *this;
}

Statement& Statement::bind(int index, int64_t value)
{
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

Statement& Statement::bindText(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes)
{
    // A zero-length blob, not NULL, for an empty value.
    sqlite3_bind_blob(m_stmt, index, bytes.empty() ? "" : bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

bool Statement::step()
{
    if (!m_stmt)
        return false;
    m_rc = sqlite3_step(m_stmt);
    return m_rc == SQLITE_ROW;
}

int Statement::run()
{
    // A statement that never prepared returns its prepare error, or SQLITE_MISUSE when none was
    // recorded, as for a default-constructed Statement.
    if (!m_stmt)
        return m_rc != SQLITE_OK ? m_rc : SQLITE_MISUSE;
    while (step()) {
    }
    // SQLITE_DONE means every step succeeded; it is reported as SQLITE_OK, the code execute()
    // gives on success.
    const int rc = m_rc == SQLITE_DONE ? SQLITE_OK : m_rc;
    reset();
    return rc;
}

void Statement::reset()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    // Bindings are cleared too, so a parameter left unbound on the next use is NULL rather than
    // the previous value.
    sqlite3_clear_bindings(m_stmt);
}

int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

std::string Statement::blob(int column) const
{
    return std::string(blobView(column));
}

std::string_view Statement::blobView(int column) const
{
    const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    const int n = sqlite3_column_bytes(m_stmt, column);
    return p ? std::string_view(p, size_t(n)) : std::string_view();
}

int execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

QString lastError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace catalog
