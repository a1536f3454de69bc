// The settings the main window shows: all of them when they are (re)loaded,
// the preferences other windows change while the program runs, and the
// directory, split and window place and size stored as the user changes them.
#include "shell/frmMain.h"

#include "settings/appSettings.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiScreenFit.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"

#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// Whole twips: a screen whose resolution does not divide 1440 would
// otherwise give long fractions in the settings file.
float wholeTwipsX(int pixels)
{
    return float(std::round(twips::fromPixelsX(pixels)));
}

float wholeTwipsY(int pixels)
{
    return float(std::round(twips::fromPixelsY(pixels)));
}

} // namespace

void FrmMain::settingsLoad()
{
    const SettingsShowing showing(m_showing);
    const SettingsStore::Main& m = m_settings.values().main;

    // The browser's directory: the drive's root first, then the directory
    // itself; the drive list then shows the directory's drive.
    if (!m.dir.isEmpty() && m_c.Dir1->path() != m.dir) {
        m_c.Dir1->setPath(m_c.Drive1->driveOf(m.dir));
        m_c.Dir1->setPath(m.dir);
        const QSignalBlocker block(m_c.Drive1); // the directory is already there
        m_c.Drive1->setPath(m.dir);
    }

    const QPoint pos(twips::toPixelsX(m.windowPositionX), twips::toPixelsY(m.windowPositionY));
    const QSize size(std::max(1, twips::toPixelsX(m.windowSizeX)), std::max(1, twips::toPixelsY(m.windowSizeY)));
    if (this->size() != size)
        resize(size);
    if (this->pos() != pos)
        move(pos);
    if (isVisible())
        keepOnScreen(this);   // a hidden window is kept on the screen when it shows
    m_c.Slider1->setValue(m.windowSplit);
    settingsShow();

    // What the window made of them (whole pixels, the splitter's range) is
    // what the settings hold from now on.
    geometryStore();
    dirStore();
    splitStore();
}

void FrmMain::settingsShow()
{
    const SettingsShowing showing(m_showing);
    m_c.preferencesShow(m_settings.values().preferences);
}

void FrmMain::geometryStore()
{
    const float left = wholeTwipsX(x());
    const float top = wholeTwipsY(y());
    const float width = wholeTwipsX(this->width());
    const float height = wholeTwipsY(this->height());
    m_settings.change([&](SettingsStore& s) {
        s.main.windowPositionX = left;
        s.main.windowPositionY = top;
        s.main.windowSizeX = width;
        s.main.windowSizeY = height;
    });
}

void FrmMain::dirStore()
{
    const QString dir = m_c.Dir1->path();
    if (!dir.isEmpty())
        m_settings.change([&](SettingsStore& s) { s.main.dir = dir; });
}

void FrmMain::splitStore()
{
    const int split = m_c.Slider1->value();
    m_settings.change([&](SettingsStore& s) { s.main.windowSplit = split; });
}

// The user moves or sizes the window. (The events that showing a window
// sends carry the platform's first guess at its place, not where it is.)
void FrmMain::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (isVisible())
        geometryStore();
}
