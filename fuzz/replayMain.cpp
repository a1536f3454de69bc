// Replays inputs through a fuzz target without libFuzzer: every file named
// on the command line, and every file of every folder named (in name
// order). ctest runs this over each target's committed corpus, so every
// input that once found a fault is tried again by every test run.
#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

bool replay(const QString& path)
{
    const fsys::ReadResult r = fsys::readFile(path);
    if (!r.ok()) {
        std::fprintf(stderr, "%s: %s\n", fsys::toNativePath(path).c_str(), r.message.toLocal8Bit().constData());
        return false;
    }
    // A copy of exactly the file's size, so that a read past the end is
    // caught by the address sanitizer.
    std::vector<uint8_t> bytes(r.bytes.begin(), r.bytes.end());
    LLVMFuzzerTestOneInput(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    int files = 0;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const QString arg = fsys::fromNativePath(argv[i]);
        const fsys::FileInfo info = fsys::fileInfo(arg);
        if (!info.isDir) {
            ok = replay(arg) && ok;
            ++files;
            continue;
        }
        std::vector<fsys::DirEntry> entries;
        QString why;
        if (!fsys::listDirectory(arg, entries, &why)) {
            std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
            return 1;
        }
        std::sort(entries.begin(), entries.end(),
                  [](const fsys::DirEntry& a, const fsys::DirEntry& b) { return a.name < b.name; });
        for (const fsys::DirEntry& e : entries)
            if (e.isFile) {
                ok = replay(fsys::joinPath(arg, e.name)) && ok;
                ++files;
            }
    }
    std::printf("%d inputs replayed\n", files);
    if (files == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    return ok ? 0 : 1;
}
