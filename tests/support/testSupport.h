// Helpers shared by the tests: a private program folder per test, byte
// builders for crafted MIDI files, and file helpers.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A fresh, empty program folder that CORVATUNE_HOME points at while the
// object lives; the previous value comes back afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    // Full path of a file inside the folder.
    QString file(const QString& name) const;
private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld = false;
};

// While it lives, an environment variable holds `value` (or keeps what it
// has, with the name alone); the previous value or absence comes back
// afterwards.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name);
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// The small General MIDI SoundFont (TimGM6mb), which loads in a fraction
// of the default one's time; empty when it is not installed.
QByteArray smallSoundFont();

// Writes `bytes` as the file `name` of `dir` (made when missing) through
// the program's atomic writer, and returns its path; a failure fails the test.
QString putFile(const QString& dir, const QString& name, std::string_view bytes);
// The names in a folder, sorted: shows any temporary file left behind.
QStringList folderNames(const QString& dir);

// Writes bytes to a file, replacing it. Returns false on failure.
bool writeFile(const QString& path, std::string_view bytes);
// Reads a whole file as bytes; empty when it cannot be read.
std::string readFile(const QString& path);

// While it lives, the process may not write files above `bytes`, as if
// the disk were full: writes beyond it fail (SIGXFSZ is ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
private:
    struct rlimit m_old {};
};

// A fresh folder on another file system than `near` (a tmpfs such as
// /dev/shm), or nullptr when no such folder can be made here.
std::unique_ptr<QTemporaryDir> folderOnOtherFileSystem(const QString& near);

// Runs `body` in a child process with a mount namespace of its own, where
// it may mount file systems (a read-only tmpfs, a bind mount) that no other
// process sees; the files it writes through a bind mount are real. Returns
// the body's text (empty: all well), or a text starting with "skip: " when
// the system does not let the test mount (no privileges).
std::string inPrivateMounts(const std::function<std::string()>& body);
// Mount steps for such a body; an empty text on success, otherwise one
// starting with "skip: ".
std::string mountTmpfs(const QString& dir);
std::string remountReadOnly(const QString& dir);
std::string bindMount(const QString& from, const QString& to);

// Byte builders for crafted Standard MIDI Files.
std::string bytes(std::initializer_list<int> values);   // each value one byte
std::string be32(uint32_t v);
std::string be16(uint16_t v);
std::string vlq(uint64_t v);
// "MThd", length 6, format, track count, division (two bytes).
std::string smfHeader(uint16_t format, uint16_t tracks, uint8_t divHigh, uint8_t divLow);
// "MTrk", length, events (the events are taken as they are).
std::string smfTrack(std::string_view events);
// A meta event with delta time: delta, FF, type, length, data.
std::string meta(uint64_t delta, uint8_t type, std::string_view data);
// End of track with delta time.
std::string endOfTrack(uint64_t delta = 0);

// One song laid out in the ways a Standard MIDI File may hold it: a header
// declared longer than 6 bytes, chunks of unknown types before, between
// and after the tracks. Every reader must read each alike. The song is
// 1 s long (format 1, 96 ticks per quarter note, 120 beats per minute):
// track 0 names the arrangement "Layout"; track 1, named "Voice", holds
// the lyric "Hello" and a note.
struct SongLayout {
    const char* name;
    std::string bytes;
};
std::vector<SongLayout> songLayouts();
// A file that only a damaged layout gives: an unknown chunk before the
// first track declares more bytes than the file holds, so no track chunk
// can be found.
std::string cutUnknownChunkBeforeTheTracks();

// Runs the batch tool of the build with `args` and collects what it printed.
struct CliRun {
    int exitCode = -1;   // -1 when it did not finish
    std::string out, err;
};
CliRun cli(const QStringList& args);
// The same with extra environment entries ("NAME=value").
CliRun cli(const QStringList& args, const QStringList& environment);

// Folder with the real sample MIDI files of the repository (tests/data),
// and the program folder of the build.
QString dataDir();
QString binDir();

// A locale whose decimal point is a comma (de_DE.UTF-8), made with
// localedef into a private folder when the system has none. Returns the
// value for LOCPATH (empty: the system has it), or nothing when no such
// locale can be made here (the caller skips with a message).
std::optional<QString> commaLocalePath();
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

} // namespace testsupport
