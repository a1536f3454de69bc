// What the parts of the main window offer each other. The main window
// (shell/frmMain.h) keeps its controls to itself; the code of an area (the
// selection summary, the information scanner, the player panel, the menu
// commands of a subsystem) reaches the rest of the window only through
// these interfaces, which the main window implements:
//
//   FileSelection  the selected file's full path, and a signal when a file
//                  is selected;
//   InfoPane       the information pane Text1 (raw 8-bit text);
//   StatusLine     the status bar's text;
//   BusyGuard      commands off and on around a long job, the please-wait
//                  window, and the job's Progress (caption in lblFile,
//                  progress bar Progress1, status bar, cancel);
//   MainCommands   the enabled state of the file and conversion commands;
//   FileListView   the file list File1;
//   FolderListView the directory list Dir1.
#pragma once

#include "common/progress.h"

#include <QObject>
#include <QString>

#include <string>
#include <string_view>

namespace smf {
struct FileSummary;
}

// The selected file: the full path that selecting a file in File1 forms.
// It stays when the directory changes (the commands that need a file are
// off then) and is replaced by the next selection.
class FileSelection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Full path of the selected file; empty before the first selection.
    QString selectedPath() const { return m_path; }
    // Makes `path` the selected file. selectionChanged() follows, also when
    // the same file is selected again (its summary is then built anew).
    void select(const QString& path);

signals:
    void selectionChanged(const QString& path);

private:
    QString m_path;
};

// The information pane. It keeps the report's bytes (Windows-1252, CR LF
// line ends) and shows them decoded.
class InfoPane {
public:
    virtual void infoClear() = 0;
    virtual void infoAppend(std::string_view bytes) = 0;
    virtual std::string infoBytes() const = 0;

protected:
    ~InfoPane() = default;
};

// The status bar of the main window: one text.
class StatusLine {
public:
    virtual void statusShow(const QString& text) = 0;

protected:
    ~StatusLine() = default;
};

// Long jobs. A job switches the commands off (controlsOff), shows its
// progress through progress() with the progress bar shown, and switches
// the commands on again at the end (controlsOn). One controlsOn undoes any
// number of controlsOff. While a job runs the main window cannot be closed:
// a close asks the job to stop (progress().cancelled() turns true) and
// happens once the job has switched the commands on again.
class BusyGuard {
public:
    // Menus, player buttons and information buttons off (on); the
    // please-wait window shown (hidden).
    virtual void controlsOff() = 0;
    virtual void controlsOn() = 0;
    // Swaps the file caption lblFile between its normal and its busy look.
    virtual void fileLabelBlink() = 0;
    // True between controlsOff and controlsOn.
    virtual bool isBusy() const = 0;
    // The progress display: caption (lblFile), bar (Progress1), status bar,
    // event-loop yields, and the cancel button of an index build.
    virtual Progress& progress() = 0;
    // Shows the progress bar over the file caption (at 0), or hides it.
    virtual void progressBarShow(bool shown) = 0;

protected:
    ~BusyGuard() = default;
};

// Runs a job between controlsOff() and controlsOn() with the progress bar
// shown: the scope of a long job.
class BusyScope {
public:
    explicit BusyScope(BusyGuard& busy) : m_busy(busy)
    {
        m_busy.progressBarShow(true);
        m_busy.controlsOff();
    }
    ~BusyScope()
    {
        m_busy.controlsOn();
        m_busy.progressBarShow(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyGuard& m_busy;
};

// The enabled state of the commands that work on the selected file.
class MainCommands {
public:
    // The file commands: the buttons cmdFile 0 to 3 and the menu items
    // menFileCopy, menFileDelete, menFileMove, menFileRename.
    virtual void fileCommandsEnable(bool enabled) = 0;
    // The conversion commands as a selection summary leaves them:
    // menConvertMidiToText, menConvertTrim, menConvertTracksToMidi,
    // menConvertType (enabled state and caption), and menConvertRepair on.
    virtual void convertCommandsShow(const smf::FileSummary& summary) = 0;
    // All five conversion commands off (no file is selected).
    virtual void convertCommandsOff() = 0;
    // The four conversions that need a well-formed file off; the repair
    // stays as it is (toolsDisable).
    virtual void toolsDisable() = 0;

protected:
    ~MainCommands() = default;
};

// The file list File1: the MIDI and karaoke files of the browser's
// directory.
class FileListView {
public:
    // The directory shown.
    virtual QString fileListFolder() const = 0;
    virtual int fileCount() const = 0;
    // Row of the selected file, -1 when none is selected.
    virtual int fileListIndex() const = 0;
    // Selects a row (-1: none); selecting a file runs its summary as a
    // click would.
    virtual void fileListSelect(int row) = 0;
    // Reads the directory again (after files were written, moved or
    // deleted); the selected file stays selected when it is still there.
    virtual void fileListRefresh() = 0;

protected:
    ~FileListView() = default;
};

// The directory list Dir1: the browser's current directory and its
// sub-directories.
class FolderListView {
public:
    // The current directory.
    virtual QString dirListFolder() const = 0;
    // Number of its sub-directories.
    virtual int dirCount() const = 0;
    // Makes `path` the current directory, as the user's opening it would
    // (the file list follows). False, with nothing changed, when it cannot
    // be read.
    virtual bool dirListOpen(const QString& path) = 0;
    // Reads the directory again (after folders or files were made or
    // removed in it), with the counts and whether "D&elete directory" is
    // offered.
    virtual void dirListRefresh() = 0;

protected:
    ~FolderListView() = default;
};
