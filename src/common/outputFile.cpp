#include "common/outputFile.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace fsys {

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

} // namespace

OutputFile::~OutputFile()
{
    close();
}

bool OutputFile::fail(const QString& what, int err)
{
    if (m_message.isEmpty())
        m_message = what + QStringLiteral(" %1: %2").arg(displayPath(m_path), errnoText(err));
    return false;
}

bool OutputFile::open(const QString& path, Mode mode)
{
    close();
    m_path = path;
    m_message.clear();
    m_buffer.clear();
    const int how = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    m_fd = ::open(toNativePath(path).c_str(), how, 0666);
    if (m_fd < 0)
        return fail(QStringLiteral("Cannot write"), errno);
    m_buffer.reserve(kBufferBytes);
    return true;
}

void OutputFile::write(std::string_view bytes)
{
    if (m_fd < 0 || !m_message.isEmpty())
        return;
    m_buffer.append(bytes);
    if (m_buffer.size() >= kBufferBytes)
        flush();
}

bool OutputFile::flush()
{
    if (m_fd < 0)
        return m_message.isEmpty();
    size_t done = 0;
    while (done < m_buffer.size() && m_message.isEmpty()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(QStringLiteral("Cannot write"), errno);
        else
            done += size_t(n);
    }
    m_buffer.clear();
    return m_message.isEmpty();
}

bool OutputFile::close()
{
    if (m_fd < 0)
        return m_message.isEmpty();
    flush();
    if (::close(m_fd) != 0)
        fail(QStringLiteral("Cannot write"), errno);
    m_fd = -1;
    return m_message.isEmpty();
}

} // namespace fsys
