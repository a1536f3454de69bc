#include "shell/frmMain.h"

#include "common/codePage.h"
#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "files/guiFileCommands.h"
#include "player/frmKaraoke.h"
#include "player/guiKaraokeCommands.h"
#include "convert/guiConvertCommands.h"
#include "files/guiPopupMenu.h"
#include "index/frmIndexSettings.h"
#include "index/guiIndexCommand.h"
#include "catalog/guiCatalogCommands.h"
#include "miditext/guiMidiTextCommand.h"
#include "player/frmSaveAudio.h"
#include "player/frmSound.h"
#include "player/guiPlayerPanel.h"
#include "player/guiSignedSpinBox.h"
#include "settings/appSettings.h"
#include "shell/windowTitle.h"
#include "shell/frmPleaseWait.h"
#include "shell/frmPreferences.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiElidedLabel.h"
#include "widgets/guiScreenFit.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"
#include "shell/mainLayout.h"
#include "smf/fileSummary.h"
#include "smf/guiInfoArea.h"
#include "smf/guiTextDecoding.h"
#include "viewer/guiViewCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>

#include <chrono>
#include <climits>
#include <cmath>

namespace {

void place(QWidget* w, const mainlayout::Rect& r)
{
    w->setGeometry(twips::toPixels(r.left, r.top, r.width, r.height));
}

void place(QWidget* w, double left, double top, double width, double height)
{
    place(w, mainlayout::Rect{left, top, width, height});
}

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = named(new QLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip = {})
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

const QString kNoTime = QStringLiteral("-:--");

QPalette listPalette(const QWidget* w, const QColor& fore, const QColor& back)
{
    QPalette p = QApplication::palette(w);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Base, back);
        p.setColor(g, QPalette::Window, back);
        p.setColor(g, QPalette::Button, back);
        p.setColor(g, QPalette::Text, fore);
        p.setColor(g, QPalette::WindowText, fore);
        p.setColor(g, QPalette::ButtonText, fore);
    }
    return p;
}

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

// Progress of long jobs shown in the main window. A job may report every
// file it does; while it runs the window shows the latest report five
// times a second (the bar and the status bar repaint at once then, as the
// job keeps the event queue waiting) and lets the event queue run at most
// twenty times a second when the job yields (a click on the cancel button,
// a move of a window). Repainting more often would cost a job of many
// small steps a good part of its time and show nothing one could read.
class FrmMain::MainProgress final : public Progress {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kShowInterval = std::chrono::milliseconds(200);
    static constexpr auto kEventsInterval = std::chrono::milliseconds(50);

    explicit MainProgress(FrmMain& w) : m_w(w) {}

    void setRange(int64_t maximum) override
    {
        m_max = std::max<int64_t>(0, maximum);
        m_barDirty = true;
        showSoon();
    }
    void setValue(int64_t value) override
    {
        m_value = value;
        m_barDirty = true;
        showSoon();
    }
    void setCaption(const QString& text) override { m_w.lblFile->setText(fsys::displayPath(text)); }
    void setStatus(const QString& text) override
    {
        m_status = text;
        m_statusDirty = true;
        showSoon();
    }
    void yield() override
    {
        if (Clock::now() - m_lastEvents < kEventsInterval)
            return;
        showSoon();
        QCoreApplication::processEvents();
        m_lastEvents = Clock::now();
    }
    bool cancelled() const override { return cancelRequested; }

    // Shows what the job reported last.
    void show()
    {
        if (m_barDirty) {
            m_barDirty = false;
            m_w.Progress1->setRange(0, int(std::min<int64_t>(m_max, INT_MAX)));
            int64_t value = std::clamp<int64_t>(m_value, 0, m_max);
            if (m_max > INT_MAX)
                value = int64_t(double(value) * INT_MAX / double(m_max));
            m_w.Progress1->setValue(int(value));
        }
        if (m_statusDirty) {
            m_statusDirty = false;
            m_w.StatusBar1->setText(fsys::displayPath(m_status));
        }
        m_lastShown = Clock::now();
    }

    bool cancelRequested = false;

private:
    // At once outside a job; during one, unless the last showing is recent.
    void showSoon()
    {
        if (!m_w.m_busy || Clock::now() - m_lastShown >= kShowInterval)
            show();
    }

    FrmMain& m_w;
    int64_t m_max = 0;
    int64_t m_value = 0;
    bool m_barDirty = false;
    QString m_status;
    bool m_statusDirty = false;
    Clock::time_point m_lastShown;
    Clock::time_point m_lastEvents;
};

FrmMain::FrmMain(AppSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmMain"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    m_textDecoding = new TextDecodingChoice(this);
    m_area = named(new QWidget(this), "mainArea");
    setCentralWidget(m_area);
    StatusBar1 = named(new StatusBarText(this), "StatusBar1");
    setStatusBar(StatusBar1);

    buildMenus();
    buildBrowser(m_area);
    buildSummaryPanel(m_area);
    buildInfoPanel(m_area);

    playerPoll = named(new QTimer(this), "Timer1");
    playerPoll->setInterval(300);
    playerPoll->start();
    Timer2 = named(new QTimer(this), "Timer2");
    Timer2->setInterval(500);

    m_progress = std::make_unique<MainProgress>(*this);

    setMinimumSize(twips::sizeToPixels(mainlayout::kMinWidth, mainlayout::kMinHeight));
    resize(twips::sizeToPixels(mainlayout::kDesignWidth, mainlayout::kDesignHeight));
    m_area->installEventFilter(this);

    buildAreas();
    wireShellHandlers();

    // Load: start in the current directory, then what the settings say;
    // show the title.
    Dir1->setPath(fsys::currentDirectory());
    settingsLoad();
    connect(&m_settings, &AppSettings::loaded, this, &FrmMain::settingsLoad);
    connect(&m_settings, &AppSettings::changed, this, &FrmMain::settingsShow);
    captionSet();
}

FrmMain::~FrmMain() = default;

