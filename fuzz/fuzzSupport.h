// Shared by the fuzz targets. A target is one file defining
// LLVMFuzzerTestOneInput (and, when it needs set-up, LLVMFuzzerInitialize);
// it feeds the bytes to one reader and checks what must hold for any input
// with FUZZ_CHECK, so that a wrong result fails as loudly as a crash.
#pragma once

#include "common/progress.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

// Aborts with the condition's text and place when it does not hold.
#define FUZZ_CHECK(cond)                                                   \
    do {                                                                   \
        if (!(cond))                                                       \
            fuzzsupport::fail(#cond, __FILE__, __LINE__);                  \
    } while (0)

namespace fuzzsupport {

[[noreturn]] void fail(const char* what, const char* file, int line);

inline std::string_view bytesOf(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A private folder for targets that must go through files, on a memory
// file system when there is one (/dev/shm), so that the writers' flushes
// cost no disk. Made on first use, removed when the program ends.
QString scratchFolder();

// A Progress that checks its own use: values stay within the range last
// set and never go back.
class CheckedProgress : public Progress {
public:
    void setRange(int64_t maximum) override;
    void setValue(int64_t value) override;
    int64_t maximum() const { return m_max; }
    int64_t value() const { return m_value; }

private:
    int64_t m_max = -1;
    int64_t m_value = 0;
};

} // namespace fuzzsupport
