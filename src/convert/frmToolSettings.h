// The tool settings: for each conversion (by ToolIndex: 0 type 0, 1 type 1,
// 2 trimming, 3 repair, 4 track separation) whether the result replaces
// the file or is written beside it as a copy, and the word put into the
// copy's name.
//
// Controls (objectName): optOverwrite_0..4 / optCopy_0..4 (one exclusive
// pair per row; row 4 is always a copy and shows no choice),
// txtFileExpand_0..4, cmdAllOn "Overwrite all", cmdAllOff "Copy all",
// cmdOk "OK". Choosing an option, by the user or by program, enables the
// row's expansion box exactly while the copy is chosen. An expansion box
// never holds a character that a file name cannot carry (/ \ : * ? < > |
// and the double quote become "_" as they are typed). The dialog shows the
// [Tools] settings of the program's AppSettings and writes every change
// back at once; there is no Cancel.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

class AppSettings;

class FrmToolSettings : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` is the window the dialog stands over and returns to.
    explicit FrmToolSettings(AppSettings& settings, QWidget* mainWindow = nullptr, QWidget* parent = nullptr);

    static constexpr int kRows = 5;

    void optCopy_Click(int index);
    void optOverwrite_Click(int index);
    void cmdAllOn_Click();
    void cmdAllOff_Click();
    void txtFileExpand_Change(int index);
    void cmdOk_Click();

protected:
    bool event(QEvent* e) override;

private:
    // Same place and width as the main window.
    void formActivate();
    void settingsShow();
    void settingsStore(int row);

    AppSettings& m_settings;
    QWidget* m_main = nullptr;
    bool m_showing = false;
    std::array<QRadioButton*, kRows> optOverwrite{};
    std::array<QRadioButton*, kRows> optCopy{};
    std::array<QLineEdit*, kRows> txtFileExpand{};
    QPushButton* cmdAllOn = nullptr;
    QPushButton* cmdAllOff = nullptr;
    QPushButton* cmdOk = nullptr;
};
