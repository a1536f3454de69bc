// The main window's information area: the "more info" button, the
// information scanner run into Text1, and the blinking copyright alert.
#include "shell/frmMain.h"

#include "shell/codePage.h"
#include "shell/frmForms.h"
#include "shell/frmInfSettings.h"
#include "smf/infoScan.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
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
    pal.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    label->setProperty(kBackColorProperty, bgr);
}

// The info settings window: from the window registry, or by its name
// among the program's windows.
QWidget* infoSettingsWindow()
{
    if (forms().infSettings)
        return forms().infSettings;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmInfSettings"))
            return w;
    return nullptr;
}

// The current state of the info settings check boxes; a box that does not
// exist keeps its designed default.
smf::InfoSettings infoSettingsFromDialog()
{
    smf::InfoSettings s;
    const QWidget* dlg = infoSettingsWindow();
    if (!dlg)
        return s;
    auto read = [dlg](const char* name, bool& value) {
        if (const QCheckBox* box = dlg->findChild<QCheckBox*>(QLatin1String(name)))
            value = box->checkState() != Qt::Unchecked;
    };
    read("chkInfHeader", s.header);
    read("chkInfCopy", s.copyright);
    read("chkInfSMPTE", s.smpte);
    read("chkInfTimeSig", s.timeSig);
    read("chkInfTempo", s.tempo);
    read("chkInfText", s.text);
    read("chkInfTrack", s.tracks);
    read("chkInfInstr", s.instruments);
    read("chkInfLyric", s.lyrics);
    read("chkInfMarker", s.markers);
    read("chkInfCue", s.cuePoints);
    read("chkInfPrefix", s.channelPrefix);
    read("chkInfCopyAlert", s.copyrightAlert);
    return s;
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
