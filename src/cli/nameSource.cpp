#include "cli/nameSource.h"

#include "common/fsPath.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

NameSource::NameSource(const QStringList& arguments, bool nulSeparated)
    : m_arguments(arguments)
    , m_fromStdin(arguments == QStringList{QStringLiteral("-")})
    , m_separatorKnown(nulSeparated)
{
}

NameSource::Next NameSource::next(QString& name, bool mayWait)
{
    if (!m_fromStdin) {
        if (m_nextArgument >= m_arguments.size())
            return Next::End;
        name = m_arguments[m_nextArgument++];
        return Next::Name;
    }
    for (;;) {
        if (takeName(name))
            return Next::Name;
        if (m_endOfInput) {
            // The last name needs no separator after it.
            std::string last = m_pending.substr(m_start);
            m_pending.clear();
            m_start = 0;
            if (m_separator == '\n' && !last.empty() && last.back() == '\r')
                last.pop_back();
            if (last.empty())
                return Next::End;
            name = fsys::fromNativePath(last);
            return Next::Name;
        }
        if (!readMore(mayWait) && !m_endOfInput)
            return Next::NotYet;
    }
}

bool NameSource::takeName(QString& name)
{
    for (;;) {
        if (!m_separatorKnown) {
            // Any NUL read so far decides, not only one before the first
            // line break: `find -print0` writes whole blocks of names, so
            // the first name's NUL comes in the same read as its line breaks.
            if (m_pending.find('\0', m_start) != std::string::npos)
                m_separator = '\0';
            else if (m_pending.find('\n', m_start) != std::string::npos)
                m_separator = '\n';
            else
                return false;
            m_separatorKnown = true;
        }
        const size_t stop = m_pending.find(m_separator, m_start);
        if (stop == std::string::npos)
            return false;
        std::string bytes = m_pending.substr(m_start, stop - m_start);
        m_start = stop + 1;
        if (m_separator == '\n' && !bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        if (!bytes.empty()) {
            name = fsys::fromNativePath(bytes);
            return true;
        }
    }
}

bool NameSource::readMore(bool mayWait)
{
    if (!mayWait) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 0) == 0)
            return false;   // nothing there yet
    }
    // What was taken goes: the buffer holds at most one partial name and
    // one read's worth of bytes.
    m_pending.erase(0, m_start);
    m_start = 0;
    char buf[65536];
    ssize_t n;
    do
        n = ::read(STDIN_FILENO, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        m_endOfInput = true;   // end of input, or input that cannot be read
        return false;
    }
    m_pending.append(buf, size_t(n));
    return true;
}
