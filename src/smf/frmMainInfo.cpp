// The main window's information area: the "more info" button, the
// information scanner run into Text1, and the blinking copyright alert.
#include "shell/frmMain.h"

#include "common/codePage.h"
#include "shell/frmForms.h"
#include "shell/frmInfSettings.h"
#include "shell/guiTwips.h"
#include "smf/infoScan.h"

#include <QPalette>

namespace {

// Background colours of the alert label, in the &H00BBGGRR form.
constexpr int kAlertColor = 192;
constexpr int kBlinkDark = 160;
constexpr int kBlinkLight = 208;
constexpr const char* kBackColorProperty = "BackColor";

void setBackColor(QLabel* label, int bgr)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, colorFromValue(uint32_t(bgr)));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    label->setProperty(kBackColorProperty, bgr);
}

// The current state of the info settings check boxes; the designed
// defaults when the dialog does not exist.
smf::InfoSettings infoSettingsFromDialog()
{
    if (const FrmInfSettings* dlg = forms().infSettings)
        return dlg->settings();
    return {};
}

} // namespace

void FrmMain::connectInfoHandlers()
{
    // cmdMoreInfo and the double click in File1 are wired with the browser.
    connect(Timer2, &QTimer::timeout, this, &FrmMain::Timer2_Timer);
}

void FrmMain::cmdMoreInfo_Click()
{
    const QString path = lblFile->text();
    if (!path.isEmpty())
        infoScan(path);
}

void FrmMain::Timer2_Timer()
{
    const int current = lblCopyright->property(kBackColorProperty).toInt();
    setBackColor(lblCopyright, current == kBlinkDark ? kBlinkLight : kBlinkDark);
}

void FrmMain::infoScan(const QString& path)
{
    infoClear();
    Progress& p = progress();
    Progress1->setValue(0);
    Progress1->show();
    controlsOff();
    cmdCopyText->setEnabled(false);
    cmdMoreInfo->setEnabled(false);

    // The scan shows its caption in lblFile and puts the path back at the end.
    const smf::InfoResult result = smf::infoScan(path, infoSettingsFromDialog(), p);
    infoAppend(result.report);
    if (result.error)
        toolsDisable();

    // Only the first signature found for a file is shown.
    if (result.alert && lblCopyright->isHidden()) {
        lblCopyright->setText(fromCp1252(result.alertCaption()));
        setBackColor(lblCopyright, kAlertColor);
        lblCopyright->show();
        lblCopyright->repaint();
        Timer2->start();
    }

    controlsOn();
    cmdCopyText->setEnabled(true);
    cmdMoreInfo->setEnabled(true);
    lblFile->setText(path);
    Progress1->hide();
}
