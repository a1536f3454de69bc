// The pop-up menu of the browser lists (menFilePop): a right click on the
// file list, with a file selected, or on the directory list shows the main
// menu commands that fit the list clicked.
//
// The pop-up menu is an array of elements menPop1, numbered as below;
// element 0 is a hidden template, elements 1 to 49 are made by menuBuild()
// and only those of the table are ever shown:
//
//    1 "&Move to directory"   2 "&Rename"   3 "&Copy"   4 "&Delete"       file
//    5 separator (never shown)
//    6 "Create &new directory"   7 "D&elete directory"                   folder
//   10 separator  11 "&Separate tracks to MIDI files"
//                 12 "MIDI to Text &conversion"                          tracks
//   40 separator  41 "KV PlugIn - &Repair file"
//                 42 "KV PlugIn - &File type conversion"
//                 43 "KV PlugIn - &Trim silence at start and end of song" plug-ins
//
// Each element triggers the main menu item it repeats, so a command works
// from the pop-up menu as soon as its menu item does. The captions are
// copied from the menu items once, when the menu is built; their enabled
// states before every display.
//
// To offer another command: give its main menu item to Items, add a row
// for it to the element table in guiPopupMenu.cpp (a free element number in
// the range of its group, or a new group with its own popup...Items()).
#pragma once

#include <QObject>
#include <QPoint>

#include <vector>

class BrowserList;
class BusyGuard;
class FileListView;
class QAction;
class QMenu;

class PopupMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int kElements = 49;

    struct Controls {
        QMenu* menFilePop = nullptr;
        std::vector<QAction*>* menPop1 = nullptr;   // holds element 0; menuBuild() adds 1 to 49
        BrowserList* File1 = nullptr;
        BrowserList* Dir1 = nullptr;
    };
    // The main menu items that the elements repeat.
    struct Items {
        QAction* menFileMove = nullptr;
        QAction* menFileRename = nullptr;
        QAction* menFileCopy = nullptr;
        QAction* menFileDelete = nullptr;
        QAction* menSep1 = nullptr;
        QAction* menDirNew = nullptr;
        QAction* menDirDelete = nullptr;
        QAction* menConvertTracksToMidi = nullptr;
        QAction* menConvertMidiToText = nullptr;
        QAction* menConvertRepair = nullptr;
        QAction* menConvertType = nullptr;
        QAction* menConvertTrim = nullptr;
    };

    // Builds the elements (menuBuild) and listens to the two lists.
    PopupMenu(const Controls& controls, const Items& items, const FileListView& files, const BusyGuard& busy,
              QObject* parent = nullptr);

    // Every element hidden; each element of the table takes the enabled
    // state of its menu item.
    void popupReset();
    void popupFileItems();
    void popupDirItems();
    void popupTrackItems();
    void popupPlugInItems();
    // The command of an element: its menu item is triggered. Other numbers
    // do nothing.
    void popupCommand(int element);

    // Right button: the pop-up menu at `pos` (in the list's viewport).
    void File1_MouseUp(Qt::MouseButton button, const QPoint& pos);
    void Dir1_MouseUp(Qt::MouseButton button, const QPoint& pos);

private:
    struct Element {
        int number;
        QAction* item;
    };

    void menuBuild();
    void showRange(int first, int last);
    void popupShow(BrowserList* list, const QPoint& pos);

    Controls m_c;
    std::vector<Element> m_table;
    const FileListView& m_files;
    const BusyGuard& m_busy;
};
