/*
 * Builds the index settings dialog and keeps its controls and the [Index] values of AppSettings in
 * step in both directions. forEachSetting pairs each stored control with a member pointer into the
 * Index settings. The constructor uses it to connect every control so that a change is written
 * through m_settings.change at once, and settingsShow uses it to put the stored values back into
 * the controls. While settingsShow runs, m_showing stops those writers from writing values back.
 * Separate handlers keep the enable and visibility rules between the boxes, and they run again
 * after construction and on each window activation.
 */
#include "index/frmIndexSettings.h"

#include "common/fileNames.h"
#include "index/indexNames.h"
#include "settings/appSettings.h"
#include "widgets/guiSettingControls.h"
#include "widgets/guiTwips.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <type_traits>

namespace {

using Index = SettingsStore::Index;

// Sets the objectName so that the control can be found by the names listed in the header.
QCheckBox* check(QWidget* parent, const char* name, const QString& caption, bool on = false)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

QLineEdit* edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

const QString kPlayTimeCaption = QStringLiteral("Play &time");
// Added to the play time caption only while that box is checked (chkIdxTime_Click).
const QString kPlayTimeWarning = QStringLiteral("  (takes much more time!!!)");

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Each call passes the control's own pointer type with a member pointer, so the visitor's if
// constexpr branches choose the widget handling at compile time. The extension boxes, the buttons
// and the labels are not listed, so they are never stored.
template <class Visit>
void FrmIndexSettings::forEachSetting(Visit&& visit)
{
    visit(chkIdxNormalize, &Index::normalize);
    visit(chkIdxMid, &Index::extension);
    visit(chkIdxSize, &Index::fileSize);
    visit(chkIdxDate, &Index::fileDate);
    visit(combDate, &Index::dateFormat);
    visit(chkIdxTime, &Index::fileTime);
    visit(chkIdxSubDir, &Index::subDir);
    visit(chkIdxSeperate, &Index::separate);
    visit(chkPrefix, &Index::prefix);
    visit(txtPrefix, &Index::prefixData);
    visit(txtExtension, &Index::indexExtension);
    visit(chkStandardFile, &Index::standardFile);
    visit(txtStandardFile, &Index::standardFileData);
    visit(chkIdxRefresh, &Index::displayRefresh);
    visit(chkIdxStatus, &Index::statusInfo);
}

QString FrmIndexSettings::menuCaption()
{
    return tr("I&ndex settings");
}

FrmIndexSettings::FrmIndexSettings(AppSettings& settings, QWidget* mainWindow, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmIndexSettings"));
    setModal(false);
    QString caption = menuCaption();
    // Removes only the first "&": "I&ndex settings" becomes "Index settings".
    if (const qsizetype amp = caption.indexOf(QLatin1Char('&')); amp >= 0)
        caption.remove(amp, 1);
    setWindowTitle(caption);

    txtStandardFile = edit(this, "txtStandardFile");
    txtExtension = edit(this, "txtExtension");
    chkPrefix = check(this, "chkPrefix", QStringLiteral("&Use prefix:"));
    txtPrefix = edit(this, "txtPrefix");
    // Starts disabled; chkPrefix_Click enables it when the prefix box is checked, as
    // chkIdxDate_Click does for combDate.
    txtPrefix->setEnabled(false);
    chkStandardFile = check(this, "chkStandardFile", QStringLiteral("Use &main index name for separate indexes"));
    chkIdxSubDir = check(this, "chkIdxSubDir", QStringLiteral("Include sub-&directories"));
    chkIdxSeperate = check(this, "chkIdxSeperate", QStringLiteral("Separate inde&x for every directory"));
    chkIdxNormalize = check(this, "chkIdxNormalize", QStringLiteral("&Normalize file name"));
    chkIdxMid = check(this, "chkIdxMid", QStringLiteral("&Exclude extension"));
    // Both start checked, which satisfies the rule that one of them stays checked; nothing loads
    // or stores them.
    chkIdxExt[0] = check(this, "chkIdxExt_0", QStringLiteral("mid"), true);
    chkIdxExt[1] = check(this, "chkIdxExt_1", QStringLiteral("kar"), true);
    chkIdxSize = check(this, "chkIdxSize", QStringLiteral("File &size"));
    chkIdxTime = check(this, "chkIdxTime", kPlayTimeCaption);
    chkIdxDate = check(this, "chkIdxDate", QStringLiteral("File &date"));
    combDate = new QComboBox(this);
    combDate->setObjectName(QStringLiteral("combDate"));
    combDate->setEditable(true);
    combDate->setInsertPolicy(QComboBox::NoInsert);   // a typed pattern is used, not added to the list
    combDate->addItems({QStringLiteral("MM/dd/yy"), QStringLiteral("dd/MM/yy"), QStringLiteral("MM-dd-yy"),
                        QStringLiteral("dd-MM-yy"), QStringLiteral("dd-MMM-yy"), QStringLiteral("dd-MMM-yyyy"),
                        QStringLiteral("MMMM d, yyyy"), QStringLiteral("d MMMM, yyyy")});
    combDate->setEnabled(false);
    chkIdxRefresh = check(this, "chkIdxRefresh", QStringLiteral("Continuos display &refresh"));
    chkIdxStatus = check(this, "chkIdxStatus", QStringLiteral("Show indexed &file in statusbar"));
    cmdAllOn = new QPushButton(QStringLiteral("All on"), this);
    cmdAllOn->setObjectName(QStringLiteral("cmdAllOn"));
    cmdAllOff = new QPushButton(QStringLiteral("All off"), this);
    cmdAllOff->setObjectName(QStringLiteral("cmdAllOff"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Only OK answers Enter; the two mass buttons never become the default when they get focus.
    cmdOK->setDefault(true);
    for (QPushButton* b : {cmdAllOn, cmdAllOff})
        b->setAutoDefault(false);
    // Placeholder text, replaced by indexFileLabel at the end of the constructor; plain text so
    // that a name is shown literally.
    lblIndexFile = new QLabel(QStringLiteral(" Main-index file: index.lst"), this);
    lblIndexFile->setObjectName(QStringLiteral("lblIndexFile"));
    lblIndexFile->setTextFormat(Qt::PlainText);
    lblDirFile = new QLabel(QStringLiteral(" Sub-index file: directory.lst"), this);
    lblDirFile->setObjectName(QStringLiteral("lblDirFile"));
    lblDirFile->setTextFormat(Qt::PlainText);

    auto* box = new QVBoxLayout(this);
    box->addWidget(heading(this, QStringLiteral("File names")));
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Main index name:"), this), 0, 0);
    names->addWidget(txtStandardFile, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Extension:"), this), 1, 0);
    names->addWidget(txtExtension, 1, 1);
    names->addWidget(chkPrefix, 2, 0);
    names->addWidget(txtPrefix, 2, 1);
    box->addLayout(names);
    box->addWidget(chkStandardFile);
    box->addWidget(chkIdxSubDir);
    box->addWidget(chkIdxSeperate);
    box->addWidget(lblIndexFile);
    box->addWidget(lblDirFile);

    box->addWidget(heading(this, QStringLiteral("List settings")));
    box->addWidget(chkIdxNormalize);
    auto* ext = new QHBoxLayout;
    ext->addWidget(chkIdxMid);
    ext->addWidget(chkIdxExt[0]);
    ext->addWidget(chkIdxExt[1]);
    ext->addStretch();
    box->addLayout(ext);
    box->addWidget(chkIdxSize);
    box->addWidget(chkIdxTime);
    auto* date = new QHBoxLayout;
    date->addWidget(chkIdxDate);
    date->addWidget(combDate);
    date->addStretch();
    box->addLayout(date);

    box->addWidget(heading(this, QStringLiteral("Index progress indicators")));
    box->addWidget(chkIdxRefresh);
    box->addWidget(chkIdxStatus);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAllOn);
    buttons->addWidget(cmdAllOff);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    box->addLayout(buttons);

    // A change is a setting at once; the handlers below then see it.
    forEachSetting([this](auto* control, auto field) {
        using Control = std::remove_pointer_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, QCheckBox>) {
            // Writes only when the user or a handler changed the box. The same signal also fires
            // while settingsShow fills the box, and m_showing is set then.
            connect(control, &QCheckBox::stateChanged, this, [this, control, field] {
                if (!m_showing)
                    m_settings.change([&](SettingsStore& s) { s.index.*field = checkStateOf(control); });
            });
        } else if constexpr (std::is_same_v<Control, QLineEdit>) {
            connect(control, &QLineEdit::textChanged, this, [this, control, field](const QString& text) {
                // setText in txtClean fires textChanged again at once with the cleaned text, so
                // the nested call stores it and this one stops.
                if (txtClean(control))
                    return;   // the cleaned text follows
                if (!m_showing)
                    m_settings.change([&](SettingsStore& s) { s.index.*field = text; });
                // Runs even while showing, because the labels are built from the stored settings.
                indexFileLabel();
            });
            // Lets eventFilter see the three name fields lose focus, which triggers txtLostFocus.
            control->installEventFilter(this);
        } else {
            // Stores the text, so a pattern typed into the editable combo counts as well as a
            // listed one.
            connect(control, &QComboBox::currentTextChanged, this, [this, field](const QString& text) {
                if (!m_showing)
                    m_settings.change([&](SettingsStore& s) { s.index.*field = text; });
            });
        }
    });

    connect(chkIdxDate, &QCheckBox::stateChanged, this, &FrmIndexSettings::chkIdxDate_Click);
    connect(chkPrefix, &QCheckBox::stateChanged, this, &FrmIndexSettings::chkPrefix_Click);
    // A change of the main index name choice only affects the labels.
    connect(chkStandardFile, &QCheckBox::stateChanged, this, &FrmIndexSettings::indexFileLabel);
    connect(chkIdxSubDir, &QCheckBox::stateChanged, this, &FrmIndexSettings::chkIdxSubDir_Click);
    connect(chkIdxSeperate, &QCheckBox::stateChanged, this, &FrmIndexSettings::chkIdxSeperate_Click);
    connect(chkIdxMid, &QCheckBox::stateChanged, this, &FrmIndexSettings::chkIdxMid_Click);
    for (int i = 0; i < 2; ++i)
        connect(chkIdxExt[size_t(i)], &QCheckBox::stateChanged, this, [this, i] { chkIdxExt_Click(i); });
    connect(chkIdxTime, &QCheckBox::stateChanged, this, &FrmIndexSettings::chkIdxTime_Click);
    connect(cmdAllOn, &QPushButton::clicked, this, &FrmIndexSettings::cmdAllOn_Click);
    connect(cmdAllOff, &QPushButton::clicked, this, &FrmIndexSettings::cmdAllOff_Click);
    connect(cmdOK, &QPushButton::clicked, this, &FrmIndexSettings::cmdOK_Click);

    // Every settings change, including those this dialog writes itself, refills all controls.
    // m_showing stops the refill from writing back.
    connect(&m_settings, &AppSettings::changed, this, &FrmIndexSettings::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmIndexSettings::settingsShow);
    settingsShow();
    // The rules for the boxes that showing the settings left as designed.
    chkIdxSeperate_Click();
    // Runs after the separate box's handler, whose rule ignores sub-directories, so the combined
    // rule decides last.
    chkIdxSubDir_Click();
    chkIdxMid_Click();
    indexFileLabel();
}

void FrmIndexSettings::settingsShow()
{
    // Holds m_showing for the scope, so that the change handlers connected in the constructor do
    // not write while the controls are filled.
    const SettingsShowing showing(m_showing);
    const Index& x = m_settings.values().index;
    forEachSetting([&x](auto* control, auto field) {
        using Control = std::remove_pointer_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, QCheckBox>)
            checkStateShow(control, x.*field);
        else if constexpr (std::is_same_v<Control, QLineEdit>)
            textShow(control, x.*field);
        else
            comboTextShow(control, x.*field);
    });
}

// ---- The rules between the boxes ------------------------------------------------

void FrmIndexSettings::chkIdxDate_Click()
{
    combDate->setEnabled(chkIdxDate->isChecked());
}

void FrmIndexSettings::chkPrefix_Click()
{
    txtPrefix->setEnabled(chkPrefix->isChecked());
    indexFileLabel();
}

void FrmIndexSettings::chkIdxSubDir_Click()
{
    // A separate index needs the sub-directories; the box keeps its value.
    chkIdxSeperate->setEnabled(chkIdxSubDir->isChecked());
    // Example: sub-directories and separate both on enable the main index name box and show the
    // sub-index label. Sub-directories off disables the separate box, which keeps its check, and
    // turns both of those off.
    const bool subIndexes = chkIdxSubDir->isChecked() && chkIdxSeperate->isChecked();
    chkStandardFile->setEnabled(subIndexes);
    lblDirFile->setVisible(subIndexes);
}

void FrmIndexSettings::chkIdxSeperate_Click()
{
    // Looks at the separate box alone, which is why chkIdxSubDir_Click runs after it wherever both
    // are called.
    chkStandardFile->setEnabled(chkIdxSeperate->isChecked());
    lblDirFile->setVisible(chkIdxSeperate->isChecked());
}

void FrmIndexSettings::chkIdxMid_Click()
{
    // The two boxes are usable only while the extension is excluded; their checks are kept.
    for (QCheckBox* c : chkIdxExt)
        c->setEnabled(chkIdxMid->isChecked());
}

void FrmIndexSettings::chkIdxExt_Click(int index)
{
    // One of the two stays checked.
    QCheckBox* other = chkIdxExt[size_t(1 - index)];
    if (!chkIdxExt[size_t(index)]->isChecked() && !other->isChecked())
        other->setChecked(true);
}

void FrmIndexSettings::chkIdxTime_Click()
{
    chkIdxTime->setText(chkIdxTime->isChecked() ? kPlayTimeCaption + kPlayTimeWarning : kPlayTimeCaption);
}

void FrmIndexSettings::setAll(bool on)
{
    // Each box runs its own handler as it changes.
    for (QCheckBox* c : {chkIdxNormalize, chkIdxMid, chkIdxSize, chkIdxDate, chkIdxTime, chkIdxSubDir, chkIdxSeperate,
                         chkPrefix, chkStandardFile, chkIdxRefresh, chkIdxStatus})
        c->setChecked(on);
}

void FrmIndexSettings::cmdAllOn_Click()
{
    setAll(true);
}

void FrmIndexSettings::cmdAllOff_Click()
{
    setAll(false);
}

void FrmIndexSettings::cmdOK_Click()
{
    // m_main is a QPointer, so a main window already destroyed is skipped.
    if (m_main) {
        m_main->show();
        m_main->activateWindow();
    }
    // Hidden, not closed: every change was already stored, so there is nothing to save or discard.
    hide();
}

void FrmIndexSettings::indexFileLabel()
{
    // The names the index builder will use.
    const Index& x = m_settings.values().index;
    // Both labels are rebuilt from the stored settings, not from the boxes' text.
    lblIndexFile->setText(midiindex::mainIndexLabel(x));
    lblDirFile->setText(midiindex::subIndexLabel(x));
}

// ---- The name fields ---------------------------------------------------------------

bool FrmIndexSettings::txtClean(QLineEdit* box)
{
    // The field is compared with its cleaned form; an unchanged text needs no rewrite.
    const QString cleaned = fileNameCheck(box->text());
    if (cleaned == box->text())
        return false;
    // One character for one: the caret stays where it was.
    const int caret = box->cursorPosition();
    box->setText(cleaned);
    box->setCursorPosition(caret);
    return true;
}

void FrmIndexSettings::txtLostFocus(QLineEdit* box)
{
    // Example: " .lst " in the extension field becomes "lst" and is shown as " lst". An empty
    // field takes the value of a default-constructed Index.
    QString text = box->text().trimmed();
    if (box == txtExtension && text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    if (text.isEmpty()) {
        const Index designed;
        text = box == txtPrefix ? designed.prefixData
            : box == txtExtension ? designed.indexExtension
            : designed.standardFileData;
    }
    // The leading blank fires textChanged, so the indented text is also stored unless settingsShow
    // is running.
    box->setText(QLatin1Char(' ') + text);
}

bool FrmIndexSettings::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        for (QLineEdit* box : {txtPrefix, txtStandardFile, txtExtension})
            if (watched == box)
                txtLostFocus(box);
    // The event always passes on; focus loss is only observed.
    return QDialog::eventFilter(watched, e);
}

// ---- Activation ----------------------------------------------------------------------

bool FrmIndexSettings::event(QEvent* e)
{
    // Every activation, not only the first, moves the dialog and reapplies the rules.
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    return QDialog::event(e);
}

void FrmIndexSettings::formActivate()
{
    if (m_main) {
        const QPoint at = m_main->frameGeometry().topLeft();
        // Placed 750 twips right of and below the main window's top-left corner, converted to
        // pixels for each axis.
        move(at.x() + twips::toPixelsX(750), at.y() + twips::toPixelsY(750));
    }
    chkIdxSeperate_Click();
    // After the separate box's handler, for the same reason as in the constructor.
    chkIdxSubDir_Click();
    chkIdxDate_Click();
    chkPrefix_Click();
}