void FrmMain::setWindows(const Windows& windows)
{
    m_windows = windows;
    m_viewCommands->setViewer(windows.viewer);
    m_fileCommands->setWindows(windows.del, windows.moveRenameDialog, windows.dirNew);
    m_karaokeCommands->setWindow(windows.karaoke);
    m_midiText->setViewer(windows.viewer);
}

void FrmMain::setCloseGuard(std::function<bool()> guard)
{
    m_closeGuard = std::move(guard);
}

// ---- Construction -----------------------------------------------------------

void FrmMain::buildMenus()
{
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        return named(menu->addAction(caption), name);
    };
    auto separator = [](QMenu* menu, const char* name) { return named(menu->addSeparator(), name); };
    auto topMenu = [this](const char* name, const QString& caption) {
        QMenu* m = named(menuBar()->addMenu(caption), name);
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        return m;
    };

    menFile = topMenu("menFile", tr("&File"));
    menFileCopy = item(menFile, "menFileCopy", tr("&Copy"));
    menFileDelete = item(menFile, "menFileDelete", tr("&Delete"));
    menFileMove = item(menFile, "menFileMove", tr("&Move to directory"));
    menFileRename = item(menFile, "menFileRename", tr("&Rename"));
    menSaveAudio = item(menFile, "menSaveAudio", tr("Save as &audio…"));
    menSep10 = separator(menFile, "menSep10");
    menDirNew = item(menFile, "menDirNew", tr("Create &new directory"));
    menDirDelete = item(menFile, "menDirDelete", tr("D&elete directory"));
    menSep1 = separator(menFile, "menSep1");
    menFileQuit = item(menFile, "menFileQuit", tr("E&xit Corvatune"));

    menView = topMenu("menView", tr("&View"));
    menToolbox = item(menView, "menToolbox", tr("&Tool box"));
    menKaraoke = item(menView, "menKaraoke", tr("&Karaoke window"));
    menKaraoke->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    menSep6 = separator(menView, "menSep6");
    menIndexView = item(menView, "menIndexView", tr("&Any Corvatune file"));
    menSep9 = separator(menView, "menSep9");
    menMainIndexView = item(menView, "menMainIndexView", tr("Main &index file"));
    menMidiTextView = item(menView, "menMidiTextView", tr("&MIDI Text file"));
    menErrorView = item(menView, "menErrorView", tr("&Error log"));

    menTools = topMenu("menTools", tr("&Tools"));
    menIndexCreate = item(menTools, "menIndexCreate", tr("Create &index for selected directory"));
    menIndexSettings = item(menTools, "menIndexSettings", FrmIndexSettings::menuCaption());
    menSep5 = separator(menTools, "menSep5");
    menToolMedley = item(menTools, "menToolMedley", tr("Create a &medley"));
    menConvertTracksToMidi = item(menTools, "menConvertTracksToMidi", tr("&Separate tracks to MIDI files"));
    menConvertMidiToText = item(menTools, "menConvertMidiToText", tr("MIDI to Text &conversion"));
    menSep8 = separator(menTools, "menSep8");
    menConvertRepair = item(menTools, "menConvertRepair", tr("KV PlugIn - &Repair file"));
    menConvertType = item(menTools, "menConvertType", tr("KV PlugIn - &File type conversion"));
    menConvertTrim = item(menTools, "menConvertTrim", tr("KV PlugIn - &Trim silence at start and end of song"));
    menSep7 = separator(menTools, "menSep7");
    menToolsSettings = item(menTools, "menToolsSettings", tr("T&ool settings"));

    menOptions = topMenu("menOptions", tr("&Options"));
    menCopyrightSignatures = item(menOptions, "menCopyrightSignatures", tr("&Copyright signature keys"));
    menSep2 = separator(menOptions, "menSep2");
    menErrorClear = item(menOptions, "menErrorClear", tr("&Delete error log"));
    menSep3 = separator(menOptions, "menSep3");
    menProgramPreferences = item(menOptions, "menProgramPreferences", FrmPreferences::menuCaption());
    // The sound options window is made once and kept: it finishes taking a
    // SoundFont that loads in the background also after it was closed.
    connect(item(menOptions, "menSound", FrmSound::menuCaption()), &QAction::triggered, this, [this] {
        auto* sound = findChild<FrmSound*>(QStringLiteral("frmSound"), Qt::FindDirectChildrenOnly);
        if (!sound)
            sound = new FrmSound(this);
        sound->show();
        sound->raise();
        sound->activateWindow();
    });
    menCodePage = named(menOptions->addMenu(tr("Text &code page")), "menCodePage");

    menAbout = topMenu("menAbout", tr("&Help"));
    menAboutHelp = item(menAbout, "menAboutHelp", tr("&How to use Corvatune?"));
    menAboutDevelopment = item(menAbout, "menAboutDevelopment", tr("&Development information"));
    menSep4 = separator(menAbout, "menSep4");
    menHelpAbout = item(menAbout, "menHelpAbout", tr("&About Corvatune"));
    menAboutKV = named(menAbout->addMenu(tr("&About KV PlugIns")), "menAboutKV");
    const char* kvNames[] = {nullptr, "menAboutKVP_1", "menAboutKVP_2", "menAboutKVP_3", "menAboutKVP_4"};
    const QString kvCaptions[] = {{}, tr("Kesto Varns' MIDI&0TO1"), tr("Kesto Varns' MIDI&1TO0"),
                                  tr("Kesto Varns' MIDI&FIX"), tr("Kesto Varns' MIDI&TRIM")};
    for (int i = 1; i <= 4; ++i)
        menAboutKVP[size_t(i)] = item(menAboutKV, kvNames[i], kvCaptions[i]);

    // Commands without a function.
    for (QAction* a : {menToolbox, menToolMedley})
        a->setEnabled(false);

    // The lists' pop-up menu: not in the menu bar; its elements are added
    // behind the hidden template element 0.
    menFilePop = named(new QMenu(tr("Pop-up menu"), this), "menFilePop");
    QAction* tmpl = named(menFilePop->addSeparator(), "menPop1_0");
    tmpl->setVisible(false);
    menPop1.push_back(tmpl);
}

