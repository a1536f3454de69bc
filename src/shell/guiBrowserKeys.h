// The browser's keys that no menu item had: F5 reads the lists again,
// Alt+Up and Backspace go to the parent folder. Both are items of the View
// menu, so the keys show there. Backspace typed into a text box stays the
// text box's.
#pragma once

#include <QObject>

class FileListView;
class FolderListView;
class QAction;
class QMenu;

class BrowserKeys : public QObject {
    Q_OBJECT
public:
    BrowserKeys(QMenu& view, FileListView& files, FolderListView& folders, QObject* parent = nullptr);

    // Reads the directory and file lists again; the selected file stays.
    void refresh();
    // Opens the parent of the current directory (nothing at a drive's root).
    void parentFolder();

    QAction* menRefresh = nullptr;        // "&Refresh lists", F5
    QAction* menParentFolder = nullptr;   // "&Up to the parent directory", Alt+Up, Backspace

private:
    FileListView& m_files;
    FolderListView& m_folders;
};
