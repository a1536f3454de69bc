#include "shell/guiStartProgram.h"

#include "convert/frmToolSettings.h"
#include "files/frmDelete.h"
#include "files/frmDialog.h"
#include "files/frmDirNew.h"
#include "index/frmIndexSettings.h"
#include "player/guiPlayerHooks.h"
#include "shell/frmAbout.h"
#include "shell/frmAction.h"
#include "shell/frmForms.h"
#include "shell/frmInfSettings.h"
#include "shell/frmMain.h"
#include "shell/frmPreferences.h"
#include "shell/frmSplash.h"
#include "shell/guiIniFile.h"
#include "viewer/frmTxtView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>

#include <cstdio>

namespace {

bool g_startingUp = false;
bool g_running = false;

SystemFontList& fontListOverride()
{
    static SystemFontList list;
    return list;
}

QStringList systemFonts()
{
    if (fontListOverride())
        return fontListOverride()();
    return QFontDatabase::families();
}

template <class T>
T* viewerControl(const char* name)
{
    QWidget* v = forms().txtView;
    return v ? v->findChild<T*>(QLatin1String(name)) : nullptr;
}

QAbstractButton* preferencesButton(const char* name)
{
    QWidget* p = forms().preferences;
    return p ? p->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
}

// The start-up progress text on the splash, shown at once.
void splashInfo(const QString& text)
{
    if (FrmSplash* s = forms().splash)
        s->infoShow(text);
}

// Selects `text` in a list, or shows it as the list's text when the list
// does not hold it.
void comboTextSet(QComboBox* box, const QString& text)
{
    const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row >= 0)
        box->setCurrentIndex(row);
    if (box->isEditable())
        box->setEditText(text);
}

void fontSizesFill()
{
    QComboBox* sizes = viewerControl<QComboBox>("cmbFontSize");
    if (!sizes)
        return;
    const QString current = sizes->currentText();
    sizes->clear();
    for (int size = 6; size <= 72; ++size)
        sizes->addItem(QString::number(size));
    comboTextSet(sizes, current);
}

void reportError(const QString& message)
{
    const QByteArray b = (message + QLatin1Char('\n')).toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

// Hides, unregisters and deletes a window.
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

} // namespace

void startUp()
{
    Forms& f = forms();
    g_startingUp = true;
    g_running = true;
    settingsShadowReset();

    // 1. The splash, centred over the main window (which is created hidden
    //    for that; its own load handler runs now).
    if (!f.main)
        f.main = new FrmMain;
    f.splash = new FrmSplash;
    f.splash->show();
    f.splash->repaint();

    // 2.
    splashInfo(QStringLiteral("Loading program settings..."));

    // 3. Every secondary window, hidden: the settings are applied to their
    //    controls, so all of them must exist before the file is read.
    f.about = new FrmAbout;
    f.del = new FrmDelete;
    f.dialog = new FrmDialog;
    f.dirNew = new FrmDirNew;
    f.indexSettings = new FrmIndexSettings;
    f.infSettings = new FrmInfSettings;
    f.preferences = new FrmPreferences;
    f.toolSettings = new FrmToolSettings;
    f.txtView = new FrmTxtView;
    // (The please-wait window is created when the first long job needs it.)

    // 4.
    fontSizesFill();

    // 5. Settings: positions, colours, the player's device type.
    settingsRead();

    // 6.
    playerStartUp();

    // 7. - 11.
    fontListsFill();

    // 12.
    f.main->show();

    // 13.
    unload(f.splash);
    g_startingUp = false;
}

void fontListsFill()
{
    QComboBox* fonts = viewerControl<QComboBox>("cmbFonts");
    QLabel* standard = viewerControl<QLabel>("lblStandardFont");
    QAbstractButton* load = preferencesButton("chkFontLoad");
    QAbstractButton* sort = preferencesButton("chkFontSort");
    const SettingsStore stored = settingsFromControls();
    const bool loadAll = load ? load->isChecked() : stored.preferences.fontLoad != 0;
    if (!fonts)
        return;

    // 7. The fixed names, with the font the settings named remembered.
    const QString remembered = fonts->currentText();
    fonts->clear();
    QString standardFont = QStringLiteral("Courier");
    fonts->addItems({QStringLiteral("Arial"), QStringLiteral("Courier"), QStringLiteral("FixedSys"),
                     QStringLiteral("MS Sans Serif"), QStringLiteral("Small Fonts"), QStringLiteral("Terminal"),
                     QStringLiteral("Times New Roman"), QStringLiteral("System")});

    // 8. Sorting is offered only when every font is loaded.
    if (sort)
        sort->setEnabled(false);

    // 9.
    if (loadAll) {
        if (sort)
            sort->setEnabled(true);
        fonts->clear();
        standardFont = QStringLiteral("Courier");
        for (const QString& name : systemFonts()) {
            const QString upper = name.toUpper();
            if (upper.contains(QLatin1String("COURIER")) && upper != QLatin1String("COURIER"))
                standardFont = name;
            splashInfo(QStringLiteral("Loading font names...\n") + name);
            fonts->addItem(name);
        }
    }
    if (standard)
        standard->setText(standardFont);

    // 10. Whether or not every font was loaded.
    const bool sortNames = sort ? sort->isChecked() : stored.preferences.fontSort != 0;
    if (sortNames) {
        splashInfo(QStringLiteral("Sorting font names..."));
        fontSort(fonts);
    }

    // 11.
    comboTextSet(fonts, remembered);
}

void fontSort()
{
    if (QComboBox* fonts = viewerControl<QComboBox>("cmbFonts"))
        fontSort(fonts);
}

void fontSort(QComboBox* box)
{
    const int n = box->count();
    for (int i = 0; i + 1 < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            const QString a = box->itemText(i);
            const QString b = box->itemText(j);
            // QString compares UTF-16 code units: by character code, case-sensitive.
            if (b < a) {
                box->setItemText(i, b);
                box->setItemText(j, a);
            }
        }
    }
}

void setSystemFontList(const SystemFontList& list)
{
    fontListOverride() = list;
}

void endSplash()
{
    Forms& f = forms();
    // During start-up the splash stays until start-up closes it.
    if (g_startingUp || !f.splash)
        return;
    FrmSplash* splash = f.splash;
    f.splash = nullptr;
    splash->hide();
    splash->deleteLater(); // may be running one of the splash's own handlers
    if (f.about)
        f.about->show();
}

bool programRunning()
{
    return g_running;
}

void programShutdown()
{
    if (!g_running)
        return;
    g_running = false;
    Forms& f = forms();

    // 1.
    const QString error = settingsWrite();
    if (!error.isEmpty())
        reportError(error + QStringLiteral(" - the settings of this session were not saved."));

    // 2.
    playerShutDown();

    // 3.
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
    unload(f.action);
}

void testProgramStart()
{
    startUp();
}

void testProgramStop()
{
    Forms& f = forms();
    if (f.main)
        f.main->close();
    programShutdown(); // in case the close handler did not run it
    if (f.main) {
        FrmMain* m = f.main;
        f.main = nullptr;
        delete m;
    }
    // A splash ended early is deleted later; do it now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