void FrmMain::buildBrowser(QWidget* area)
{
    const mainlayout::Design d;
    Drive1 = named(new DriveListBox(area), "Drive1");
    place(Drive1, d.drive1);
    Dir1 = named(new DirListBox(area), "Dir1");
    indexDirList = named(new DirListBox(area), "Dir3");
    indexDirList->setToolTip(tr("Indexing this directory..."));
    indexDirList->hide();
    File1 = named(new FileListBox(area), "File1");
    File1->setPattern(QStringLiteral("*.mid;*.midi;*.kar;*.rmi"));

    lblFileCount = label(area, "lblFileCount", tr("# files in directory"));
    lblFileCount->setToolTip(tr("Number of files in the selected directory"));
    lblDirCount = label(area, "lblDirCount", tr("# sub-directories"));
    lblDirCount->setToolTip(tr("Number of sub-directories in the selected directory"));

    const QStyle::StandardPixmap icons[] = {QStyle::SP_ArrowRight, QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_TrashIcon, QStyle::SP_FileIcon, QStyle::SP_FileIcon};
    const QString tips[] = {tr("Move the selected file to another directory"), tr("Rename the selected file"),
                            tr("Delete the selected file"), tr("Copy the selected file"), {}};
    const char* names[] = {"cmdFile_0", "cmdFile_1", "cmdFile_2", "cmdFile_3", "cmdFile_4"};
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = button(area, names[i], {}, tips[i]);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setIconSize(QSize(twips::toPixelsX(240), twips::toPixelsY(240)));
        cmdFile[size_t(i)] = b;
    }
    cmdFile[4]->hide();   // has no function

    cmdIndexCancel = button(area, "cmdIndexCancel", tr("Cancel Indexing"));
    cmdIndexCancel->hide();

    lblFile = named(new CaptionLabel(area), "lblFile");
    lblFile->setTextFormat(Qt::PlainText);
    {
        // Transparent with the window's text colour when idle; opaque with
        // white text on dark blue while busy (fileLabelBlink).
        QPalette p = lblFile->palette();
        p.setColor(QPalette::Window, colorFromValue(0x800000));
        lblFile->setPalette(p);
    }
    Progress1 = named(new QProgressBar(area), "Progress1");
    Progress1->setTextVisible(false);
    Progress1->hide();

    Slider1 = named(new QSlider(Qt::Vertical, area), "Slider1");
    Slider1->setRange(0, mainlayout::kSliderMax);
    Slider1->setInvertedAppearance(true);   // 0 at the top, like the split
    Slider1->setPageStep(100);
    Slider1->setValue(mainlayout::kDesignSplit);
}

void FrmMain::buildSummaryPanel(QWidget* area)
{
    summaryPanel = panel(area, "Picture1");
    lblMidiFormat = label(summaryPanel, "lblMidiFormat");
    lblTracks = label(summaryPanel, "lblTracks");
    lblTimeFormat = label(summaryPanel, "lblTimeFormat");
    lblResolution = label(summaryPanel, "lblResolution");

    playerBox = panel(summaryPanel, "Picture3");
    QWidget* p = playerBox;
    lblFileSize = label(p, "lblFileSize");
    place(lblFileSize, 60, 0, 1200, 195);
    lblMidiTime = label(p, "lblMidiTime", kNoTime);
    lblMidiTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMidiTime->setToolTip(tr("Length of the file at its own tempo"));
    place(lblMidiTime, 1320, 0, 1455, 195);
    lblFileDate = label(p, "lblFileDate");
    place(lblFileDate, 60, 195, 2715, 195);

    lblCount = label(p, "lblCount", kNoTime);
    QFont big = lblCount->font();
    big.setPointSizeF(18);
    big.setBold(true);
    lblCount->setFont(big);
    place(lblCount, 60, 435, 1500, 465);
    lblDisplayMode = label(p, "lblDisplayMode", QStringLiteral("P"));
    lblDisplayMode->setAlignment(Qt::AlignCenter);
    lblDisplayMode->setFrameShape(QFrame::Box);
    place(lblDisplayMode, 1620, 435, 240, 225);
    lblPlayDuration = label(p, "lblPlayDuration", kNoTime);
    lblPlayDuration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblPlayDuration, 1920, 435, 855, 225);
    lblPlayRemain = label(p, "lblPlayRemain", kNoTime);
    lblPlayRemain->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    place(lblPlayRemain, 1920, 675, 855, 225);

    cmdPlay = button(p, "cmdPlay", {}, tr("Play"));
    cmdPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    place(cmdPlay, 60, 960, 600, 360);
    cmdPause = button(p, "cmdPause", {}, tr("Pause"));
    cmdPause->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    place(cmdPause, 690, 960, 600, 360);
    cmdStop = button(p, "cmdStop", {}, tr("Stop"));
    cmdStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    place(cmdStop, 1320, 960, 600, 360);
    cmdGMreset = button(p, "cmdGMreset", tr("GM"), tr("GM reset"));
    place(cmdGMreset, 1950, 960, 825, 360);
    chkAutoPlay = named(new QCheckBox(tr("Auto play"), p), "chkAutoPlay");
    place(chkAutoPlay, 60, 1365, 1215, 255);

    // Key and tempo for singers, and the way to the karaoke window.
    chkKeyLock = named(new QCheckBox(tr("Lock"), p), "chkKeyLock");
    chkKeyLock->setToolTip(tr("Keep the key and the tempo for the next songs"));
    place(chkKeyLock, 1335, 1365, 825, 255);
    cmdKaraoke = button(p, "cmdKaraoke", QString(QChar(0x266A)), tr("Karaoke window (Ctrl+K)"));
    QFont note = cmdKaraoke->font();
    note.setPointSizeF(11);
    cmdKaraoke->setFont(note);
    place(cmdKaraoke, 2220, 1335, 555, 315);
    const QString keyTip = tr("Key for singers: semitones up (+) or down (-); the drums stay as they are");
    lblTranspose = label(p, "lblTranspose", tr("Key"));
    lblTranspose->setToolTip(keyTip);
    place(lblTranspose, 60, 1695, 315, 285);
    spnTranspose = named(new SignedSpinBox(p), "spnTranspose");
    spnTranspose->setToolTip(keyTip);
    place(spnTranspose, 390, 1680, 690, 330);
    const QString tempoTip = tr("Tempo for singers: 50 % to 200 % of the song's own tempo");
    lblTempo = label(p, "lblTempo", tr("Tempo"));
    lblTempo->setToolTip(tempoTip);
    place(lblTempo, 1170, 1695, 555, 285);
    spnTempo = named(new QSpinBox(p), "spnTempo");
    spnTempo->setToolTip(tempoTip);
    spnTempo->setSuffix(QStringLiteral(" %"));
    spnTempo->setSingleStep(5);
    place(spnTempo, 1740, 1680, 1035, 330);
    lblTranspose->setBuddy(spnTranspose);
    lblTempo->setBuddy(spnTempo);
}

