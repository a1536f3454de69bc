// The index settings: the options of the index builder. The controls are
// where these options live while the program runs; the settings file loads
// them at start-up and saves them at exit.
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

class FrmIndexSettings : public QDialog {
    Q_OBJECT
public:
    explicit FrmIndexSettings(QWidget* parent = nullptr);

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
