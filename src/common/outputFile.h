// A text file written piece by piece: the index files and the error log,
// which grow line by line over a long run and must not be held whole in
// memory. Paths are carried as common/fsPath.h describes, so folders whose
// names are not UTF-8 work like any other.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace fsys {

class OutputFile {
public:
    enum class Mode {
        // Written into a temporary file beside it, which takes the file's
        // place only when close() finds everything written: a full disk, a
        // crash or a kill leaves the file as it was.
        Replace,
        Append,    // create, or add at the end of an existing file
    };

    OutputFile() = default;
    // Closes. A Replace file not closed by close() is dropped (the old
    // file stays); an Append file keeps what was written, and a failure at
    // that point is lost, so callers close().
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with message() when the file cannot be opened. A file that is
    // open already is closed first.
    bool open(const QString& path, Mode mode);
    bool isOpen() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    // Buffered; the first failure is kept and reported by flush() and close().
    void write(std::string_view bytes);
    // Hands everything written so far to the system.
    bool flush();
    // Flushes and closes; a Replace file then takes the place of the old
    // one. False with message() when anything went wrong since open() (the
    // old file then stays); a closed file closes again without error.
    bool close();
    // Closes without putting a Replace file in place.
    void discard();

    // What went wrong, naming the file; empty while all is well.
    const QString& message() const { return m_message; }

private:
    bool fail(const QString& what, int err);

    int m_fd = -1;
    QString m_path;
    std::string m_tempPath;   // Replace: the file being written; empty for Append
    std::string m_buffer;
    QString m_message;
};

} // namespace fsys