void FrmMain::buildInfoPanel(QWidget* area)
{
    infoPane = named(new QPlainTextEdit(area), "Text1");
    infoPane->setReadOnly(true);
    infoPane->setUndoRedoEnabled(false);

    lblCopyright = named(new ElidedLabel(tr("Copyright"), area), "lblCopyright");
    lblCopyright->setAlignment(Qt::AlignCenter);
    lblCopyright->hide();
    // The alert takes the room its text needs when it shows, and gives it
    // back when it hides.
    lblCopyright->installEventFilter(this);

    infoButtons = panel(area, "Picture2");
    chkMoreInfo = named(new QCheckBox(tr("Info lock"), infoButtons), "chkMoreInfo");
    chkMoreInfo->setToolTip(tr("Start scanning a file for information when it is selected"));
    place(chkMoreInfo, 60, 0, 1215, 300);
    cmdMoreInfo = button(infoButtons, "cmdMoreInfo", tr("More info"),
                         tr("Show embedded MIDI information. Use 'Info settings' to select the "
                            "information that you want to see"));
    place(cmdMoreInfo, 60, 360, 1215, 330);
    cmdInfoSettings = button(infoButtons, "cmdInfoSettings", tr("Info settings"));
    place(cmdInfoSettings, 60, 750, 1215, 330);
    cmdCopyText = button(infoButtons, "cmdCopyText", tr("Copy"), tr("Copy (selected) information to the Clipboard"));
    place(cmdCopyText, 60, 1140, 1215, 330);
    cmdInfoFont = button(infoButtons, "cmdInfoFont", tr("Bold font"));
    place(cmdInfoFont, 60, 1530, 1215, 330);
}

void FrmMain::buildAreas()
{
    m_infoArea = new InfoArea({chkMoreInfo, cmdMoreInfo, cmdCopyText, lblCopyright, Timer2}, m_settings,
                              m_selection, *this, *this, *this, this);
    m_player = new PlayerPanel({cmdPlay, cmdPause, cmdStop, cmdGMreset, chkAutoPlay, lblCount, lblPlayDuration,
                                lblPlayRemain, lblDisplayMode, playerPoll, spnTranspose, spnTempo, chkKeyLock},
                               m_settings, m_selection, *this, this);
    m_summary = new SelectionSummary(
        {lblFileSize, lblFileDate, lblMidiTime, lblMidiFormat, lblTracks, lblTimeFormat, lblResolution},
        {*this, *this, m_selection, *this, *this, *m_infoArea, *m_player}, this);
    ViewCommands::Menu view;
    view.menIndexView = menIndexView;
    view.menMainIndexView = menMainIndexView;
    view.menMidiTextView = menMidiTextView;
    view.menErrorView = menErrorView;
    view.menCopyrightSignatures = menCopyrightSignatures;
    view.menErrorClear = menErrorClear;
    view.menAboutHelp = menAboutHelp;
    view.menAboutDevelopment = menAboutDevelopment;
    view.menAboutKVP = menAboutKVP;
    m_viewCommands = new ViewCommands(view, this);
    m_fileCommands = new FileCommands(
        {menFileCopy, menFileDelete, menFileMove, menFileRename, menDirNew, menDirDelete,
         {cmdFile[0], cmdFile[1], cmdFile[2], cmdFile[3]}},
        {m_settings, m_selection, *this, *this, *this, *this, *this, *m_player, *this}, this);
    m_karaokeCommands = new KaraokeCommands({menKaraoke, cmdKaraoke}, this);

    // The code page of MIDI texts: the pane and the alert show their texts again.
    m_codePageMenu = new CodePageMenu(menCodePage, *m_textDecoding, *this, this);
    m_infoArea->setTextDecoding(m_textDecoding);
    connect(m_textDecoding, &TextDecodingChoice::changed, this, &FrmMain::infoRedecode);
    m_convertCommands = new ConvertCommands({menConvertRepair, menConvertType, menConvertTrim, menConvertTracksToMidi},
                                            {m_settings, m_selection, *this, *this, *this, this}, this);

    m_midiText = new MidiTextCommand({menConvertMidiToText, lblFile}, {m_selection, *this, *this, *this}, this);
    m_indexCommand = new IndexCommand(
        {menIndexCreate, Drive1, Dir1, indexDirList, File1, lblFileCount, lblDirCount, cmdIndexCancel, playerPoll, Timer2,
         {lblFileSize, lblFileDate, lblMidiTime, lblMidiFormat, lblTracks, lblTimeFormat, lblResolution}},
        {m_settings, *this, *this, *this}, this);
    catalogCommandsBuild();

    // The pop-up menu is built last: it copies the captions of the menu
    // items as they are now.
    PopupMenu::Items pop;
    pop.menFileMove = menFileMove;
    pop.menFileRename = menFileRename;
    pop.menFileCopy = menFileCopy;
    pop.menFileDelete = menFileDelete;
    pop.menSep1 = menSep1;
    pop.menDirNew = menDirNew;
    pop.menDirDelete = menDirDelete;
    pop.menConvertTracksToMidi = menConvertTracksToMidi;
    pop.menConvertMidiToText = menConvertMidiToText;
    pop.menConvertRepair = menConvertRepair;
    pop.menConvertType = menConvertType;
    pop.menConvertTrim = menConvertTrim;
    m_popupMenu = new PopupMenu({menFilePop, &menPop1, File1, Dir1}, pop, *this, *this, this);
}

