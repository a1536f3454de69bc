// The index settings: the options of the index builder. The dialog shows
// the [Index] settings of the program's AppSettings and writes every change
// back at once, where the index builder reads them.
//
// Controls (objectName): txtStandardFile, txtExtension, chkPrefix +
// txtPrefix, chkStandardFile, chkIdxSubDir, chkIdxSeparate,
// chkIdxNormalize, chkIdxMid, chkIdxExt_0 "mid", chkIdxExt_1 "kar",
// chkIdxSize, chkIdxTime, chkIdxDate + combDate, chkIdxRefresh,
// chkIdxStatus, cmdAllOn, cmdAllOff, cmdOK, lblIndexFile, lblDirFile.
//
// The boxes depend on each other: combDate is usable only with the date
// on, txtPrefix only with the prefix on, the sub-index choice only with
// sub-directories and separate indexes on, the "mid"/"kar" boxes only with
// the extension excluded (and one of them stays checked). The two labels
// name the index files as the builder will name them. The three name
// fields never hold a character a file name cannot carry; leaving one
// trims it, drops the extension's leading ".", puts the default back into
// an empty field and shows the value indented by one blank (every user of
// the values trims them). The "mid"/"kar" boxes are no setting and change
// nothing in the index: the builder drops the last four characters of
// every name when the extension is excluded.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <array>

class AppSettings;

class FrmIndexSettings : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`: the window the dialog stands beside and returns to.
    explicit FrmIndexSettings(AppSettings& settings, QWidget* mainWindow = nullptr, QWidget* parent = nullptr);

    // The caption of the menu command that opens the dialog; the dialog's
    // own caption is the same without its "&".
    static QString menuCaption();

    // The handlers, also run when the settings change a box.
    void chkIdxDate_Click();
    void chkPrefix_Click();
    void chkIdxSubDir_Click();
    void chkIdxSeparate_Click();
    void chkIdxMid_Click();
    void chkIdxExt_Click(int index);
    void chkIdxTime_Click();
    void cmdAllOn_Click();
    void cmdAllOff_Click();
    void cmdOK_Click();
    // The two labels from the names as they are now.
    void indexFileLabel();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void formActivate();
    void settingsShow();
    void setAll(bool on);
    // Puts "_" for each character of a name field that a file name cannot
    // carry, the caret kept. True when that changed the text (the field's
    // change handler then runs again with the clean text).
    bool txtClean(QLineEdit* box);
    // A name field was left.
    void txtLostFocus(QLineEdit* box);
    // Calls visit(control, member) for each control and the member of the
    // [Index] settings it shows, in the order of the settings file.
    template <class Visit>
    void forEachSetting(Visit&& visit);

    AppSettings& m_settings;
    QPointer<QWidget> m_main;
    bool m_showing = false;

    QLineEdit* txtStandardFile = nullptr;
    QLineEdit* txtExtension = nullptr;
    QCheckBox* chkPrefix = nullptr;
    QLineEdit* txtPrefix = nullptr;
    QCheckBox* chkStandardFile = nullptr;
    QCheckBox* chkIdxSubDir = nullptr;
    QCheckBox* chkIdxSeparate = nullptr;
    QCheckBox* chkIdxNormalize = nullptr;
    QCheckBox* chkIdxMid = nullptr;
    std::array<QCheckBox*, 2> chkIdxExt{};
    QCheckBox* chkIdxSize = nullptr;
    QCheckBox* chkIdxTime = nullptr;
    QCheckBox* chkIdxDate = nullptr;
    QComboBox* combDate = nullptr;
    QCheckBox* chkIdxRefresh = nullptr;
    QCheckBox* chkIdxStatus = nullptr;
    QPushButton* cmdAllOn = nullptr;
    QPushButton* cmdAllOff = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* lblIndexFile = nullptr;
    QLabel* lblDirFile = nullptr;
};
