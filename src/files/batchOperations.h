// The file list's commands as operations on one file each, for a job over
// every selected file (common/batchJob.h). Each wraps the single-file
// operation unchanged; what differs is only that no question is asked in
// the middle of a job: a name that is already taken is never replaced, the
// file is skipped and the summary says why. `ask`, where taken, lets the
// batch tool's --replace answer instead.
#pragma once

#include "common/batchJob.h"
#include "common/replaceChoice.h"
#include "settings/iniFile.h"

#include <QString>

namespace files {

// Copies each file beside itself as "-Copy" (fileCopy).
batch::FileOperation copyEach();
// Moves each file into `folder` under its own name (moveFile).
batch::FileOperation moveEach(const QString& folder);
// Deletes each file, into the trash where there is one (deleteFile).
batch::FileOperation deleteEach();
// Runs the conversion `code` ("Repair", "Type", "Trim", "Tracks") on each
// file (convert::convertFile); the files written are reported.
batch::FileOperation convertEach(const QString& code, const SettingsStore::Tools& tools, const AskReplace& ask = {});
// Lists each MIDI file into its ".mtx" file in `outputFolder` (empty: the
// program folder) (miditext::midiToText).
batch::FileOperation midiTextEach(const QString& outputFolder = {});

} // namespace files
