// The main window's "MIDI to Text &conversion": lists the selected file
// into its MIDI-text file (miditext/midiToText.h) while the window's
// commands are off and the progress bar counts the file's bytes, puts the
// file caption back, and shows the listing in the viewer. A file that is no
// MIDI file still gets its listing, and the information pane says so; when
// nothing could be listed the pane says why.
//
// The menu item's QAction is the command's one entry point: the file
// pop-up menu triggers that same action.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class BusyGuard;
class CaptionLabel;
class FileListView;
class FileSelection;
class FrmTxtView;
class InfoPane;
class QAction;

class MidiTextCommand : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QAction* menConvertMidiToText = nullptr;
        CaptionLabel* lblFile = nullptr;   // shows the job's caption, then its own text again
    };
    struct Parts {
        FileSelection& selection;
        const FileListView& files;
        InfoPane& info;
        BusyGuard& busy;
    };

    MidiTextCommand(const Controls& controls, const Parts& parts, QObject* parent = nullptr);

    // The viewer that shows the listing, once it exists (without it the
    // listing is only written).
    void setViewer(FrmTxtView* viewer);

    // The menu item's handler.
    void menConvertMidiToText_Click();

    // With several files selected each gets its listing as one job: this
    // runs it and returns true (false: one file, as always).
    std::function<bool()> severalFiles;

private:
    Controls m_c;
    Parts m_p;
    QPointer<FrmTxtView> m_viewer;
};
