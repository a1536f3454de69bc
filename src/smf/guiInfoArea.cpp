#include "smf/guiInfoArea.h"

#include "common/codePage.h"
#include "common/progress.h"
#include "settings/appSettings.h"
#include "widgets/guiMainParts.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"
#include "smf/guiTextDecoding.h"
#include "smf/infoScan.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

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

// The scan's progress as the window shows it, except that its yields only
// paint: a click on another file while a large file is scanned waits until
// the scan is over, so that one report can never run into another.
class PaintingProgress final : public Progress {
public:
    explicit PaintingProgress(Progress& shown) : m_shown(shown) {}
    void setRange(int64_t maximum) override { m_shown.setRange(maximum); }
    void setValue(int64_t value) override { m_shown.setValue(value); }
    void setCaption(const QString& text) override { m_shown.setCaption(text); }
    void setStatus(const QString& text) override { m_shown.setStatus(text); }
    bool cancelled() const override { return m_shown.cancelled(); }
    void yield() override
    {
        if (m_yielded.isValid() && m_yielded.elapsed() < 30)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_yielded.start();
    }

private:
    Progress& m_shown;
    QElapsedTimer m_yielded;
};

} // namespace

InfoArea::InfoArea(const Controls& controls, AppSettings& settings, const FileSelection& selection, InfoPane& info,
                   BusyGuard& busy, MainCommands& commands, QObject* parent)
    : QObject(parent), m_c(controls), m_settings(settings), m_selection(selection), m_info(info), m_busy(busy),
      m_commands(commands)
{
    connect(m_c.cmdMoreInfo, &QPushButton::clicked, this, &InfoArea::cmdMoreInfo_Click);
    connect(m_c.chkMoreInfo, &QCheckBox::stateChanged, this, &InfoArea::chkMoreInfo_Click);
    connect(m_c.Timer2, &QTimer::timeout, this, &InfoArea::Timer2_Timer);
    connect(&m_settings, &AppSettings::changed, this, &InfoArea::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &InfoArea::settingsShow);
    settingsShow();
}

void InfoArea::settingsShow()
{
    const SettingsShowing showing(m_showing);
    checkStateShow(m_c.chkMoreInfo, m_settings.values().main.infoLock);
}

void InfoArea::chkMoreInfo_Click()
{
    if (!m_c.chkMoreInfo->isChecked())
        m_info.infoClear();
    if (!m_showing)
        m_settings.change([this](SettingsStore& s) { s.main.infoLock = checkStateOf(m_c.chkMoreInfo); });
}

void InfoArea::cmdMoreInfo_Click()
{
    // A double click in the file list comes here also while an index build
    // lets the event queue run; a scan then would hand the commands back
    // in the middle of the build.
    if (m_busy.isBusy())
        return;
    const QString path = m_selection.selectedPath();
    if (!path.isEmpty())
        infoScan(path);
}

void InfoArea::Timer2_Timer()
{
    const int current = m_c.lblCopyright->property(kBackColorProperty).toInt();
    setBackColor(m_c.lblCopyright, current == kBlinkDark ? kBlinkLight : kBlinkDark);
}

void InfoArea::infoScan(const QString& path)
{
    m_info.infoClear();
    smf::InfoResult result;
    {
        const BusyScope job(m_busy);
        m_c.cmdCopyText->setEnabled(false);
        m_c.cmdMoreInfo->setEnabled(false);

        // The scan shows its caption in lblFile and puts the path back at
        // the end; the filters are the info settings of this moment.
        PaintingProgress progress(m_busy.progress());
        result = smf::infoScan(path, m_settings.values().info.filters(), progress);
        m_info.infoAppend(result.report);
        if (result.error)
            m_commands.toolsDisable();

        // Only the first signature found for a file is shown.
        if (result.alert && m_c.lblCopyright->isHidden()) {
            m_alertBytes = result.alertCaption();
            alertTextShow();
            setBackColor(m_c.lblCopyright, kAlertColor);
            m_c.lblCopyright->show();
            m_c.lblCopyright->repaint();
            m_c.Timer2->start();
        }
    }
    m_c.cmdCopyText->setEnabled(true);
    m_c.cmdMoreInfo->setEnabled(true);
}

void InfoArea::alertReset()
{
    m_c.Timer2->stop();
    m_c.lblCopyright->hide();
    m_c.lblCopyright->clear();
    m_alertBytes.clear();
}

void InfoArea::setTextDecoding(const TextDecodingChoice* decoding)
{
    if (m_decoding)
        disconnect(m_decoding, nullptr, this, nullptr);
    m_decoding = decoding;
    if (m_decoding)
        connect(m_decoding, &TextDecodingChoice::changed, this, &InfoArea::alertTextShow);
    alertTextShow();
}

void InfoArea::alertTextShow()
{
    if (m_alertBytes.empty())
        return;
    m_c.lblCopyright->setText(m_decoding ? m_decoding->decode(m_alertBytes) : fromCp1252(m_alertBytes));
}

bool InfoArea::infoLocked() const
{
    return m_c.chkMoreInfo->isChecked();
}

void InfoArea::moreInfoEnable()
{
    m_c.cmdMoreInfo->setEnabled(true);
}
