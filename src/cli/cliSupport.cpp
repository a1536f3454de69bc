// Helpers shared by the subcommands of the batch tool.
#include "cli/commands.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "settings/iniFile.h"

#include <cerrno>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>

QString shownPath(const QString& path)
{
    return fsys::displayPath(path);
}

// Prints one reason on standard error and returns false unless the path names an existing regular
// file.
bool inputFileExists(const QString& path)
{
    const fsys::FileInfo info = fsys::fileInfo(path);
    QString why;
    if (!info.exists) {
        // stat() said why: a loop of links or a folder that may not be
        // searched is not a missing file (length gives the same reason).
        struct stat st {};
        const int err = ::stat(fsys::toNativePath(path).c_str(), &st) == 0 ? 0 : errno;
        why = err == 0 || err == ENOENT ? QStringLiteral("no such file") : fsys::errnoText(err);
    }
    else if (info.isDir)
        why = QStringLiteral("is a directory");
    else if (!info.isFile)
        why = QStringLiteral("not a regular file");
    if (why.isEmpty())
        return true;
    writeStderr(QStringLiteral("corvatune-cli: %1: %2").arg(shownPath(path), why));
    return false;
}

// Removes every --replace before the first "--" and reports whether there was one; scanning
// backwards keeps the indices of earlier arguments valid as items are removed.
bool takeReplaceOption(QStringList& args)
{
    // Only before "--": after it, "--replace" is a file name like any other.
    const qsizetype dashes = args.indexOf(QStringLiteral("--"));
    const qsizetype end = dashes < 0 ? args.size() : dashes;
    bool taken = false;
    for (qsizetype i = end - 1; i >= 0; --i) {
        if (args.at(i) == QLatin1String("--replace")) {
            args.removeAt(i);
            taken = true;
        }
    }
    return taken;
}

// Without --replace every question is answered Cancel and refused is set, for the caller's
// replaceHint(); the caller's flag must outlive every use of the returned function.
AskReplace cliAskReplace(bool replace, bool& refused)
{
    return [replace, &refused](const QString&, ReplaceReason) {
        if (replace)
            return ReplaceChoice::Replace;
        refused = true;
        return ReplaceChoice::Cancel;
    };
}

QString replaceHint()
{
    return QStringLiteral(" Give --replace to replace it.");
}

namespace {

// The number of the stop signal that arrived, or 0; written only by the handler, read by
// StopProgress and endIfStopped().
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void stopSignalCaught(int signal)
{
    g_stopSignal = signal;
}

// Cancelled once a stop signal came.
class StopProgress : public Progress {
public:
    bool cancelled() const override { return g_stopSignal != 0; }
};

} // namespace

// sa_flags stays 0, so the handlers stay installed after the first signal and interrupted calls
// are not restarted.
void stopSignalsCatch()
{
    struct sigaction action {};
    action.sa_handler = stopSignalCaught;
    ::sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

Progress& stopProgress()
{
    static StopProgress progress;
    return progress;
}

// Restores the default action and raises the same signal, so the process ends with the status a
// signal gives rather than an exit code; nothing happens when no signal came.
void endIfStopped()
{
    const int signal = g_stopSignal;
    if (signal == 0)
        return;
    std::fflush(stdout);
    writeStderr(QStringLiteral("corvatune-cli: stopped by a signal; the conversion's temporary files were removed."));
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Everything after the first "--" is an operand even if it starts with '-', and before it a lone
// "-" is one too. args is left holding only the options, and the result is false when there were
// any.
bool splitOperands(QStringList& args, QStringList& operands)
{
    operands.clear();
    const qsizetype dashes = args.indexOf(QStringLiteral("--"));
    QStringList afterDashes;
    if (dashes >= 0) {
        afterDashes = args.mid(dashes + 1);
        args = args.mid(0, dashes);
    }
    QStringList options;
    bool ok = true;
    for (const QString& a : std::as_const(args)) {
        if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            options << a;
            ok = false;
        } else {
            operands << a;
        }
    }
    operands << afterDashes;
    args = options;
    return ok;
}

SettingsStore cliSettings()
{
    // A settings problem is printed once per process, however many times the settings are loaded.
    static bool told = false;
    SettingsReadResult read;
    SettingsStore s = loadSettingsReadOnly(&read);
    if (!read.complete && !told) {
        told = true;
        writeStderr(QStringLiteral("corvatune-cli: ") + settingsProblemsText(read));
    }
    return s;
}
