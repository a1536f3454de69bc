// Info settings frmInfSettings: the thirteen check boxes that choose what
// the information scanner reports, with "All on", "All off" and "OK". The
// check boxes are the settings themselves; a change is in effect at the
// next scan.
//
// Controls (objectName): chkInfHeader, chkInfCopy, chkInfTrack,
// chkInfInstr, chkInfText, chkInfLyric, chkInfMarker, chkInfCue,
// chkInfPrefix, chkInfTempo, chkInfSMPTE, chkInfTimeSig, chkInfCopyAlert,
// cmdAllOn, cmdAllOff, cmdOk.
#pragma once

#include "smf/infoScan.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QPushButton;

class FrmInfSettings : public QDialog {
    Q_OBJECT
public:
    explicit FrmInfSettings(QWidget* parent = nullptr);

    // The choices as the scanner takes them.
    smf::InfoSettings settings() const;

    void cmdAllOn_Click();
    void cmdAllOff_Click();
    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setAll(bool on);
    QCheckBox* box(const char* name) const;

    // In the order in which "All on" and "All off" set them.
    std::vector<QCheckBox*> m_allOrder;
};
