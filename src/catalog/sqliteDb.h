// A thin owner of an SQLite connection and its prepared statements, so
// the catalogue code reads as SQL plus a few binds and never leaks a handle.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace catalog {

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return m_stmt != nullptr; }
    // Binds by position, from 1.
    Statement& bind(int index, int64_t value);
    Statement& bindNull(int index);
    Statement& bindText(int index, const QString& text);   // as UTF-8
    Statement& bindBlob(int index, std::string_view bytes);
    // The next row: true while there is one. False at the end or on an
    // error (see rc()).
    bool step();
    // Step to the end, for statements without rows; the SQLite result code.
    int run();
    int rc() const { return m_rc; }
    void reset();

    int64_t integer(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    std::string blob(int column) const;
    // The same without a copy, valid until the next step or reset.
    std::string_view blobView(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = 0;
};

// Executes statements without results; the SQLite result code.
int execute(sqlite3* db, const char* sql);
// The connection's last error, for messages.
QString lastError(sqlite3* db);

} // namespace catalog
