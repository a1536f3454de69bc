// Subcommands of the batch tool. Each takes its own arguments (after the
// subcommand name; file names escaped as common/fsPath.h describes) and
// returns the exit status: 0 success, 1 a file could not be processed, 2
// usage error, 3 a file was read but is damaged. Results go to standard
// output, messages to standard error.
#pragma once

#include "common/progress.h"
#include "common/replaceChoice.h"

#include <QStringList>
#include <string_view>

int cmdIndex(const QStringList& args);
int cmdInfo(const QStringList& args);
int cmdSummary(const QStringList& args);
int cmdLength(const QStringList& args);
int cmdLyrics(const QStringList& args);
int cmdSplit(const QStringList& args);
int cmdConvert(const QStringList& args);
int cmdMtx(const QStringList& args);
int cmdRender(const QStringList& args);
int cmdCatalog(const QStringList& args);
int cmdFind(const QStringList& args);
int cmdDupes(const QStringList& args);

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // unreadable file, nothing written, output lost, cancelled
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDamaged = 3;

// Writes bytes to standard output unchanged (CR LF and all 256 byte values
// kept). A failed write is remembered: the tool then says so on standard
// error and ends with status 1.
void writeStdout(std::string_view bytes);
// The same, flushed at once: a result printed is never lost to a later failure.
void writeStdoutNow(std::string_view bytes);
// Writes a line (plus "\n") to standard error.
void writeStderr(const QString& line);

struct SettingsStore;
// The settings of Corvatune.ini (loadSettingsReadOnly); lines that could
// not be read are named on standard error, once per run.
SettingsStore cliSettings();

// Separates the names a command works on from its options, the same way in
// every command: what follows "--" is a name even when it begins with "-".
// Before "--", "-" alone is a name (standard input where a command takes
// it) and anything else beginning with "-" is left in `args` as an option
// the command did not know; false then. Call it after the command has
// taken its own options out of `args`.
bool splitOperands(QStringList& args, QStringList& operands);

// True when `path` names an existing regular file; otherwise says why on
// standard error.
bool inputFileExists(const QString& path);
// A path for a message on standard error (bytes that are not UTF-8 shown
// as Windows-1252 characters).
QString shownPath(const QString& path);

// ---- Writing files ------------------------------------------------------------
// Takes "--replace" out of `args`; true when it was there.
bool takeReplaceOption(QStringList& args);
// The batch tool's answer when a file to be written exists or is
// write-protected: replace it with --replace, otherwise refuse (and
// remember that a refusal happened in `refused`).
AskReplace cliAskReplace(bool replace, bool& refused);
// The hint added to a failure that a refusal caused.
QString replaceHint();

// ---- Stopping ---------------------------------------------------------------------
// SIGINT, SIGTERM and SIGHUP no longer end the tool at once: they ask the
// running job to stop (stopProgress().cancelled()), so that it stops its
// conversion tool and removes its files. The job's command then calls
// endIfStopped(), which ends the process by that signal.
void stopSignalsCatch();
Progress& stopProgress();
void endIfStopped();
