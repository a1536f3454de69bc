// corvatune-cli index DIR: the index of DIR (and, as set, its sub-directories)
// with the index options of Corvatune.ini in the program folder, written by
// the same builder as the window's command. Prints the main index's path.
// On a terminal a progress line on standard error shows the files done and
// the directory being indexed; Ctrl-C stops the run as the window's cancel
// button does.
#include "cli/commands.h"

#include "common/fsPath.h"
#include "common/programFolder.h"
#include "index/midiIndex.h"

#include <QDir>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void onInterrupt(int)
{
    g_interrupted = 1;
}

// Ctrl-C asks the run to stop while this object lives; a second Ctrl-C
// ends the program at once (the handler resets itself).
class InterruptCancels {
public:
    InterruptCancels()
    {
        g_interrupted = 0;
        struct sigaction sa {};
        sa.sa_handler = onInterrupt;
        sa.sa_flags = SA_RESTART | SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &m_old);
    }
    ~InterruptCancels() { sigaction(SIGINT, &m_old, nullptr); }
    InterruptCancels(const InterruptCancels&) = delete;
    InterruptCancels& operator=(const InterruptCancels&) = delete;

private:
    struct sigaction m_old {};
};

// The progress line on standard error: files done and the directory being
// indexed, redrawn at most ten times a second, cut to the terminal's width.
class TerminalProgress : public Progress, public midiindex::IndexObserver {
public:
    explicit TerminalProgress(bool terminal)
        : m_terminal(terminal)
    {
        winsize size {};
        if (terminal && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
            m_width = size.ws_col - 1;
    }
    bool cancelled() const override { return g_interrupted != 0; }
    void directoryEntered(const QString& path, int, int, int) override
    {
        m_directory = path;
        show();
    }
    void fileIndexed(int64_t filesDone) override
    {
        m_files = filesDone;
        show();
    }
    // Removes the line before anything else is printed.
    void erase()
    {
        if (m_shown)
            put("\r\x1b[K");
        m_shown = false;
    }

private:
    void show()
    {
        if (!m_terminal)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (m_shown && now - m_last < std::chrono::milliseconds(100))
            return;
        m_last = now;
        m_shown = true;
        const QString text = QStringLiteral("%1 files: %2").arg(m_files).arg(fsys::displayPath(m_directory));
        put("\r" + text.left(m_width).toLocal8Bit() + "\x1b[K");
    }
    static void put(const QByteArray& bytes)
    {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }

    bool m_terminal;
    int m_width = 79;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last;
    QString m_directory;
    int64_t m_files = 0;
};

// An absolute, clean form of `path` (taken against the working directory).
QString absoluteDirectory(const QString& path)
{
    QString full = path;
    if (!full.startsWith(QLatin1Char('/'))) {
        char* cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            full = fsys::fromNativePath(cwd) + QLatin1Char('/') + path;
            std::free(cwd);
        }
    }
    return QDir::cleanPath(full);   // text only; the folder is not touched here
}

} // namespace

int cmdIndex(const QStringList& arguments)
{
    QStringList options = arguments;
    QStringList args;
    if (!splitOperands(options, args) || args.size() != 1) {
        writeStderr(QStringLiteral("Usage: corvatune-cli index DIR"));
        return kExitUsage;
    }
    midiindex::IndexRequest request;
    request.directory = absoluteDirectory(args.first());
    request.settings = cliSettings().index;
    request.programFolder = programFolder();

    TerminalProgress progress(::isatty(STDERR_FILENO) == 1);
    midiindex::IndexResult result;
    {
        const InterruptCancels interrupt;
        result = midiindex::indexCreate(request, progress, &progress);
    }
    progress.erase();

    using Outcome = midiindex::IndexResult::Outcome;
    if (result.outcome == Outcome::Failed) {
        writeStderr(QStringLiteral("corvatune-cli: ") + result.message);
        return kExitFailed;
    }
    writeStdout(fsys::toNativePath(result.mainIndexPath) + '\n');
    if (result.errorLogLines > 0)
        writeStderr(QStringLiteral("%1 problem(s) noted in %2")
                        .arg(result.errorLogLines)
                        .arg(fsys::displayPath(result.errorLogPath)));
    if (result.outcome == Outcome::Cancelled) {
        writeStderr(result.message);
        return kExitFailed;
    }
    return kExitOk;
}
