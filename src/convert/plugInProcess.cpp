#include "convert/plugInProcess.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace convert {

namespace {

bool isExecutableFile(const QString& path)
{
    const std::string native = fsys::toNativePath(path);
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.c_str(), X_OK) == 0;
}

// The batch itself, in the forked child. The program may run other threads,
// so from the fork on only async-signal-safe calls are made: everything the
// child needs was prepared before the fork.
// Ends the calling process when its parent ends, however it ends (even
// killed outright): a conversion never outlives the program that started it.
void dieWithParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)   // the parent was already gone
        ::_exit(127);
}

[[noreturn]] void runBatch(pid_t program, int dirFd, int nullFd, const char* toolPath, char* const* argv)
{
    dieWithParent(program);
    ::setsid();   // own process group: stopping the batch reaches the tool too
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &standard, nullptr);
    ::sigaction(SIGPIPE, &standard, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // Line 1: the tool, its standard output to "output.tmp".
    const pid_t batch = ::getpid();
    const pid_t tool = ::fork();
    if (tool == 0) {
        dieWithParent(batch);
        const int out = ::openat(dirFd, "output.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (out < 0 || ::fchdir(dirFd) != 0)
            ::_exit(127);
        ::dup2(nullFd, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(nullFd, STDERR_FILENO);
        ::execv(toolPath, argv);
        ::_exit(127);
    }
    if (tool > 0) {
        int status = 0;
        while (::waitpid(tool, &status, 0) < 0 && errno == EINTR) {
        }
    }

    // Line 2: copy 1.tmp 0.tmp.
    const int in = ::openat(dirFd, "1.tmp", O_RDONLY);
    const int out = ::openat(dirFd, "0.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in >= 0 && out >= 0) {
        char buffer[256];
        ssize_t n;
        while ((n = ::read(in, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0 && ::write(out, buffer, size_t(n)) != n)
                break;
    }
    ::_exit(0);
}

} // namespace

QString findTool(const QString& name, const QStringList& folders, bool searchPath)
{
    for (const QString& folder : folders) {
        const QString candidate = fsys::joinPath(folder, name);
        if (!folder.isEmpty() && isExecutableFile(candidate))
            return candidate;
    }
    if (!searchPath)
        return {};
    const QString path = fsys::fromNativePath(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString candidate = fsys::joinPath(folder, name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

BatchProcess::~BatchProcess()
{
    stop();
}

QString BatchProcess::start(const QString& toolPath, const QString& folder)
{
    const std::string tool = fsys::toNativePath(toolPath);
    std::string input = "temp1.mid";
    std::string output = "temp2.mid";
    std::string toolArg = tool;
    char* const argv[] = {toolArg.data(), input.data(), output.data(), nullptr};

    const int dirFd = ::open(fsys::toNativePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return QStringLiteral("Cannot open the working folder %1: %2")
            .arg(fsys::displayPath(folder), fsys::errnoText(errno));
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t program = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        runBatch(program, dirFd, nullFd, tool.c_str(), argv);
    const int err = errno;
    ::close(dirFd);
    if (nullFd >= 0)
        ::close(nullFd);
    if (pid < 0)
        return QStringLiteral("Cannot start %1: %2").arg(fsys::displayPath(toolPath), fsys::errnoText(err));
    m_pid = pid;
    return {};
}

bool BatchProcess::running()
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == 0)
        return true;
    if (r < 0 && errno == EINTR)
        return true;
    m_pid = -1;
    return false;
}

void BatchProcess::finish()
{
    if (m_pid <= 0)
        return;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

void BatchProcess::stop()
{
    if (m_pid <= 0)
        return;
    // The batch leads its own process group (the tool is in it too); until
    // it is collected its id cannot be taken by another process. The second
    // kill covers a batch stopped before it made its group.
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    finish();
}

} // namespace convert
