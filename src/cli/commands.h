// Subcommands of the batch tool. Each takes its own arguments (after the
// subcommand name; file names escaped as common/fsPath.h describes) and
// returns the exit status: 0 success, 1 a file could not be processed, 2
// usage error, 3 a file was read but is damaged. Results go to standard
// output, messages to standard error.
#pragma once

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

// True when `path` names an existing regular file; otherwise says why on
// standard error.
bool inputFileExists(const QString& path);
// A path for a message on standard error (bytes that are not UTF-8 shown
// as Windows-1252 characters).
QString shownPath(const QString& path);
