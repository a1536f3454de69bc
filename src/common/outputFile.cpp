/*
 * OutputFile collects writes in a 64 KiB buffer and sends them to a descriptor. In Append mode the
 * descriptor is the target itself. Otherwise it is a hidden temporary beside the target, which
 * close() flushes to disk and renames over it. Failures are sticky: the first message is kept and
 * later writes are dropped. A caller must call close() to publish a replacement, because
 * destroying the object while a temporary is pending discards it.
 */
#include "common/outputFile.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fsys {

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

} // namespace

// Destruction without close() leaves the target untouched in replace mode.
OutputFile::~OutputFile()
{
    if (m_tempPath.empty())
        close();
    else
        discard();
}

// Only the first failure is recorded. Returning false lets callers write "return fail(...)".
bool OutputFile::fail(const QString& what, int err)
{
    if (m_message.isEmpty())
        m_message = what + QStringLiteral(" %1: %2").arg(displayPath(m_path), errnoText(err));
    return false;
}

bool OutputFile::open(const QString& path, Mode mode)
{
    // Closing first commits any file still open.
    close();
    m_path = path;
    m_message.clear();
    m_buffer.clear();
    const std::string target = toNativePath(path);
    if (mode == Mode::Append) {
        m_fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_APPEND, 0666);
    } else {
        // A short hidden name beside the file, so the rename stays on one
        // file system and a long file name cannot make it too long.
        const size_t slash = target.rfind('/');
        m_tempPath = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".corvatune-XXXXXX";
        // mkostemp fills in the XXXXXX in place, which is why a writable buffer is passed.
        m_fd = ::mkostemp(m_tempPath.data(), O_CLOEXEC);
        if (m_fd < 0) {
            m_tempPath.clear();
        } else {
            // The file keeps its permissions; a new one gets the usual ones
            // (mkstemp makes it 0600).
            struct stat st {};
            // The umask can only be read by setting it, so it is set and restored at once. For
            // example, a mask of 022 makes a new file 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::fchmod(m_fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
        }
    }
    if (m_fd < 0)
        return fail(QStringLiteral("Cannot write"), errno);
    m_buffer.reserve(kBufferBytes);
    return true;
}

void OutputFile::write(std::string_view bytes)
{
    // Writes before open or after a failure are dropped.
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
    // Loops over partial writes and retries when interrupted. The buffer is cleared even after a
    // failure.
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
    // The data must be on disk before the rename, or a crash could leave a renamed but empty
    // target.
    if (!m_tempPath.empty() && m_message.isEmpty() && ::fsync(m_fd) != 0)
        fail(QStringLiteral("Cannot write"), errno);
    if (::close(m_fd) != 0)
        fail(QStringLiteral("Cannot write"), errno);
    m_fd = -1;
    if (!m_tempPath.empty()) {
        // The rename happens only when nothing failed. On any failure the temporary is unlinked
        // instead.
        if (m_message.isEmpty() && ::rename(m_tempPath.c_str(), toNativePath(m_path).c_str()) != 0)
            fail(QStringLiteral("Cannot write"), errno);
        if (!m_message.isEmpty())
            ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
    return m_message.isEmpty();
}

// Buffered bytes are not written. In Append mode, bytes already flushed stay in the target.
void OutputFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

} // namespace fsys
