// The catalogue's commands in the main window: the search panel (a dock
// under the browser, shown by "Find in cata&logue" or Ctrl+F), "&Add folder
// to catalogue" (the browser's folder with its sub-folders) and "Find
// &duplicates…". The window hands over its Tools menu and a few hooks;
// everything else lives here.
//
// Menu items (objectName): menCatalogFind, menCatalogAdd, menCatalogDupes;
// the dock is dockCatalogSearch.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class CatalogSearchPanel;
class FrmDuplicates;
class Progress;
class QAction;
class QDockWidget;
class QMainWindow;
class QMenu;

class CatalogCommands : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Selects a file in the browser (drive, folder, file); false when it cannot.
        std::function<bool(const QString& path)> select;
        // The browser's folder.
        std::function<QString()> currentFolder;
        // Plays a file (selects it; the player starts as the preferences say).
        std::function<void(const QString& path)> play;
        // True when the preferences want deletions confirmed.
        std::function<bool()> confirmDeletes;
        // The window's progress bar and cancel button for a long job;
        // `busy(true)` switches the window's controls off, `busy(false)` on.
        std::function<Progress&()> progress;
        std::function<void(bool busy)> busy;
        std::function<void(const QString& text)> status;
    };
    CatalogCommands(QMainWindow& window, QMenu& tools, Hooks hooks);

    QAction* menCatalogFind = nullptr;
    QAction* menCatalogAdd = nullptr;
    QAction* menCatalogDupes = nullptr;
    QDockWidget* dockCatalogSearch = nullptr;
    CatalogSearchPanel* searchPanel = nullptr;
    FrmDuplicates* duplicates() { return m_duplicates; }

    // The catalogue work the commands start.
    void showSearch();
    void addFolder(const QString& folder);
    void showDuplicates();

private:
    QMainWindow& m_window;
    Hooks m_hooks;
    FrmDuplicates* m_duplicates = nullptr;
};
