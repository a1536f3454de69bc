/*
 * Builds the tool-settings dialog as a grid with one row per conversion: an exclusive
 * overwrite/copy pair, a box for the word put into the copy's name, and buttons that set all rows
 * or close the dialog. kToolRows maps each row to member pointers into SettingsStore::Tools, so
 * that settingsShow fills the controls and settingsStore writes a row back through the same
 * pointers. Every toggle or edit is stored at once through AppSettings::change. settingsStore does
 * nothing while m_showing is set, and settingsShow passes m_showing to SettingsShowing for as long
 * as it fills the controls. Each time the dialog is activated it takes the main window's place and
 * width.
 */
#include "convert/frmToolSettings.h"

#include "common/fileNames.h"
#include "settings/appSettings.h"
#include "widgets/guiSettingControls.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>

namespace {

using Tools = SettingsStore::Tools;

// The settings of each row, by ToolIndex: whether a copy is made (row 4,
// the track separation, always makes copies) and the word for its name.
struct ToolRow {
    // Null only for the track-separation row, which has no copy choice; settingsShow and
    // settingsStore test it before use.
    bool Tools::*copy;
    QString Tools::*expand;
};
// The order must match ToolIndex and the captions in the constructor, because row i of the grid
// reads and writes through kToolRows[i].
const ToolRow kToolRows[FrmToolSettings::kRows] = {
    {&Tools::type0Copy, &Tools::type0Expand},
    {&Tools::type1Copy, &Tools::type1Expand},
    {&Tools::trimCopy, &Tools::trimExpand},
    {&Tools::repairCopy, &Tools::repairExpand},
    {nullptr, &Tools::trackExpand},
};

} // namespace

