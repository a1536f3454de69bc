/*
 * Builds every control of the main window once and later moves them to the places the layout
 * computes. build makes the central widget and status bar, then the menus, the browser lists, the
 * summary and player panel and the information pane, and starts the 300 ms player poll while
 * leaving Timer2 stopped. Controls inside the player box and the info buttons panel get fixed
 * places in twips here. The outer controls get theirs from layOut, which dereferences every
 * pointer and so needs build to have run first. preferencesShow and listColorsShow apply the bold
 * fonts and list colours of SettingsStore::Preferences, changing a palette only when its colours
 * differ.
 */
#include "shell/mainControls.h"

#include "index/frmIndexSettings.h"
#include "player/frmSound.h"
#include "player/guiSignedSpinBox.h"
#include "shell/frmPreferences.h"
#include "shell/mainLayout.h"
#include "widgets/guiBrowser.h"
#include "widgets/guiElidedLabel.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>

namespace {

// The texts are the main window's.
QString tr(const char* text)
{
    // The context "FrmMain" puts these strings in the main window's translation context, although
    // this code is not the window class.
    return QCoreApplication::translate("FrmMain", text);
}

void place(QWidget* w, const mainlayout::Rect& r)
{
    // The rectangle's four measures go through twips::toPixels, so every caller states places in
    // the same units as the design numbers below.
    w->setGeometry(twips::toPixels(r.left, r.top, r.width, r.height));
}

void place(QWidget* w, double left, double top, double width, double height)
{
    place(w, mainlayout::Rect{left, top, width, height});
}

template <class W>
W* named(W* w, const char* name)
{
    // Returns the same pointer so that creating, naming and storing a control fit in one
    // expression.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = named(new QLabel(text, parent), name);
    // Plain text keeps a label from reading file names or song texts that start like HTML as rich
    // text, which Qt's automatic text format would do.
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& tip = {})
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setToolTip(tip);
    // Tab focus only: clicking a button does not take the keyboard focus away from the lists.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// Placeholder shown by the time labels (lblMidiTime, lblCount, lblPlayDuration, lblPlayRemain)
// before a time is known.
const QString kNoTime = QStringLiteral("-:--");

QPalette listPalette(const QWidget* w, const QColor& fore, const QColor& back)
{
    // Starts from the application's palette for this widget and changes only the Active and
    // Inactive groups, so the Disabled group keeps the normal look of a disabled list.
    QPalette p = QApplication::palette(w);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        // Base, Window and Button all take the background, and the three text roles the
        // foreground, so item views, their frames and any button-like parts follow the same pair.
        p.setColor(g, QPalette::Base, back);
        p.setColor(g, QPalette::Window, back);
        p.setColor(g, QPalette::Button, back);
        p.setColor(g, QPalette::Text, fore);
        p.setColor(g, QPalette::WindowText, fore);
        p.setColor(g, QPalette::ButtonText, fore);
    }
    return p;
}

} // namespace

void MainControls::build(QMainWindow& window)
{
    // Every control below is parented to this one central widget, directly or through a panel, so
    // the window owns and deletes them all.
    area = named(new QWidget(&window), "mainArea");
    window.setCentralWidget(area);
    StatusBar1 = named(new StatusBarText(&window), "StatusBar1");
    window.setStatusBar(StatusBar1);

    buildMenus(window);
    buildBrowser(window);
    buildSummaryPanel(window);
    buildInfoPanel();

    // The poll runs from the start; Timer2 only gets its 500 ms interval here and stays stopped
    // until something starts it.
    playerPoll = named(new QTimer(&window), "Timer1");
    playerPoll->setInterval(300);
    playerPoll->start();
    Timer2 = named(new QTimer(&window), "Timer2");
    Timer2->setInterval(500);
}

