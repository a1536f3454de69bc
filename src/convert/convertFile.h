// The conversions offered for the selected file: repair, trimming of
// silence and the change between MIDI file types 0 and 1 (through the
// conversion tools), and the separation of the tracks into files.
//
// A menu handler of the main window needs only:
//
//     BusyGuard busy(*this);                       // controlsOff/On, fileLabelBlink
//     const QString caption = lblFile->text();
//     const convert::ConvertResult r =
//         convert::convertFile("Repair", selectedPath(), settings.tools, windowProgress);
//     Text1->setPlainText(fromCp1252(r.pane));
//     lblFile->setText(caption);
//     if (r.refreshFileList) File1->refresh();
#pragma once

#include "common/progress.h"
#include "convert/plugInRunner.h"
#include "settings/iniFile.h"

#include <QString>
#include <QStringList>

#include <string>

namespace convert {

enum class Operation { None, Trim, Repair, Type, Tracks };

// The operation named by a menu's code, compared in upper case: "TRIM"
// (also "TRIMS" and "TRIME"), "REPAIR", "TYPE", "TRACKS"; None otherwise.
Operation operationFromCode(const QString& code);

struct ConvertResult {
    std::string pane;          // the information pane's new text: Windows-1252 bytes, CR LF
    QStringList newFiles;      // the files written (a replaced source counts)
    bool refreshFileList = false;
    QString failure;           // why nothing was written that should have been; empty otherwise
    bool ok() const { return failure.isEmpty(); }
};

// Carries out the operation named by `code` on the file `source` (a full
// path) with the tool settings `tools`. Captions go to progress.setCaption;
// the plug-in wait calls progress.yield(). The source is replaced only
// through a complete new file renamed over it, and never when the tool
// failed.
ConvertResult convertFile(const QString& code, const QString& source, const SettingsStore::Tools& tools,
                          Progress& progress, const PlugInOptions& options = {});

} // namespace convert