void FrmMain::wireShellHandlers()
{
    connect(Drive1, &DriveListBox::pathChanged, this, &FrmMain::Drive1_Change);
    connect(Dir1, &DirListBox::pathChanged, this, &FrmMain::Dir1_Change);
    connect(Dir1, &DirListBox::keyPressed, this, &FrmMain::Dir1_KeyPress);
    connect(Dir1, &DirListBox::mouseUp, this, [this](Qt::MouseButton b, const QPoint&) { Dir1_MouseUp(b); });
    connect(Dir1, &DirListBox::dblClick, this, [this] { Dir1->openHighlighted(); });
    connect(indexDirList, &DirListBox::pathChanged, this, &FrmMain::indexDirList_Change);
    connect(File1, &FileListBox::pathChanged, this, &FrmMain::File1_PathChange);
    connect(File1, &FileListBox::clicked, this, &FrmMain::File1_Click);
    connect(File1, &FileListBox::dblClick, m_infoArea, &InfoArea::cmdMoreInfo_Click);

    connect(cmdCopyText, &QPushButton::clicked, this, &FrmMain::cmdCopyText_Click);
    connect(cmdInfoFont, &QPushButton::clicked, this, &FrmMain::cmdInfoFont_Click);
    connect(cmdInfoSettings, &QPushButton::clicked, this, &FrmMain::cmdInfoSettings_Click);
    connect(infoPane, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_infoWriting)
            infoResyncFromPane();
    });

    // The file caption shows the selected file, as does the status bar.
    connect(&m_selection, &FileSelection::selectionChanged, this, [this](const QString& path) {
        lblFile->setText(fsys::displayPath(path));
        statusShow(fsys::displayPath(path));
        if (path.isEmpty())
            captionSet();   // the file was moved or deleted: the title alone
    });

    connect(Slider1, &QSlider::valueChanged, this, [this] {
        layoutControls();
        splitStore();
    });
    connect(cmdIndexCancel, &QPushButton::clicked, this, [this] { m_progress->cancelRequested = true; });

    connect(menFileQuit, &QAction::triggered, this, &FrmMain::menFileQuit_Click);
    connect(menSaveAudio, &QAction::triggered, this, &FrmMain::menSaveAudio_Click);
    connect(menHelpAbout, &QAction::triggered, this, [this] { showWindow(m_windows.about); });
    connect(menIndexSettings, &QAction::triggered, this, [this] { showWindow(m_windows.indexSettings); });
    connect(menToolsSettings, &QAction::triggered, this, [this] { showWindow(m_windows.toolSettings); });
    connect(menProgramPreferences, &QAction::triggered, this, [this] { showWindow(m_windows.preferences); });
}

void FrmMain::showWindow(QWidget* w)
{
    if (!w)
        return;
    w->show();
    w->raise();
    w->activateWindow();
}

// ---- Settings -------------------------------------------------------------------

void FrmMain::settingsLoad()
{
    const SettingsShowing showing(m_showing);
    const SettingsStore::Main& m = m_settings.values().main;

    // The browser's directory: the drive's root first, then the directory
    // itself; the drive list then shows the directory's drive.
    if (!m.dir.isEmpty() && Dir1->path() != m.dir) {
        Dir1->setPath(Drive1->driveOf(m.dir));
        Dir1->setPath(m.dir);
        const QSignalBlocker block(Drive1); // the directory is already there
        Drive1->setPath(m.dir);
    }

    const QPoint pos(twips::toPixelsX(m.windowPositionX), twips::toPixelsY(m.windowPositionY));
    const QSize size(std::max(1, twips::toPixelsX(m.windowSizeX)), std::max(1, twips::toPixelsY(m.windowSizeY)));
    if (this->size() != size)
        resize(size);
    if (this->pos() != pos)
        move(pos);
    if (isVisible())
        keepOnScreen(this);   // a hidden window is kept on the screen when it shows
    Slider1->setValue(m.windowSplit);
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
    const SettingsStore::Preferences& p = m_settings.values().preferences;
    boldShow(Dir1, p.dirBold);
    boldShow(Drive1, p.dirBold);
    boldShow(File1, p.fileBold);
    boldShow(infoPane, p.infoBold);
    listColorsShow();
}

// The list colours (colorsUser), or the system's window colours when the
// preferences ask for them (colorsWindows).
void FrmMain::listColorsShow()
{
    const SettingsStore::Preferences& p = m_settings.values().preferences;
    const bool windows = p.windowsColors == 1;
    const QColor windowText = colorFromValue(uint32_t(kSysColorWindowText));
    const QColor window = colorFromValue(uint32_t(kSysColorWindow));
    const struct {
        QWidget* list;
        int32_t fore, back;
    } lists[] = {
        {Drive1, p.colorDirF, p.colorDirB}, {Dir1, p.colorDirF, p.colorDirB},
        {indexDirList, p.colorFileF, p.colorFileB}, {File1, p.colorFileF, p.colorFileB},
        {infoPane, p.colorInfoF, p.colorInfoB},
    };
    for (const auto& l : lists) {
        const QColor fore = windows ? windowText : colorFromValue(uint32_t(l.fore));
        const QColor back = windows ? window : colorFromValue(uint32_t(l.back));
        const QPalette& now = l.list->palette();
        if (now.color(QPalette::Active, QPalette::Text) != fore || now.color(QPalette::Active, QPalette::Base) != back
            || now.color(QPalette::Inactive, QPalette::Text) != fore
            || now.color(QPalette::Inactive, QPalette::Base) != back)
            l.list->setPalette(listPalette(l.list, fore, back));
    }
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
    const QString dir = Dir1->path();
    if (!dir.isEmpty())
        m_settings.change([&](SettingsStore& s) { s.main.dir = dir; });
}

