/*
 * Provides the shared test helpers: scoped changes to environment variables, plain file reads and
 * writes, a file-size limit, forked mount namespaces, byte builders for Standard MIDI Files, and
 * launchers for the batch tool and the locale tools. ScopedEnv and TempHome record a variable's
 * previous state in their constructors and restore it in their destructors, so they nest when
 * destroyed in reverse order. The MIDI builders compose bottom-up: vlq and the big-endian helpers
 * feed meta, meta feeds smfTrack, and those feed songLayouts. inPrivateMounts forks, and the child
 * sends its whole result through a pipe that the parent reads to end of file.
 */
#include "support/testSupport.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Records whether the variable was set as well as its value, because qgetenv gives an empty array
// for both an unset and an empty variable, and the destructor must tell the two apart.
ScopedEnv::ScopedEnv(const char* name)
    : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : ScopedEnv(name)
{
    // The delegated constructor has already saved the previous state, so overwriting it here loses
    // nothing.
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    // Restores the exact earlier state: a variable that was absent is removed again rather than
    // left set to empty.
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

QByteArray smallSoundFont()
{
    const QString tim = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    // Encoded in local 8-bit form, ready to be put into an environment variable.
    return QFileInfo::exists(tim) ? tim.toLocal8Bit() : QByteArray();
}

QString putFile(const QString& dir, const QString& name, std::string_view bytes)
{
    // The folder is created only when missing; a failed mkpath is recorded, but the write below is
    // still attempted.
    if (!fsys::fileInfo(dir).exists) {
        EXPECT_TRUE(QDir().mkpath(dir));
    }
    const QString path = fsys::joinPath(dir, name);
    // Only an empty text from writeFileAtomic passes this check, so any other text it returns
    // appears in the failure message.
    EXPECT_EQ(fsys::writeFileAtomic(path, bytes), QString());
    return path;
}

QStringList folderNames(const QString& dir)
{
    std::vector<fsys::DirEntry> entries;
    fsys::listDirectory(dir, entries);
    QStringList out;
    for (const auto& e : entries)
        out << e.name;
    // Sorting makes the comparison against a fixed expected list independent of the order in which
    // the directory is listed.
    out.sort();
    return out;
}

TempHome::TempHome()
{
    m_hadOld = qEnvironmentVariableIsSet("CORVATUNE_HOME");
    m_old = qgetenv("CORVATUNE_HOME");
    // m_dir is a member, so it is constructed before this body runs and its folder already exists
    // when its path is exported.
    qputenv("CORVATUNE_HOME", m_dir.path().toLocal8Bit());
}

TempHome::~TempHome()
{
    if (m_hadOld)
        qputenv("CORVATUNE_HOME", m_old);
    else
        qunsetenv("CORVATUNE_HOME");
}

QString TempHome::file(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

bool writeFile(const QString& path, std::string_view bytes)
{
    QFile f(path);
    // Truncate ensures that a shorter write leaves no tail of an earlier, longer file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as failure, for instance when a FileSizeLimit cuts the write off.
    return f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

std::string readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened and an empty file both give "".
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return std::string(all.constData(), size_t(all.size()));
}

FileSizeLimit::FileSizeLimit(uint64_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // Only the soft limit is lowered and the hard limit stays as it was, so the destructor can
    // raise the soft limit back.
    struct rlimit low = m_old;
    low.rlim_cur = bytes;
    // SIGXFSZ is ignored before the limit takes effect, so a write past the limit fails with an
    // error instead of ending the test process.
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &low);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_old);
}

std::unique_ptr<QTemporaryDir> folderOnOtherFileSystem(const QString& near)
{
    struct stat here {};
    if (::stat(near.toLocal8Bit().constData(), &here) != 0)
        return nullptr;
    // Candidates are tried in order and the first usable one wins; the home folder comes last.
    const QString candidates[] = {QStringLiteral("/dev/shm"), QStringLiteral("/run/shm"), QStringLiteral("/run/user/%1").arg(::getuid()),
                                  QStringLiteral("/var/tmp"), QStringLiteral("/tmp"), QDir::homePath()};
    for (const QString& c : candidates) {
        struct stat st {};
        // A different st_dev is what marks a different file system; missing candidates are
        // skipped.
        if (::stat(c.toLocal8Bit().constData(), &st) != 0 || st.st_dev == here.st_dev)
            continue;
        // QTemporaryDir replaces XXXXXX with a unique name, and the returned pointer owns the
        // folder for the caller.
        auto dir = std::make_unique<QTemporaryDir>(c + QStringLiteral("/corvatune-test-XXXXXX"));
        if (dir->isValid())
            return dir;
    }
    return nullptr;
}

