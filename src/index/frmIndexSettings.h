// The index settings: the options of the index builder. The dialog shows
// the [Index] settings of the program's AppSettings and writes every change
// back at once, where the index builder reads them.
//
// Controls (objectName): txtStandardFile, txtExtension, chkPrefix +
// txtPrefix, chkStandardFile, chkIdxSubDir, chkIdxSeperate,
// chkIdxNormalize, chkIdxMid, chkIdxExt_0 "mid", chkIdxExt_1 "kar",
// chkIdxSize, chkIdxTime, chkIdxDate + combDate, chkIdxRefresh,
// chkIdxStatus, cmdAllOn, cmdAllOff, cmdOK, lblIndexFile, lblDirFile.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

class AppSettings;

class FrmIndexSettings : public QDialog {
    Q_OBJECT
public:
    explicit FrmIndexSettings(AppSettings& settings, QWidget* parent = nullptr);

private:
    void settingsShow();
    // Calls visit(control, member) for each control and the member of the
    // [Index] settings it shows, in the order of the settings file.
    template <class Visit>
    void forEachSetting(Visit&& visit);

    AppSettings& m_settings;
    bool m_showing = false;

    QLineEdit* txtStandardFile = nullptr;
    QLineEdit* txtExtension = nullptr;
    QCheckBox* chkPrefix = nullptr;
    QLineEdit* txtPrefix = nullptr;
    QCheckBox* chkStandardFile = nullptr;
    QCheckBox* chkIdxSubDir = nullptr;
    QCheckBox* chkIdxSeperate = nullptr;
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
