// Info settings frmInfSettings: the thirteen check boxes that choose what
// the information scanner reports, with "All on", "All off" and "OK". The
// dialog shows the [Info] settings of the program's AppSettings and writes
// every change back at once; a change is in effect at the next scan.
//
// Controls (objectName): chkInfHeader, chkInfCopy, chkInfTrack,
// chkInfInstr, chkInfText, chkInfLyric, chkInfMarker, chkInfCue,
// chkInfPrefix, chkInfTempo, chkInfSMPTE, chkInfTimeSig, chkInfCopyAlert,
// cmdAllOn, cmdAllOff, cmdOk.
#pragma once

#include <QDialog>
#include <QPointer>
#include <vector>

class AppSettings;
class QCheckBox;

class FrmInfSettings : public QDialog {
    Q_OBJECT
public:
    // `mainWindow`: the window the dialog is centred over and returns to.
    FrmInfSettings(AppSettings& settings, QWidget* mainWindow, QWidget* parent = nullptr);

    void cmdAllOn_Click();
    void cmdAllOff_Click();
    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void setAll(bool on);
    void settingsShow();

    AppSettings& m_settings;
    QPointer<QWidget> m_main;
    std::vector<QCheckBox*> m_boxes;     // in dialog order
    std::vector<QCheckBox*> m_allOrder;  // in the order "All on" and "All off" set them
    bool m_showing = false;
};
