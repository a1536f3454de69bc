// The conversion commands of the main window: "KV PlugIn - &Repair file",
// "KV PlugIn - &File type conversion", "KV PlugIn - &Trim silence at start
// and end of song" and "&Separate tracks to MIDI files". Each converts the
// selected file (convert::convertFile) as a long job: the commands are off
// and the file caption shows its busy look and the job's caption while it
// runs; the information pane shows the result, and the file list is read
// again when new files were written. A file in the way of the result is
// replaced only when the user says so (Replace / Keep both / Cancel).
//
// The main window hands over the four menu items and its parts; the pop-up
// menu of the file list reaches the same commands through the same items.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AppSettings;
class BusyGuard;
class FileListView;
class FileSelection;
class InfoPane;
class QAction;
class QWidget;

class ConvertCommands : public QObject {
    Q_OBJECT
public:
    struct Menu {
        QAction* menConvertRepair = nullptr;
        QAction* menConvertType = nullptr;
        QAction* menConvertTrim = nullptr;
        QAction* menConvertTracksToMidi = nullptr;
    };
    struct Parts {
        AppSettings& settings;
        const FileSelection& selection;
        InfoPane& info;
        BusyGuard& busy;
        FileListView& files;
        QWidget* window = nullptr;   // questions (replace a file?) are asked over it
    };

    ConvertCommands(const Menu& menu, const Parts& parts, QObject* parent = nullptr);

    // Runs the conversion named by `code` ("Repair", "Trim", "Type",
    // "Tracks") on the selected file. Nothing happens while another job
    // runs or when no file is selected.
    void convertFile(const QString& code);

    // With several files selected the conversion goes to them all as one
    // job: this runs it and returns true (false: one file, as always).
    std::function<bool(const QString& code)> severalFiles;

private:
    Parts m_p;
};
