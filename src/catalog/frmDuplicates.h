// "Find duplicates…": the groups of duplicate files in the catalogue
// (byte-identical, same music, same song in another key), each member with
// its path, size, length and date. The user picks the member to keep, then
// moves the others to a folder or deletes them; a group's last file can
// never be removed here, since the chosen one is always kept.
//
// Controls (objectName): lstDupes (groups and their members), cmdDupesPlay,
// cmdDupesMove "&Move others to folder…", cmdDupesDelete "&Delete others",
// cmdDupesRefresh, lblDupesStatus.
#pragma once

#include "catalog/catalogDupes.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace catalog {
class CatalogDb;
}

class FrmDuplicates : public QDialog {
    Q_OBJECT
public:
    // What the window needs of the program.
    struct Hooks {
        std::function<void(const QString& path)> play;
        // True when the files may be deleted: asks the user when the
        // preferences want deletions confirmed.
        std::function<bool(const QStringList& paths)> confirmDelete;
        // The folder to move files to; empty when the user cancelled.
        std::function<QString()> chooseFolder;
    };
    explicit FrmDuplicates(Hooks hooks, QWidget* parent = nullptr);
    ~FrmDuplicates() override;

    // Reads the groups from the catalogue again.
    void refresh();

    QTreeWidget* lstDupes = nullptr;
    QPushButton* cmdDupesPlay = nullptr;
    QPushButton* cmdDupesMove = nullptr;
    QPushButton* cmdDupesDelete = nullptr;
    QPushButton* cmdDupesRefresh = nullptr;
    QLabel* lblDupesStatus = nullptr;

private:
    // The group and member of the selected row; false for a group row or none.
    bool selectedMember(size_t& group, size_t& member) const;
    void updateButtons();
    void actOnOthers(bool remove);

    Hooks m_hooks;
    std::unique_ptr<catalog::CatalogDb> m_db;
    std::vector<catalog::DupeGroup> m_groups;
};
