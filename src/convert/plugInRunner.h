// The exchange with the conversion tools (doru0zi1, dero1ze0, zaruvoz,
// dedurara): the source is copied to "temp1.mid" in the program folder, the
// tool runs there as "TOOL temp1.mid temp2.mid >output.tmp", and a marker
// file "0.tmp" (a copy of "1.tmp") tells that it has finished. The two
// lines are also written to "PlugIn.bat", which documents the run.
//
// The tool is started as a separate process that the program does not wait
// for; the runner polls for the marker, letting the window repaint, and
// gives up after a time-out. Only the fixed exchange names are ever passed
// to the tool; no shell sees any name of the user's.
#pragma once

#include "common/progress.h"
#include "settings/iniFile.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <string>
#include <string_view>

namespace convert {

// Exchange files, all in the program folder.
inline constexpr const char* kInputFile = "temp1.mid";
inline constexpr const char* kOutputFile = "temp2.mid";
inline constexpr const char* kReportFile = "output.tmp";
inline constexpr const char* kReadyFile = "1.tmp";
inline constexpr const char* kDoneFile = "0.tmp";
inline constexpr const char* kBatchFile = "PlugIn.bat";

// Rows of the tool settings.
enum ToolIndex { kToolType0 = 0, kToolType1 = 1, kToolTrim = 2, kToolRepair = 3, kToolTracks = 4 };

// Whether the tool settings write a copy (true) or replace the source, and
// the name expansion of a row, cleaned of the characters a file name cannot
// carry (fileNameCheck). Row 4 (track separation) always copies.
bool toolCopyChosen(const SettingsStore::Tools& tools, ToolIndex index);
QString toolExpansion(const SettingsStore::Tools& tools, ToolIndex index);

// The two lines of "PlugIn.bat" for `tool` (lower case), CR LF after each.
std::string plugInBatchText(const QString& tool);

// Where the caller stores the converted file: the source without its last
// four characters, "-", the expansion, then those four characters; or the
// source itself when the tool's row of the settings chooses overwrite.
QString plugInDestination(const QString& tool, const QString& source, const QString& expansion,
                          const SettingsStore::Tools& tools);

// A tool's report cleaned for the information pane: every "temp1.mid: "
// removed, and everything from "temp1.mid contains errors." on dropped.
std::string plugInReportClean(std::string report);
// Reads "output.tmp" of the program folder and cleans it (empty when the
// file is missing).
std::string plugInReportRead();

struct PlugInOptions {
    // How long a tool may run before the runner stops it.
    std::chrono::milliseconds timeout{60000};
    std::chrono::milliseconds pollInterval{20};
    // Folders searched for the tool before the search path. Empty: the
    // program folder, then the folder of the running executable.
    QStringList toolFolders;
    bool useSearchPath = true;
};

struct PlugInRun {
    bool finished = false;   // the tool ran to its end
    QString destination;     // where the caller is to store "temp2.mid"
    QString message;         // why the run did not finish (empty when it did)
};

// Runs `tool` (lower case) on `source`: prepares the exchange files, starts
// the tool, waits for the marker (calling progress.yield() while it waits)
// and removes the markers. "temp2.mid", when the tool wrote it, is left for
// the caller; the caller removes the other exchange files when it is done
// (plugInCleanUp).
PlugInRun plugInRun(const QString& tool, const QString& source, const QString& expansion,
                    const SettingsStore::Tools& tools, Progress& progress, const PlugInOptions& options = {});

// Removes the exchange files of a run ("temp1.mid", "temp2.mid",
// "PlugIn.bat", "output.tmp"); missing files are no failure.
void plugInCleanUp();

// The document of the tool of item `index` (1 to 4) under "About KV
// PlugIns": "DORU0ZI1.DOC", "DERO1ZE0.DOC", "ZARUVOZ.DOC", "DEDURARA.DOC"
// (in the program folder); empty for any other index.
QString plugInDocumentName(int index);
// The viewer's caption for it: "About Kesto Varns' MIDI Tools: " + name.
QString plugInDocumentCaption(int index);

} // namespace convert
