/*
 * Gives the fuzz targets a failure that prints and aborts, one scratch folder per process, and a
 * Progress that requires setRange before setValue and lets values only rise within the range.
 */
#include "fuzzSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

void fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    // Aborting makes a broken invariant end the run like a crash.
    std::abort();
}

QString scratchFolder()
{
    // Made once, on first call; /dev/shm is used only when it is a writable directory.
    static QTemporaryDir dir = [] {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return shm.isDir() && shm.isWritable() ? QTemporaryDir(QStringLiteral("/dev/shm/corvatune-fuzz-XXXXXX"))
                                               : QTemporaryDir();
    }();
    if (!dir.isValid())
        fail("a scratch folder can be made", __FILE__, __LINE__);
    return dir.path();
}

void CheckedProgress::setRange(int64_t maximum)
{
    FUZZ_CHECK(maximum >= 0);
    m_max = maximum;
    // Resetting to zero lets a new range start over, so a later setValue is checked only against
    // it.
    m_value = 0;
}

void CheckedProgress::setValue(int64_t value)
{
    // m_max starts at -1, so any setValue before setRange fails here.
    FUZZ_CHECK(m_max >= 0);              // a range comes first
    FUZZ_CHECK(value >= 0 && value <= m_max);
    FUZZ_CHECK(value >= m_value);        // progress never goes back
    m_value = value;
}

} // namespace fuzzsupport
