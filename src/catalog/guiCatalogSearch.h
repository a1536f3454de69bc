// The main window's catalogue search: a box where the user types words and
// a list of the catalogued files that hold them, updated at each key.
// Enter or a double click on a result asks the window to select that file
// in its browser (drive, folder, file), so it can be played at once.
//
// Controls (objectName): txtCatalogSearch (the words), lstCatalogResults
// (title, length, folder), lblCatalogStatus (how many found, or why the
// catalogue cannot be searched).
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace catalog {
class CatalogDb;
class CatalogSearch;
}

class CatalogSearchPanel : public QWidget {
    Q_OBJECT
public:
    // `select` selects a file in the browser; false when it cannot.
    explicit CatalogSearchPanel(std::function<bool(const QString& path)> select, QWidget* parent = nullptr);
    ~CatalogSearchPanel() override;

    // Puts the cursor into the search box, its text selected.
    void focusSearch();

    QLineEdit* txtCatalogSearch = nullptr;
    QTreeWidget* lstCatalogResults = nullptr;
    QLabel* lblCatalogStatus = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ensureOpen();
    void searchNow();
    void open(QTreeWidgetItem* item);

    std::function<bool(const QString&)> m_select;
    std::unique_ptr<catalog::CatalogDb> m_db;
    std::unique_ptr<catalog::CatalogSearch> m_search;
};