void FrmMain::splitStore()
{
    const int split = Slider1->value();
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

// ---- Layout -------------------------------------------------------------------

bool FrmMain::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_area && e->type() == QEvent::Resize)
        layoutControls();
    if (watched == lblCopyright && (e->type() == QEvent::Show || e->type() == QEvent::Hide))
        QTimer::singleShot(0, this, &FrmMain::layoutControls);
    return QMainWindow::eventFilter(watched, e);
}

void FrmMain::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // The lists' palettes are set explicitly, so they would keep the old
    // theme's colours; the user's own colours stay as they are.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::ApplicationPaletteChange)
        listColorsShow();
}

void FrmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    layoutControls();
    if (isVisible())
        geometryStore();
}

void FrmMain::layoutControls()
{
    // A hidden window has no real size yet: laying it out now would clamp
    // the splitter to a window that does not exist. Showing it lays it out.
    if (m_layingOut || !isVisible())
        return;
    m_layingOut = true;

    mainlayout::Input in;
    in.minimized = isMinimized();
    in.windowWidth = twips::fromPixelsX(width());
    in.windowHeight = twips::fromPixelsY(height());
    in.clientWidth = twips::fromPixelsX(m_area->width());
    in.statusBarTop = twips::fromPixelsY(m_area->height());
    in.sliderValue = Slider1->value();
    if (lblCopyright->isVisibleTo(this))
        in.copyrightNeeded = twips::fromPixelsX(lblCopyright->sizeHint().width());
    in.dirCountNeeded = twips::fromPixelsX(lblDirCount->fontMetrics().horizontalAdvance(lblDirCount->text()) + 4);
    const mainlayout::Result r = mainlayout::compute(in);

    if (r.resize) {
        resize(std::max(width(), twips::toPixelsX(r.newWidth)), std::max(height(), twips::toPixelsY(r.newHeight)));
    } else if (r.laidOut) {
        {
            const QSignalBlocker block(Slider1);
            Slider1->setValue(r.sliderValue);
        }
        splitStore();
        place(Slider1, r.slider);
        place(summaryPanel, r.summaryPanel);
        place(File1, r.file1);
        place(indexDirList, r.indexDirList);
        place(Dir1, r.dir1);
        place(playerBox, r.playerBox);
        QLabel* summary[] = {lblMidiFormat, lblTracks, lblTimeFormat, lblResolution};
        for (size_t i = 0; i < 4; ++i)
            place(summary[i], r.summaryLabels[i]);
        place(lblFile, r.lblFile);
        place(Progress1, r.progress1);
        place(infoButtons, r.infoButtons);
        place(infoPane, r.infoPane);
        place(lblFileCount, r.lblFileCount);
        place(lblDirCount, r.lblDirCount);
        place(lblCopyright, r.lblCopyright);
        for (size_t i = 0; i < 4; ++i)
            place(cmdFile[i], r.cmdFile[i]);
        place(cmdFile[4], mainlayout::Rect{r.cmdFile[3].right(), r.cmdFile[3].top, 0, 0});
        place(cmdIndexCancel, r.cmdIndexCancel);
        cmdIndexCancel->raise();
        Progress1->raise();
    }
    m_layingOut = false;
}


// ---- Activation and closing ---------------------------------------------------

bool FrmMain::event(QEvent* e)
{
    const bool done = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return done;
}

void FrmMain::Form_Activate()
{
    // Keep the window on the screen.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        if (const QScreen* s = screen()) {
            const QRect sg = s->geometry();
            QRect fg = frameGeometry();
            if (fg.width() > sg.width()) {
                resize(width() - (fg.width() - sg.width()), height());
                move(sg.topLeft());
                fg = frameGeometry();
            }
            int left = fg.left() - sg.left();
            int top = fg.top() - sg.top();
            if (left + fg.width() > sg.width())
                left = sg.width() - fg.width();
            if (top + fg.height() > sg.height())
                top = sg.height() - fg.height();
            top = std::max(top, 0);
            left = std::max(left, 0);
            if (QPoint(left, top) + sg.topLeft() != fg.topLeft())
                move(QPoint(left, top) + sg.topLeft());
        }
    }

    // A dialog left open behind the main window closes when the user comes back.
    for (QWidget* w : m_windows.hiddenOnActivate)
        if (w)
            w->hide();

    Dir1->refresh();
}

void FrmMain::closeEvent(QCloseEvent* e)
{
    // A job that yields to the event queue (the index builder) is still on
    // the stack and works with the other windows: unloading them now would
    // pull them away under it. The job is asked to stop, and the window
    // closes as soon as the job hands the commands back (controlsOn).
    if (m_busy) {
        m_closePending = true;
        m_progress->cancelRequested = true;
        e->ignore();
        return;
    }
    // The program's shutdown; it may keep the window open (the settings
    // could not be written, and the user is told so in the status bar).
    if (m_closeGuard && !m_closeGuard()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

void FrmMain::menFileQuit_Click()
{
    close();
}

// ---- Browser ------------------------------------------------------------------

void FrmMain::Drive1_Change()
{
    const QString newDrive = Drive1->path();
    const QString oldDir = Dir1->path();
    const QString oldDrive = Drive1->driveOf(oldDir);
    // Go to the directory last visited on that drive, or its root.
    const QString target = m_driveDirs.value(newDrive, newDrive);
    if (Dir1->setPath(target) || (target != newDrive && Dir1->setPath(newDrive)))
        return;
    // Drive not ready: the old drive and directory stay.
    const QSignalBlocker block(Drive1);
    Drive1->setPath(oldDrive);
}

void FrmMain::Dir1_Change()
{
    const QString dir = Dir1->path();
    m_driveDirs.insert(Drive1->driveOf(dir), dir);
    if (!m_showing)
        dirStore();
    File1->setPath(dir);

    // No file is selected now.
    fileCommandsEnable(false);
    convertCommandsOff();
}

void FrmMain::Dir1_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        Dir1->openHighlighted();
}

// (The right button opens the lists' pop-up menu: files/guiPopupMenu.h.)
void FrmMain::Dir1_MouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton && m_settings.values().preferences.singleClick == 1)
        Dir1->openHighlighted();
}

