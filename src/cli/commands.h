// Subcommands of the batch tool. Each takes its own arguments (after the
// subcommand name) and returns the exit status: 0 success, 1 a file could
// not be processed, 2 usage error. Results go to standard output, messages
// to standard error.
#pragma once

#include "shell/iniFile.h"
#include "smf/infoScan.h"

#include <QStringList>

int cmdInfo(const QStringList& args);
int cmdSummary(const QStringList& args);
int cmdLength(const QStringList& args);
int cmdMtx(const QStringList& args);

// Writes bytes to standard output unchanged (CR LF and all 256 byte values kept).
void writeStdout(std::string_view bytes);
// Writes a line (plus "\n") to standard error.
void writeStderr(const QString& line);

// True when `path` names an existing file that is not a directory;
// otherwise says why on standard error.
bool inputFileExists(const QString& path);

// The information report's filters as the settings file stores them.
smf::InfoSettings infoSettingsFrom(const SettingsStore::Info& info);
