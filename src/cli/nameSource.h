// The file names a batch command works through: its arguments, or with the
// single argument "-" standard input, read only as the names are needed so
// that memory stays flat however many names come (a whole collection piped
// in from `find`). On standard input the names are NUL-separated (`find
// -print0`) when the caller says so, or when a NUL byte is among the bytes
// read by the time the first separator shows (a first name may hold a line
// break, but no name holds a NUL); otherwise one name a line (a CR before
// the line break is part of no name). Names are the file
// system's bytes; empty names are skipped.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class NameSource {
public:
    explicit NameSource(const QStringList& arguments, bool nulSeparated = false);

    enum class Next { Name, NotYet, End };
    // The next name. With `mayWait` false, NotYet when standard input has
    // no complete name ready, so the caller can get on with other work.
    Next next(QString& name, bool mayWait);

private:
    bool takeName(QString& name);   // a complete name from m_pending
    bool readMore(bool mayWait);    // false: nothing read now (or at the end)

    QStringList m_arguments;
    qsizetype m_nextArgument = 0;
    bool m_fromStdin = false;
    std::string m_pending;          // bytes read but not yet taken
    size_t m_start = 0;             // where the untaken bytes begin
    char m_separator = 0;           // '\0' or '\n' once the first one was seen
    bool m_separatorKnown = false;
    bool m_endOfInput = false;
};
