// The selection summary (File1_Click): what the main window shows when a
// file is selected in its file list, and how the player is prepared for
// it. The labels and command states come from smf::summarizeHead, the same
// summary the batch tool prints; the play time from the player.
//
// The main window builds the summary labels and hands them over, and
// answers the few questions of SelectionHost.
#pragma once

#include <QObject>
#include <QString>

#include <string>

class FileListView;
class FileSelection;
class InfoArea;
class InfoPane;
class MainCommands;
class PlayerPanel;
class QLabel;

namespace smf {
struct FileSummary;
}

// What the selection summary needs of the main window beyond the shared
// parts (widgets/guiMainParts.h).
class SelectionHost {
public:
    // An index build runs (its cancel button is shown): no summary then.
    virtual bool indexRunning() const = 0;
    // The window caption with the selected file's name.
    virtual void captionSet() = 0;
    // lblFileCount: "Loading file..." while the summary is built, then the
    // file count.
    virtual void fileCountShow(bool loading) = 0;
    // Name of the file selected in File1; empty when none is.
    virtual QString fileListFileName() const = 0;

protected:
    ~SelectionHost() = default;
};

class SelectionSummary : public QObject {
    Q_OBJECT
public:
    struct Labels {
        QLabel* lblFileSize = nullptr;
        QLabel* lblFileDate = nullptr;
        QLabel* lblMidiTime = nullptr;
        QLabel* lblMidiFormat = nullptr;
        QLabel* lblTracks = nullptr;
        QLabel* lblTimeFormat = nullptr;
        QLabel* lblResolution = nullptr;
    };
    struct Parts {
        SelectionHost& host;
        const FileListView& files;
        FileSelection& selection;
        InfoPane& info;
        MainCommands& commands;
        InfoArea& infoArea;
        PlayerPanel& player;
    };

    SelectionSummary(const Labels& labels, const Parts& parts, QObject* parent = nullptr);

    // The handler of a selection in the file list.
    void File1_Click();

private:
    void labelShow(QLabel* label, const std::string& text);
    void headerShow(const smf::FileSummary& summary);

    Labels m_l;
    Parts m_p;
    std::string m_typeCaption;   // the type conversion caption shown now
};