FrmToolSettings::FrmToolSettings(AppSettings& settings, QWidget* mainWindow, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_main(mainWindow)
{
    setObjectName(QStringLiteral("frmToolSettings"));
    setWindowTitle(QStringLiteral("Tool settings"));

    const struct {
        const char* caption;
        const char* after;
    } rows[kRows] = {
        {"Converted file, Type 0", ".mid"},
        {"Converted file, Type 1", ".mid"},
        {"Trim intro and end silence", ".mid"},
        {"Repaired file", ".mid"},
        {"Separate tracks to files", "#.mid"},
    };

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Overwrite"), this), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Copy"), this), 0, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Expand filename"), this), 0, 4);
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i);
        optOverwrite[size_t(i)] = new QRadioButton(this);
        optOverwrite[size_t(i)]->setObjectName(QStringLiteral("optOverwrite_") + n);
        optCopy[size_t(i)] = new QRadioButton(this);
        optCopy[size_t(i)]->setObjectName(QStringLiteral("optCopy_") + n);
        auto* pair = new QButtonGroup(this);
        pair->addButton(optOverwrite[size_t(i)]);
        pair->addButton(optCopy[size_t(i)]);
        // This runs before the connects below, so this default stores nothing; settingsShow later
        // checks the stored choice.
        optCopy[size_t(i)]->setChecked(true);
        txtFileExpand[size_t(i)] = new QLineEdit(this);
        txtFileExpand[size_t(i)]->setObjectName(QStringLiteral("txtFileExpand_") + n);

        const int r = i + 1;
        grid->addWidget(new QLabel(QString::fromLatin1(rows[i].caption), this), r, 0);
        // Buttons without text: kept to their own size under the headings,
        // so that the whole button is the circle a click aims at.
        grid->addWidget(optOverwrite[size_t(i)], r, 1, Qt::AlignHCenter);
        grid->addWidget(optCopy[size_t(i)], r, 2, Qt::AlignHCenter);
        grid->addWidget(new QLabel(QStringLiteral(" -"), this), r, 3);
        grid->addWidget(txtFileExpand[size_t(i)], r, 4);
        grid->addWidget(new QLabel(QString::fromLatin1(rows[i].after), this), r, 5);

        // In an exclusive pair both buttons toggle on every change, so storing from the copy
        // button alone gives one store per change, and choosing overwrite stores copy = false when
        // this button turns off.
        connect(optCopy[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optCopy_Click(i);
            settingsStore(i);
        });
        connect(optOverwrite[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optOverwrite_Click(i);
        });
        // When cleaning calls setText, textChanged fires again inside this handler; the inner pass
        // finds the text clean, and both passes store the same value.
        connect(txtFileExpand[size_t(i)], &QLineEdit::textChanged, this, [this, i] {
            txtFileExpand_Change(i);
            settingsStore(i);
        });
    }
    // Track separation always writes copies: no choice to show.
    optOverwrite[4]->hide();
    optCopy[4]->hide();

    cmdAllOn = new QPushButton(QStringLiteral("Overwrite all"), this);
    cmdAllOn->setObjectName(QStringLiteral("cmdAllOn"));
    cmdAllOff = new QPushButton(QStringLiteral("Copy all"), this);
    cmdAllOff->setObjectName(QStringLiteral("cmdAllOff"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    connect(cmdAllOn, &QPushButton::clicked, this, &FrmToolSettings::cmdAllOn_Click);
    connect(cmdAllOff, &QPushButton::clicked, this, &FrmToolSettings::cmdAllOff_Click);
    connect(cmdOk, &QPushButton::clicked, this, &FrmToolSettings::cmdOk_Click);
    grid->addWidget(cmdAllOn, kRows + 1, 0);
    grid->addWidget(cmdAllOff, kRows + 1, 1, 1, 2);
    grid->addWidget(cmdOk, kRows + 1, 4, 1, 2);

    connect(&m_settings, &AppSettings::changed, this, &FrmToolSettings::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmToolSettings::settingsShow);
    settingsShow();
}

void FrmToolSettings::settingsShow()
{
    {
        // The inner block ends the SettingsShowing scope before the change call below, whose write
        // is meant to happen.
        const SettingsShowing showing(m_showing);
        const Tools& t = m_settings.values().tools;
        for (int i = 0; i < kRows; ++i) {
            const ToolRow& row = kToolRows[i];
            // False chooses the overwrite of the row.
            if (row.copy)
                (t.*row.copy ? optCopy : optOverwrite)[size_t(i)]->setChecked(true);
            textShow(txtFileExpand[size_t(i)], t.*row.expand);
        }
    }
    // A settings file may bring an expansion that the box cleans (typed
    // into the file by hand): what the box shows is what the conversions
    // use from now on.
    m_settings.change([this](SettingsStore& s) {
        for (int i = 0; i < kRows; ++i)
            s.tools.*kToolRows[i].expand = txtFileExpand[size_t(i)]->text();
    });
}

void FrmToolSettings::settingsStore(int i)
{
    // This keeps the controls that settingsShow is filling from writing half-shown rows back.
    if (m_showing)
        return;
    const ToolRow& row = kToolRows[i];
    const bool copy = optCopy[size_t(i)]->isChecked();
    const QString expand = txtFileExpand[size_t(i)]->text();
    m_settings.change([&](SettingsStore& s) {
        // For row 4 only the expansion is written.
        if (row.copy)
            s.tools.*row.copy = copy;
        s.tools.*row.expand = expand;
    });
}

void FrmToolSettings::optCopy_Click(int index)
{
    // Index 4 is left out, so the track row's box stays enabled behind its hidden buttons.
    if (index >= 0 && index < 4)
        txtFileExpand[size_t(index)]->setEnabled(true);
}

void FrmToolSettings::optOverwrite_Click(int index)
{
    if (index >= 0 && index < 4)
        txtFileExpand[size_t(index)]->setEnabled(false);
}

void FrmToolSettings::cmdAllOn_Click()
{
    // The loop stops at 4 so the hidden track pair is never switched; each setChecked runs the
    // toggled handlers and stores that row.
    for (int i = 0; i < 4; ++i)
        optOverwrite[size_t(i)]->setChecked(true);
}

void FrmToolSettings::cmdAllOff_Click()
{
    for (int i = 0; i < 4; ++i)
        optCopy[size_t(i)]->setChecked(true);
}

void FrmToolSettings::txtFileExpand_Change(int index)
{
    QLineEdit* box = txtFileExpand[size_t(index)];
    // For example "a?b" becomes "a_b". When the text is unchanged the handler returns here, which
    // also ends the re-entry caused by setText.
    const QString cleaned = fileNameCheck(box->text());
    if (cleaned == box->text())
        return;
    // One character for one: the caret stays where it was.
    const int caret = box->cursorPosition();
    box->setText(cleaned);
    box->setCursorPosition(caret);
}

void FrmToolSettings::cmdOk_Click()
{
    // m_main may be null, and then only the dialog hides.
    if (m_main) {
        m_main->show();
        m_main->activateWindow();
    }
    hide();
}

bool FrmToolSettings::event(QEvent* e)
{
    // The dialog is repositioned on every activation, and normal handling still follows.
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    return QDialog::event(e);
}

void FrmToolSettings::formActivate()
{
    if (!m_main)
        return;
    move(m_main->frameGeometry().topLeft());
    // The width is never below the dialog's own minimum size hint, and the height is kept.
    resize(std::max(m_main->width(), minimumSizeHint().width()), height());
}