std::string inPrivateMounts(const std::function<std::string()>& body)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "skip: no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "skip: cannot fork";
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string out;
        // Mounts made here must not reach the rest of the machine.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            out = std::string("skip: no private mount namespace here (") + std::strerror(errno) + ")";
        else
            out = body();
        // write may accept fewer bytes than asked, so the loop continues until all are sent; on an
        // error it stops, and the parent gets shortened text.
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(pipeFds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                break;
            done += size_t(n);
        }
        ::_exit(0);   // no exit handlers: they belong to the parent
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    for (;;) {
        // Reading retries on EINTR. Zero means end of file, which arrives only after the child's
        // write end closes at exit, because the parent closed its own copy first.
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        out.append(buffer, size_t(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child otherwise exits with 0, so this catches an end by a signal, such as a crash inside
    // body.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process failed; it said: " + out;
    return out;
}

namespace {

std::string mountResult(int rc, const char* what)
{
    // errno is read right after the failed mount, with no call in between that could reset it.
    return rc == 0 ? std::string() : std::string("skip: cannot ") + what + " (" + std::strerror(errno) + ")";
}

} // namespace

std::string mountTmpfs(const QString& dir)
{
    // The tmpfs is capped at 16 MiB.
    return mountResult(::mount("tmpfs", dir.toLocal8Bit().constData(), "tmpfs", 0, "size=16m"), "mount a tmpfs");
}

std::string remountReadOnly(const QString& dir)
{
    // A remount changes an existing mount at `dir`, so `dir` must already be a mount point, for
    // example one made by mountTmpfs.
    return mountResult(::mount(nullptr, dir.toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
                       "remount read-only");
}

std::string bindMount(const QString& from, const QString& to)
{
    // After the bind, files written under `to` land in `from`.
    return mountResult(::mount(from.toLocal8Bit().constData(), to.toLocal8Bit().constData(), nullptr, MS_BIND, nullptr),
                       "bind-mount");
}

std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    // Only the low byte of each int is kept: 0x190 gives 0x90.
    for (int v : values)
        out += char(v);
    return out;
}

std::string be32(uint32_t v)
{
    // Most significant byte first: be32(6) gives 00 00 00 06.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string be16(uint16_t v)
{
    return {char(v >> 8), char(v)};
}

std::string vlq(uint64_t v)
{
    // The last byte holds the lowest 7 bits with the top bit clear, and each higher group is put
    // in front with 0x80 set. vlq(200): 0x48, then v becomes 1, giving 81 48; vlq(0) gives the
    // single byte 00.
    std::string out(1, char(v & 0x7F));
    while (v >>= 7)
        out.insert(out.begin(), char(0x80 | (v & 0x7F)));
    return out;
}

std::string smfHeader(uint16_t format, uint16_t tracks, uint8_t divHigh, uint8_t divLow)
{
    return "MThd" + be32(6) + be16(format) + be16(tracks) + std::string{char(divHigh), char(divLow)};
}

std::string smfTrack(std::string_view events)
{
    // The length covers exactly `events`, so callers must include endOfTrack themselves.
    return "MTrk" + be32(uint32_t(events.size())) + std::string(events);
}

std::string meta(uint64_t delta, uint8_t type, std::string_view data)
{
    // The data length is itself encoded as a vlq.
    return vlq(delta) + std::string{char(0xFF), char(type)} + vlq(data.size()) + std::string(data);
}

std::string endOfTrack(uint64_t delta)
{
    return meta(delta, 0x2F, {});
}

CliRun cli(const QStringList& args)
{
    return cli(args, {});
}

CliRun cli(const QStringList& args, const QStringList& environment)
{
    QProcess p;
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        p.setProcessEnvironment(env);
    }
    p.start(QDir(binDir()).filePath(QStringLiteral("corvatune-cli")), args);
    CliRun r;
    // When the tool fails to start or runs past 60 s, exitCode stays -1 and out and err stay
    // empty.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    const QByteArray o = p.readAllStandardOutput(), e = p.readAllStandardError();
    r.out.assign(o.constData(), size_t(o.size()));
    r.err.assign(e.constData(), size_t(e.size()));
    return r;
}

QString dataDir()
{
    return QStringLiteral(CORVATUNE_TEST_DATA);
}

QString binDir()
{
    return QStringLiteral(CORVATUNE_BIN_DIR);
}

std::optional<QString> commaLocalePath()
{
    // The static is computed once per process; later calls return the cached answer, including
    // nullopt.
    static const std::optional<QString> path = []() -> std::optional<QString> {
        // Already installed?
        QProcess probe;
        probe.start(QStringLiteral("locale"), {QStringLiteral("-a")});
        if (probe.waitForFinished(10000)) {
            const QString all = QString::fromLocal8Bit(probe.readAllStandardOutput()).toLower();
            // The output is lowercased so that the listing's "de_DE.utf8" spelling matches; an
            // empty path means no LOCPATH is needed.
            if (all.contains(QStringLiteral("de_de.utf8")))
                return QString();
        }
        // Made from the system's locale sources into a folder of our own.
        static QTemporaryDir dir;
        if (!dir.isValid())
            return std::nullopt;
        QProcess make;
        make.start(QStringLiteral("localedef"),
                   {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                    dir.filePath(QString::fromLatin1(kCommaLocale))});
        // Exit codes 0 and 1 are accepted; a crash or a higher code means no locale is available.
        if (!make.waitForFinished(60000) || make.exitStatus() != QProcess::NormalExit || make.exitCode() > 1)
            return std::nullopt;
        // The exit code alone is not trusted, so the locale folder must actually exist.
        if (!QFileInfo(dir.filePath(QString::fromLatin1(kCommaLocale))).isDir())
            return std::nullopt;
        return dir.path();
    }();
    return path;
}

namespace {

std::string layoutTrack0()
{
    return smfTrack(meta(0, 0x03, "Layout") + meta(0, 0x51, bytes({0x07, 0xA1, 0x20})) + endOfTrack());
}

std::string layoutTrack1()
{
    // The note starts at delta 0 and ends 192 ticks later, which is two quarter notes at 96 ticks
    // each, the 1 s the header comment gives at 120 beats per minute.
    return smfTrack(meta(0, 0x03, "Voice") + meta(0, 0x05, "Hello") + vlq(0) + bytes({0x90, 0x3C, 0x64}) + vlq(192)
                    + bytes({0x80, 0x3C, 0x40}) + endOfTrack());
}

std::string layoutFields()
{
    // Format 1, two tracks, and division bytes 0 and 96, which means 96 ticks per quarter note.
    return be16(1) + be16(2) + bytes({0, 96});
}

} // namespace

std::vector<SongLayout> songLayouts()
{
    // The header is built by hand rather than with smfHeader because one case declares a different
    // length.
    const std::string header = "MThd" + be32(6) + layoutFields();
    // A chunk of unknown type whose declared length of 5 matches the 5 bytes that follow.
    const std::string junk = "Junk" + be32(5) + "12345";
    // The length-10 case pads the header with four zero bytes to match its declared length; the
    // last case declares 100 bytes but supplies only 2.
    return {
        {"header length 6", header + layoutTrack0() + layoutTrack1()},
        {"header length 10", "MThd" + be32(10) + layoutFields() + bytes({0, 0, 0, 0}) + layoutTrack0() + layoutTrack1()},
        {"Junk chunk before the first track", header + junk + layoutTrack0() + layoutTrack1()},
        {"Junk chunks between the tracks", header + layoutTrack0() + junk + junk + layoutTrack1()},
        {"cut-off unknown chunk after the tracks", header + layoutTrack0() + layoutTrack1() + "Junk" + be32(100) + "12"},
    };
}

std::string cutUnknownChunkBeforeTheTracks()
{
    const std::string tracks = layoutTrack0() + layoutTrack1();
    // The declared length is one more than both tracks together, so skipping the chunk swallows
    // every track chunk and runs one byte past the end of the file.
    return "MThd" + be32(6) + layoutFields() + "Junk" + be32(uint32_t(tracks.size() + 1)) + tracks;
}

} // namespace testsupport
