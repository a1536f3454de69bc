#include "shell/guiStartProgram.h"

#include "player/guiPlayerPanel.h"

#include "convert/frmToolSettings.h"
#include "files/frmDelete.h"
#include "files/frmDialog.h"
#include "files/frmDirNew.h"
#include "index/frmIndexSettings.h"
#include "player/frmKaraoke.h"
#include "player/playerDevice.h"
#include "settings/appSettings.h"
#include "shell/frmAbout.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "shell/frmSplash.h"
#include "widgets/guiTwips.h"
#include "viewer/frmTxtView.h"
#include "common/fileSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

namespace {

// Hides, forgets and deletes a window.
template <class T>
void unload(T*& slot)
{
    T* w = slot;
    if (!w)
        return;
    w->hide();
    slot = nullptr;
    delete w;
}

void reportOnStderr(const QString& message)
{
    const QByteArray b = (message + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

} // namespace

Program::Program() = default;

Program::~Program()
{
    shutDown(true);
    delete m_forms.main;
    m_forms.main = nullptr;
}

ScreenTwips Program::screen() const
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize px = s ? s->geometry().size() : QSize(1024, 768);
    return ScreenTwips{float(twips::fromPixelsX(px.width())), float(twips::fromPixelsY(px.height()))};
}

void Program::startUp()
{
    Forms& f = m_forms;
    m_startingUp = true;
    m_running = true;
    m_saveFailedOnce = false;

    // The values start-up sets before the file is read: window positions
    // from the screen, the current directory.
    const ScreenTwips scr = screen();
    m_settings = std::make_unique<AppSettings>(startupDefaults(scr, fsys::currentDirectory()));

    // The splash, centred over the main window (which is created hidden
    // for that; its own load handler runs now).
    f.main = new FrmMain(*m_settings);
    f.splash = new FrmSplash(f.main);
    FrmSplash* splash = f.splash;
    QObject::connect(splash, &FrmSplash::endRequested, f.main, [this, splash] { endSplash(splash); });
    f.splash->show();
    f.splash->repaint();
    f.splash->infoShow(QStringLiteral("Loading program settings..."));

    // Every secondary window, hidden. Each shows its settings from now on.
    f.about = new FrmAbout;
    f.del = new FrmDelete;
    f.dialog = new FrmDialog(*m_settings);
    f.dirNew = new FrmDirNew;
    f.indexSettings = new FrmIndexSettings(*m_settings, f.main);
    f.infSettings = new FrmInfSettings(*m_settings, f.main);
    f.preferences = new FrmPreferences(*m_settings, f.main);
    f.toolSettings = new FrmToolSettings(*m_settings, f.main);
    f.txtView = new FrmTxtView(*m_settings, f.main);
    f.karaoke = new FrmKaraoke(*m_settings, f.main->selection(), f.main->textDecoding());
    // (The please-wait window is created when the first long job needs it.)

    FrmMain::Windows windows;
    windows.about = f.about;
    windows.indexSettings = f.indexSettings;
    windows.infSettings = f.infSettings;
    windows.preferences = f.preferences;
    windows.toolSettings = f.toolSettings;
    windows.viewer = f.txtView;
    windows.del = f.del;
    windows.dialog = f.dialog;
    windows.dirNew = f.dirNew;
    windows.karaoke = f.karaoke;
    windows.hiddenOnActivate = {f.about, f.del, f.dialog, f.dirNew, f.indexSettings, f.infSettings, f.preferences,
                                f.toolSettings};
    f.main->setWindows(windows);
    f.main->setCloseGuard([this] { return shutDown(); });
    // Keys that cannot be saved when the user turns from the viewer to the
    // main window are reported where the user now looks.
    QObject::connect(f.txtView, &FrmTxtView::keysNotSaved, f.main, &FrmMain::statusShow);

    // The settings file: every window loads what it read.
    SettingsStore values = m_settings->values();
    const SettingsLoad load = settingsRead(values, scr, m_dirCheck);
    m_readResult = load.read;
    m_settings->replace(values);

    // The player's device, its synthesizer loading in the background.
    player::deviceStartUp();

    // The viewer's font lists.
    const SettingsStore::Preferences& p = m_settings->values().preferences;
    f.txtView->fontListsFill(p.fontLoad == 1, p.fontSort == 1, [this](const QString& text) {
        if (m_forms.splash)
            m_forms.splash->infoShow(text);
    });
    f.karaoke->fontListsFill(p.fontLoad == 1, p.fontSort == 1);

    f.main->show();
    unload(f.splash);
    m_startingUp = false;

    // A settings file that could not be created is said where the user
    // looks; the program goes on with the defaults.
    if (!load.writeError.isEmpty())
        f.main->statusShow(load.writeError);
}

void Program::endSplash(FrmSplash* splash)
{
    Forms& f = m_forms;
    if (m_startingUp || !splash)
        return;
    if (f.splash == splash)
        f.splash = nullptr;
    splash->hide();
    splash->deleteLater(); // may be running one of the splash's own handlers
    if (f.about)
        f.about->show();
}

bool Program::shutDown(bool force)
{
    if (!m_running)
        return true;
    Forms& f = m_forms;

    // What cannot be saved is said in the main window, which stays open
    // once for the user to act; closing it again quits without it.
    QString unsaved;
    if (f.txtView && !f.txtView->saveKeys())
        unsaved = f.txtView->keysSaveError();
    const QString error = settingsWrite(m_settings->values(), screen(), m_dirCheck);
    if (!error.isEmpty())
        unsaved = unsaved.isEmpty() ? error : unsaved + QLatin1Char(' ') + error;
    if (!unsaved.isEmpty()) {
        if (!force && !m_saveFailedOnce && f.main && f.main->isVisible()) {
            m_saveFailedOnce = true;
            f.main->statusShow(unsaved + QStringLiteral(" Close the window again to quit without saving."));
            return false;
        }
        reportOnStderr(unsaved);
    }
    m_running = false;

    if (f.main)
        f.main->playerPanel().releaseTempCopy();
    player::deviceRelease();

    if (f.main)
        f.main->setWindows({});
    unload(f.about);
    unload(f.del);
    unload(f.dialog);
    unload(f.dirNew);
    unload(f.indexSettings);
    unload(f.infSettings);
    unload(f.preferences);
    unload(f.splash);
    unload(f.toolSettings);
    unload(f.txtView);
    unload(f.karaoke);
    return true;
}

// ---- For tests -----------------------------------------------------------------

namespace {
std::unique_ptr<Program>& testInstance()
{
    static std::unique_ptr<Program> program;
    return program;
}
} // namespace

void testProgramStart()
{
    testInstance().reset();
    testInstance() = std::make_unique<Program>();
    testInstance()->startUp();
}

void testProgramStop()
{
    std::unique_ptr<Program>& program = testInstance();
    if (!program)
        return;
    if (FrmMain* main = program->forms().main) {
        // As the close box does; a close that was refused (something could
        // not be saved) is repeated, as the user would.
        if (!main->close())
            main->close();
    }
    program.reset();
    // A splash ended early is deleted later; do it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Program& testProgram()
{
    return *testInstance();
}

const Forms& forms()
{
    static const Forms none;
    return testInstance() ? testInstance()->forms() : none;
}

bool programRunning()
{
    return testInstance() && testInstance()->running();
}