void FrmMain::File1_PathChange()
{
    // Only an empty directory can be deleted. Files that the list does not
    // show (other types, hidden ones) count too.
    const bool listsEmpty = File1->entryCount() == 0 && Dir1->entryCount() == 0;
    const bool dirEmpty = listsEmpty
        && fsys::directoryEmpty(File1->path());
    menDirDelete->setEnabled(dirEmpty);
    File1->setPattern(QStringLiteral("*.mid;*.midi;*.kar;*.rmi"));
    if (!Dir1->isHidden() || m_settings.values().index.displayRefresh == 1)
        countsShow(indexDirList->isHidden() ? Dir1 : indexDirList);
}

void FrmMain::indexDirList_Change()
{
    File1->setPath(indexDirList->path());
    if (m_settings.values().index.displayRefresh == 1)
        countsShow(indexDirList);
}

void FrmMain::countsShow(const DirListBox* dirs)
{
    lblFileCount->setText(QString::number(File1->entryCount()) + tr(" files in directory"));
    lblDirCount->setText(QString::number(dirs->entryCount()) + tr(" sub-directories"));
}

void FrmMain::File1_Click()
{
    m_summary->File1_Click();
}

// ---- SelectionHost -----------------------------------------------------------------

bool FrmMain::indexRunning() const
{
    return cmdIndexCancel->isVisible();
}

void FrmMain::fileCountShow(bool loading)
{
    if (loading) {
        lblFileCount->setText(QStringLiteral("Loading file..."));
        lblFileCount->repaint();
    } else {
        lblFileCount->setText(QString::number(File1->entryCount()) + QStringLiteral(" files in directory"));
    }
}