void MainControls::buildMenus(QMainWindow& window)
{
    auto item = [](QMenu* menu, const char* name, const QString& caption) {
        return named(menu->addAction(caption), name);
    };
    auto separator = [](QMenu* menu, const char* name) { return named(menu->addSeparator(), name); };
    // Also names each top menu's own action by appending "Action", e.g. "menFile" gives
    // "menFileAction", so the menu and its action never share an objectName.
    auto topMenu = [&window](const char* name, const QString& caption) {
        QMenu* m = named(window.menuBar()->addMenu(caption), name);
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
    // The same Ctrl+K that cmdKaraoke's tool tip mentions.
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
    menSound = item(menOptions, "menSound", FrmSound::menuCaption());
    // The code page sub-menu is created empty here.
    menCodePage = named(menOptions->addMenu(tr("&Text code page")), "menCodePage");

    menAbout = topMenu("menAbout", tr("&Help"));
    menAboutHelp = item(menAbout, "menAboutHelp", tr("&How to use Corvatune?"));
    menAboutDevelopment = item(menAbout, "menAboutDevelopment", tr("&Development information"));
    menSep4 = separator(menAbout, "menSep4");
    menHelpAbout = item(menAbout, "menHelpAbout", tr("&About Corvatune"));
    menAboutKV = named(menAbout->addMenu(tr("&About KV PlugIns")), "menAboutKV");
    // Element 0 of both arrays is a placeholder so that index i matches the "_i" suffix;
    // menAboutKVP[0] stays null.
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
    menFilePop = named(new QMenu(tr("Pop-up menu"), &window), "menFilePop");
    // The hidden separator is the first element of menPop1; the items added later come after it.
    QAction* tmpl = named(menFilePop->addSeparator(), "menPop1_0");
    tmpl->setVisible(false);
    menPop1.push_back(tmpl);
}

void MainControls::buildBrowser(QWidget& window)
{
    // Only Drive1 is placed from the design here; the other browser controls wait for layOut.
    const mainlayout::Design d;
    Drive1 = named(new DriveListBox(area), "Drive1");
    place(Drive1, d.drive1);
    Dir1 = named(new DirListBox(area), "Dir1");
    // The second directory list stays hidden until indexing puts it in Dir1's place.
    indexDirList = named(new DirListBox(area), "Dir3");
    indexDirList->setToolTip(tr("Indexing this directory..."));
    indexDirList->hide();
    File1 = named(new FileListBox(area), "File1");
    File1->setPattern(QStringLiteral("*.mid;*.midi;*.kar;*.rmi"));

    lblFileCount = label(area, "lblFileCount", tr("# files in directory"));
    lblFileCount->setToolTip(tr("Number of files in the selected directory"));
    lblDirCount = label(area, "lblDirCount", tr("# sub-directories"));
    lblDirCount->setToolTip(tr("Number of sub-directories in the selected directory"));

    // The icon, tip and name arrays run in parallel by button index; entry 4 has no tip and is
    // hidden below.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_ArrowRight, QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_TrashIcon, QStyle::SP_FileIcon, QStyle::SP_FileIcon};
    const QString tips[] = {tr("Move the selected file to another directory"), tr("Rename the selected file"),
                            tr("Delete the selected file"), tr("Copy the selected file"), {}};
    const char* names[] = {"cmdFile_0", "cmdFile_1", "cmdFile_2", "cmdFile_3", "cmdFile_4"};
    for (int i = 0; i < 5; ++i) {
        QPushButton* b = button(area, names[i], {}, tips[i]);
        b->setIcon(window.style()->standardIcon(icons[i]));
        // Icons are 240 by 240 twips, converted separately on each axis.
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
    // Without text and hidden while idle; layOut raises it above lblFile, where it lies.
    Progress1->setTextVisible(false);
    Progress1->hide();

    Slider1 = named(new QSlider(Qt::Vertical, area), "Slider1");
    // Inverted so that 0 is at the top, as the split is measured; a page step moves 100 of the
    // 0..kSliderMax range, and the start value is the design split.
    Slider1->setRange(0, mainlayout::kSliderMax);
    Slider1->setInvertedAppearance(true);   // 0 at the top, like the split
    Slider1->setPageStep(100);
    Slider1->setValue(mainlayout::kDesignSplit);
}

void MainControls::buildSummaryPanel(QWidget& window)
{
    summaryPanel = panel(area, "Picture1");
    lblMidiFormat = label(summaryPanel, "lblMidiFormat");
    lblTracks = label(summaryPanel, "lblTracks");
    lblTimeFormat = label(summaryPanel, "lblTimeFormat");
    lblResolution = label(summaryPanel, "lblResolution");

    playerBox = panel(summaryPanel, "Picture3");
    // Places from here on are in twips relative to playerBox; each row ends at the same right
    // edge, e.g. 1320 + 1455 = 2775 for lblMidiTime and 60 + 2715 = 2775 for lblFileDate.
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
    // A copy of the label's own font, raised to 18 pt and bold, so the running counter stands out
    // from the other labels.
    QFont big = lblCount->font();
    big.setPointSizeF(18);
    big.setBold(true);
    lblCount->setFont(big);
    place(lblCount, 60, 435, 1500, 465);
    // Starts as "P", the same value as the default playerDisplayMode of the settings.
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

    // Play, pause and stop show only an icon and are named by their tool tips; they sit 630 twips
    // apart (60, 690, 1320) with 600 wide buttons, leaving 30 twip gaps.
    cmdPlay = button(p, "cmdPlay", {}, tr("Play"));
    cmdPlay->setIcon(window.style()->standardIcon(QStyle::SP_MediaPlay));
    place(cmdPlay, 60, 960, 600, 360);
    cmdPause = button(p, "cmdPause", {}, tr("Pause"));
    cmdPause->setIcon(window.style()->standardIcon(QStyle::SP_MediaPause));
    place(cmdPause, 690, 960, 600, 360);
    cmdStop = button(p, "cmdStop", {}, tr("Stop"));
    cmdStop->setIcon(window.style()->standardIcon(QStyle::SP_MediaStop));
    place(cmdStop, 1320, 960, 600, 360);
    cmdGMreset = button(p, "cmdGMreset", tr("GM"), tr("GM reset"));
    place(cmdGMreset, 1950, 960, 825, 360);
    chkAutoPlay = named(new QCheckBox(tr("Auto play"), p), "chkAutoPlay");
    place(chkAutoPlay, 60, 1365, 1215, 255);

    // Key and tempo for singers, and the way to the karaoke window.
    chkKeyLock = named(new QCheckBox(tr("Lock"), p), "chkKeyLock");
    chkKeyLock->setToolTip(tr("Keep the key and the tempo for the next songs"));
    place(chkKeyLock, 1335, 1365, 825, 255);
    // The karaoke button's caption is a single character, shown in an 11 pt font so it can be read
    // at this button size.
    cmdKaraoke = button(p, "cmdKaraoke", QString(QChar(0x266A)), tr("Karaoke window (Ctrl+K)"));
    QFont note = cmdKaraoke->font();
    note.setPointSizeF(11);
    cmdKaraoke->setFont(note);
    place(cmdKaraoke, 2220, 1335, 555, 315);
    const QString keyTip = tr("Key for singers: semitones up (+) or down (-); the drums stay as they are");
    lblTranspose = label(p, "lblTranspose", tr("Key"));
    lblTranspose->setToolTip(keyTip);
    place(lblTranspose, 60, 1695, 315, 285);
    // The key spin box is a SignedSpinBox; its range is not set here.
    spnTranspose = named(new SignedSpinBox(p), "spnTranspose");
    spnTranspose->setToolTip(keyTip);
    place(spnTranspose, 390, 1680, 690, 330);
    const QString tempoTip = tr("Tempo for singers: 50 % to 200 % of the song's own tempo");
    lblTempo = label(p, "lblTempo", tr("Tempo"));
    lblTempo->setToolTip(tempoTip);
    place(lblTempo, 1170, 1695, 555, 285);
    spnTempo = named(new QSpinBox(p), "spnTempo");
    spnTempo->setToolTip(tempoTip);
    // The suffix " %" is shown after the value and the arrows move it in steps of 5.
    spnTempo->setSuffix(QStringLiteral(" %"));
    spnTempo->setSingleStep(5);
    place(spnTempo, 1740, 1680, 1035, 330);
    // Each label is the buddy of its spin box, which Qt uses to move focus from the label's
    // shortcut to the box.
    lblTranspose->setBuddy(spnTranspose);
    lblTempo->setBuddy(spnTempo);

    // Where the song is, and the channels to mute or solo.
    sldPosition = named(new QSlider(Qt::Horizontal, p), "sldPosition");
    // Strong focus lets the position slider take focus by click as well as by Tab, unlike the
    // buttons.
    sldPosition->setFocusPolicy(Qt::StrongFocus);
    place(sldPosition, 60, 2070, 1620, 300);
    cmdChannels = button(p, "cmdChannels", tr("Channels"), tr("Mute or solo channels of the song"));
    place(cmdChannels, 1740, 2040, 1035, 330);
}

void MainControls::buildInfoPanel()
{
    infoPane = named(new QPlainTextEdit(area), "Text1");
    infoPane->setReadOnly(true);
    // Without undo the pane does not keep a history of every fill as files are selected.
    infoPane->setUndoRedoEnabled(false);

    lblCopyright = named(new ElidedLabel(tr("Copyright"), area), "lblCopyright");
    lblCopyright->setAlignment(Qt::AlignCenter);
    lblCopyright->hide();

    infoButtons = panel(area, "Picture2");
    chkMoreInfo = named(new QCheckBox(tr("Info lock"), infoButtons), "chkMoreInfo");
    chkMoreInfo->setToolTip(tr("Start scanning a file for information when it is selected"));
    // The info buttons are stacked at tops 0, 360, 750, 1140 and 1530 twips: after the check box
    // each button is 330 high with a 60 twip gap.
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

void MainControls::layOut(const mainlayout::Result& r)
{
    // Each outer control takes its rectangle from the layout result; these places replace the
    // design places set while building.
    place(Slider1, r.slider);
    place(summaryPanel, r.summaryPanel);
    place(File1, r.file1);
    place(indexDirList, r.indexDirList);
    place(Dir1, r.dir1);
    place(Drive1, r.drive1);
    place(playerBox, r.playerBox);
    QLabel* summary[] = {lblMidiFormat, lblTracks, lblTimeFormat, lblResolution};
    // The four summary labels take r.summaryLabels in the same order as this array.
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
    // Button 4 gets zero size at the right edge of button 3, because the layout result gives
    // rectangles for buttons 0 to 3 only.
    place(cmdFile[4], mainlayout::Rect{r.cmdFile[3].right(), r.cmdFile[3].top, 0, 0});
    place(cmdIndexCancel, r.cmdIndexCancel);
    // Raised last so the cancel button and the progress bar lie above the controls they overlap,
    // Progress1 above lblFile.
    cmdIndexCancel->raise();
    Progress1->raise();
}

void MainControls::preferencesShow(const SettingsStore::Preferences& p)
{
    boldShow(Dir1, p.dirBold);
    // The drive list follows the directory list's bold setting.
    boldShow(Drive1, p.dirBold);
    boldShow(File1, p.fileBold);
    boldShow(infoPane, p.infoBold);
    listColorsShow(p);
}

void MainControls::listColorsShow(const SettingsStore::Preferences& p)
{
    // Only the value 1 selects the system colours; any other value uses the colours of the
    // preferences.
    const bool windows = p.windowsColors == 1;
    // The system colour values become QColors through the same colorFromValue as the user colours,
    // so both paths give comparable QColors.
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
        // A new palette is set only when an Active or Inactive Text or Base colour differs, so
        // calling this again with the same preferences changes nothing.
        if (now.color(QPalette::Active, QPalette::Text) != fore || now.color(QPalette::Active, QPalette::Base) != back
            || now.color(QPalette::Inactive, QPalette::Text) != fore
            || now.color(QPalette::Inactive, QPalette::Base) != back)
            l.list->setPalette(listPalette(l.list, fore, back));
    }
}

