// Confirmation before a file is deleted.
//
// Controls (objectName): Label2 "You are about to delete the file:",
// Label1 (the full path), lblTrash (where the file goes: the trash, or for
// good where there is no trash), cmdOk "&Delete!", cmdCancel "&Forget
// it..." (the default button every time the window is shown, also after a
// confirmed delete; Escape too). Both buttons hide the window.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class FrmDelete : public QDialog {
    Q_OBJECT
public:
    explicit FrmDelete(QWidget* parent = nullptr);

    // The file to delete: its path is shown in Label1, and lblTrash says
    // whether it goes to the trash (`toTrash`) or is deleted for good.
    void setPath(const QString& path, bool toTrash);
    QString path() const { return m_path; }

    // Hides the window; "&Forget it..." and Escape.
    void reject() override;

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTrash = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

signals:
    // "&Delete!": the file is to be deleted.
    void confirmed(const QString& path);
    // The deletion was called off.
    void forgotten();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_path;
};
