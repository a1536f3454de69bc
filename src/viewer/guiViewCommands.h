// The main window's commands that open documents in the text viewer: the
// view menu, the copyright signature keys, the help and development notes,
// the conversion tools' documents, and "Delete error log".
//
// The main window hands over its menu items; the viewer is given once it
// exists (the commands do nothing before).
#pragma once

#include <QObject>

#include <array>

class FrmTxtView;
class QAction;

class ViewCommands : public QObject {
    Q_OBJECT
public:
    struct Menu {
        QAction* menIndexView = nullptr;
        QAction* menMainIndexView = nullptr;
        QAction* menMidiTextView = nullptr;
        QAction* menErrorView = nullptr;
        QAction* menCopyrightSignatures = nullptr;
        QAction* menErrorClear = nullptr;
        QAction* menAboutHelp = nullptr;
        QAction* menAboutDevelopment = nullptr;
        std::array<QAction*, 5> menAboutKVP{};   // indexes 1 to 4
    };

    explicit ViewCommands(const Menu& menu, QObject* parent = nullptr);

    void setViewer(FrmTxtView* viewer) { m_viewer = viewer; }

    // "Delete error log": no question, and a log that cannot be deleted (or
    // does not exist) is no error; the viewer then shows what is left.
    void menErrorClear_Click();

private:
    template <class Open>
    void on(QAction* action, Open open);

    FrmTxtView* m_viewer = nullptr;
};
