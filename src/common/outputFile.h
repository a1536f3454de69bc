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
        Replace,   // create, or empty an existing file
        Append,    // create, or add at the end of an existing file
    };

    OutputFile() = default;
    ~OutputFile();   // closes; a failure at that point is lost, so callers close()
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
    // Flushes and closes. False with message() when anything went wrong
    // since open(); a closed file closes again without error.
    bool close();

    // What went wrong, naming the file; empty while all is well.
    const QString& message() const { return m_message; }

private:
    bool fail(const QString& what, int err);

    int m_fd = -1;
    QString m_path;
    std::string m_buffer;
    QString m_message;
};

} // namespace fsys