void FrmMain::menSaveAudio_Click()
{
    const QString name = fileListFileName();
    if (name.isEmpty()) {
        QMessageBox::information(this, tr("Save as audio"), tr("Select a MIDI file in the file list first."));
        return;
    }
    // The dialog lives until it is closed; a second one for another song may run beside it.
    auto* dialog = new FrmSaveAudio(fsys::joinPath(fileListFolder(), name), spnTranspose->value(), spnTempo->value(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

QString FrmMain::fileListFileName() const
{
    return File1->fileName();
}

// ---- FileListView ----------------------------------------------------------------

QString FrmMain::fileListFolder() const
{
    return File1->path();
}

int FrmMain::fileCount() const
{
    return File1->entryCount();
}

int FrmMain::fileListIndex() const
{
    return File1->listIndex();
}

void FrmMain::fileListSelect(int row)
{
    File1->setListIndex(row);
}

int FrmMain::fileListRow(const QString& fileName) const
{
    return File1->rowOf(fileName);
}

void FrmMain::fileListRefresh()
{
    File1->refresh();
}

// ---- FolderListView --------------------------------------------------------------

QString FrmMain::dirListFolder() const
{
    return Dir1->path();
}

int FrmMain::dirCount() const
{
    return Dir1->entryCount();
}

void FrmMain::catalogCommandsBuild()
{
    CatalogCommands::Hooks h;
    h.select = [this](const QString& path) { return browserSelect(path); };
    h.currentFolder = [this] { return Dir1->path(); };
    h.play = [this](const QString& path) {
        if (browserSelect(path))
            m_player->playFile();
    };
    h.confirmDeletes = [this] { return m_settings.values().preferences.deleteAlert == 1; };
    h.progress = [this]() -> Progress& { return progress(); };
    h.busy = [this](bool busy) {
        progressBarShow(busy);
        busy ? controlsOff() : controlsOn();
    };
    h.status = [this](const QString& text) { statusShow(text); };
    m_catalogCommands = new CatalogCommands(*this, *menTools, std::move(h));
}

bool FrmMain::browserSelect(const QString& path)
{
    const QString folder = fsys::folderOf(path), name = fsys::fileNameOf(path);
    if (!fsys::fileInfo(path).isFile || !Dir1->setPath(folder))
        return false;
    File1->refresh();   // the folder may have been shown already, before the file came or went
    {
        const QSignalBlocker block(Drive1);   // the directory is already there
        Drive1->setPath(folder);
    }
    for (int row = 0; row < File1->count(); ++row) {
        if (File1->item(row)->data(Qt::UserRole).toString() == name) {
            File1->setListIndex(row);
            File1->setFocus();
            return true;
        }
    }
    return false;
}

bool FrmMain::dirListOpen(const QString& path)
{
    if (!Dir1->setPath(path))
        return false;
    const QSignalBlocker block(Drive1); // the directory is already there
    Drive1->setPath(path);
    return true;
}

void FrmMain::dirListRefresh()
{
    Dir1->refresh();
    File1_PathChange();   // the counts, and whether the folder can be deleted
}

// ---- Information pane ---------------------------------------------------------

void FrmMain::cmdCopyText_Click()
{
    const QTextCursor c = infoPane->textCursor();
    QString text = c.hasSelection() ? c.selectedText() : infoPane->toPlainText();
    text.replace(QChar::ParagraphSeparator, '\n');
    text.replace(QChar::LineSeparator, '\n');
    QGuiApplication::clipboard()->setText(text);
}

void FrmMain::cmdInfoFont_Click()
{
    // The pane's bold font is a setting (InfoBold): the pane and the
    // preferences follow it.
    m_settings.change([](SettingsStore& s) { s.preferences.infoBold = !s.preferences.infoBold; });
}

void FrmMain::cmdInfoSettings_Click()
{
    showWindow(m_windows.infSettings);
}

void FrmMain::infoClear()
{
    m_infoWriting = true;
    m_infoBytes.clear();
    m_infoPage = -1;
    infoPane->clear();
    m_infoWriting = false;
}

void FrmMain::infoAppend(std::string_view bytes)
{
    if (bytes.empty())
        return;
    // A CR LF split over two calls shows as one line break: the CR has
    // already broken the line.
    std::string_view shown = bytes;
    if (!m_infoBytes.empty() && m_infoBytes.back() == '\r' && shown.front() == '\n')
        shown.remove_prefix(1);
    m_infoBytes.append(bytes);

    // The code page is settled on the whole report, as the batch tool
    // does; when the new text changes it, the pane is shown anew.
    const textcodec::CodePage page = textcodec::settledPage(m_textDecoding->value(), m_infoBytes);
    if (m_infoPage >= 0 && int(page) != m_infoPage) {
        infoRedecode();
        return;
    }
    m_infoPage = int(page);
    infoPane->setToolTip(textcodec::pageNote(m_textDecoding->value(), page));
    QString text = textcodec::decode(shown, page);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    m_infoWriting = true;
    QTextCursor c(infoPane->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
    m_infoWriting = false;
}

std::string FrmMain::infoBytes() const
{
    return m_infoBytes;
}

void FrmMain::infoRedecode()
{
    const textcodec::CodePage page = textcodec::settledPage(m_textDecoding->value(), m_infoBytes);
    m_infoPage = int(page);
    infoPane->setToolTip(textcodec::pageNote(m_textDecoding->value(), page));
    QString text = textcodec::decode(m_infoBytes, page);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\r', '\n');
    m_infoWriting = true;
    infoPane->setPlainText(text);
    m_infoWriting = false;
}

void FrmMain::infoResyncFromPane()
{
    // Someone changed the pane directly: its text is the report now.
    QString text = infoPane->toPlainText();
    text.replace('\n', QStringLiteral("\r\n"));
    m_infoBytes = toCp1252(text);
}

void FrmMain::statusShow(const QString& text)
{
    StatusBar1->setText(text);
}

// ---- Window caption, busy handling, commands -----------------------------------

void FrmMain::captionSet()
{
    setWindowTitle(mainCaption(fsys::displayPath(File1->fileName())));
}

void FrmMain::controlsOff()
{
    m_busy = true;
    m_progress->cancelRequested = false;
    for (QMenu* m : {menFile, menView, menTools, menOptions, menAbout})
        m->menuAction()->setEnabled(false);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             cmdPlay, cmdStop, cmdPause, cmdGMreset, chkAutoPlay, cmdMoreInfo, cmdInfoSettings, cmdInfoFont,
             chkMoreInfo})
        b->setEnabled(false);
    for (QWidget* c : std::initializer_list<QWidget*>{spnTranspose, spnTempo, chkKeyLock})
        c->setEnabled(false);
    repaint();
    if (!m_pleaseWaitWindow)
        m_pleaseWaitWindow = std::make_unique<PleaseWaitWindow>(this);
    m_pleaseWaitWindow->show();
    m_pleaseWaitWindow->repaint();
}

void FrmMain::controlsOn()
{
    m_progress->show();   // the job's last report
    for (QMenu* m : {menFile, menView, menTools, menOptions, menAbout})
        m->menuAction()->setEnabled(true);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             cmdPlay, cmdStop, cmdPause, cmdGMreset, chkAutoPlay, cmdMoreInfo, cmdInfoSettings, cmdInfoFont,
             chkMoreInfo})
        b->setEnabled(true);
    for (QWidget* c : std::initializer_list<QWidget*>{spnTranspose, spnTempo, chkKeyLock})
        c->setEnabled(true);
    m_player->playableShow();   // Play stays off without a synthesizer
    repaint();
    if (m_pleaseWaitWindow)
        m_pleaseWaitWindow->hide();
    m_busy = false;
    if (m_closePending) {
        // Closed while the job ran: close now that it is over (after the
        // job's handler has returned).
        m_closePending = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void FrmMain::fileLabelBlink()
{
    const bool opaque = !lblFile->autoFillBackground();
    lblFile->setAutoFillBackground(opaque);
    QPalette p = lblFile->palette();
    p.setColor(QPalette::WindowText, opaque ? QColor(Qt::white) : palette().color(QPalette::WindowText));
    lblFile->setPalette(p);
    lblFile->repaint();
}

Progress& FrmMain::progress()
{
    return *m_progress;
}

void FrmMain::progressBarShow(bool shown)
{
    if (shown)
        Progress1->setValue(0);
    Progress1->setVisible(shown);
}

void FrmMain::fileCommandsEnable(bool enabled)
{
    for (size_t i = 0; i < 4; ++i)
        cmdFile[i]->setEnabled(enabled);
    for (QAction* a : {menFileCopy, menFileDelete, menFileMove, menFileRename})
        a->setEnabled(enabled);
}

void FrmMain::convertCommandsShow(const smf::FileSummary& s)
{
    menConvertMidiToText->setEnabled(s.toolsEnabled);
    menConvertTrim->setEnabled(s.toolsEnabled);
    menConvertTracksToMidi->setEnabled(s.tracksToMidiEnabled);
    menConvertType->setText(QString::fromStdString(s.convertTypeCaption));
    menConvertType->setEnabled(s.convertTypeEnabled);
    menConvertRepair->setEnabled(true);
}

void FrmMain::convertCommandsOff()
{
    for (QAction* a : {menConvertType, menConvertTrim, menConvertTracksToMidi, menConvertRepair, menConvertMidiToText})
        a->setEnabled(false);
}

void FrmMain::toolsDisable()
{
    for (QAction* a : {menConvertMidiToText, menConvertTracksToMidi, menConvertType, menConvertTrim})
        a->setEnabled(false);
}
