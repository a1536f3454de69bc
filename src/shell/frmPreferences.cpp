#include "shell/frmPreferences.h"

#include "shell/frmMain.h"
#include "shell/guiColorSwatch.h"
#include "shell/guiFindForm.h"
#include "shell/guiIniFile.h"
#include "shell/guiModal.h"
#include "shell/guiTwips.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct SwatchRow {
    const char* name;
    const char* caption;
    qint32 color; // designed colour, the settings' default
};

constexpr SwatchRow kSwatches[] = {
    {"colorDirFore", "Directory window, foreground", 8454016},
    {"colorDirBack", "Directory window, background", 0},
    {"colorFileFore", "File window, foreground", 65535},
    {"colorFileBack", "File window, background", 0},
    {"colorInfoFore", "Info window, foreground", 16777088},
    {"colorInfoBack", "Info window, background", 0},
};

// The main window's list (or pane) of that name.
QWidget* mainControl(const char* name)
{
    return findform::control<QWidget>(QStringLiteral("frmMain"), QLatin1String(name));
}

void setBold(QWidget* w, bool bold)
{
    if (!w)
        return;
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

FrmPreferences::FrmPreferences(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setModal(false);
    // The caption is the menu command's, without its accelerator mark.
    QString caption = tr("&Program preferences");
    if (auto* main = qobject_cast<FrmMain*>(findform::mainWindow()); main && main->menProgramPreferences)
        caption = main->menProgramPreferences->text();
    if (const qsizetype amp = caption.indexOf(QLatin1Char('&')); amp >= 0)
        caption.remove(amp, 1);
    setWindowTitle(caption);

    // Standard settings.
    auto* standard = new QFrame(this);
    standard->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* standardLayout = new QVBoxLayout(standard);
    auto* standardHeading = heading(tr(" Standard settings"), standard);
    standardHeading->setObjectName(QStringLiteral("lblStandard"));
    standardLayout->addWidget(standardHeading);
    const struct { const char* name; const char* caption; bool on; } checks[] = {
        {"chkSingle", "Single &click to open directories", true},
        {"chkDeleteWarning", "Show &warning before deleting files", true},
        {"chkSaveSettings", "&Save all settings on program exit", true},
        {"chkFontLoad", "Load all fonts at startup", false},
        {"chkFontSort", "Sort &font names at startup", false},
        {"chkWinColor", "Use Windows colors", false},
    };
    for (const auto& c : checks)
        standardLayout->addWidget(addCheck(c.name, tr(c.caption), c.on));
    m_fontLoad = findChild<QCheckBox*>(QStringLiteral("chkFontLoad"));
    m_fontSort = findChild<QCheckBox*>(QStringLiteral("chkFontSort"));
    m_winColor = findChild<QCheckBox*>(QStringLiteral("chkWinColor"));
    // Sorting is a choice only while all fonts are loaded.
    m_fontSort->setEnabled(m_fontLoad->isChecked());

    // Colours: six swatches in pairs, a "Bold" box beside each pair.
    auto* colors = new QFrame(this);
    colors->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* colorsLayout = new QGridLayout(colors);
    m_colorsHeading = heading(tr(" Colors"), colors);
    m_colorsHeading->setObjectName(QStringLiteral("lblColors"));
    colorsLayout->addWidget(m_colorsHeading, 0, 0, 1, 3);
    const char* boldNames[] = {"chkBoldDir", "chkBoldFile", "chkBoldInfo"};
    for (int i = 0; i < int(std::size(kSwatches)); ++i) {
        const int row = i + 1;
        auto* swatch = new ColorSwatch(colors);
        swatch->setObjectName(QLatin1String(kSwatches[i].name));
        swatch->setColorValue(kSwatches[i].color);
        swatch->setFixedSize(twips::sizeToPixels(600, 285));
        auto* label = new QLabel(tr(kSwatches[i].caption), colors);
        label->setObjectName(QLatin1String("lbl") + QLatin1String(kSwatches[i].name));
        colorsLayout->addWidget(swatch, row, 0);
        colorsLayout->addWidget(label, row, 1);
        m_swatches << swatch;
        connect(swatch, &ColorSwatch::clicked, this, [this, swatch] { color_Click(swatch); });
        if (i % 2 == 0) {
            auto* bold = new QCheckBox(tr("Bold"), colors);
            bold->setObjectName(QLatin1String(boldNames[i / 2]));
            colorsLayout->addWidget(bold, row, 2, 2, 1);
            connect(bold, &QCheckBox::toggled, this, [this, bold] { chkBold_Click(bold); });
        }
    }
    colorsLayout->setColumnStretch(1, 1);
    m_boldDir = findChild<QCheckBox*>(QStringLiteral("chkBoldDir"));
    m_boldFile = findChild<QCheckBox*>(QStringLiteral("chkBoldFile"));
    m_boldInfo = findChild<QCheckBox*>(QStringLiteral("chkBoldInfo"));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FrmPreferences::cmdOk_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(standard);
    layout->addWidget(colors);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected last: the designed states above run no handler.
    connect(m_fontLoad, &QCheckBox::toggled, this, &FrmPreferences::chkFontLoad_Click);
    connect(m_winColor, &QCheckBox::toggled, this, &FrmPreferences::chkWinColor_Click);
}

QCheckBox* FrmPreferences::addCheck(const char* name, const QString& caption, bool on)
{
    auto* check = new QCheckBox(caption, this);
    check->setObjectName(QLatin1String(name));
    check->setChecked(on);
    return check;
}

bool FrmPreferences::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        formActivate();
    return QDialog::event(e);
}

void FrmPreferences::formActivate()
{
    if (QWidget* main = findform::mainWindow()) {
        const QPoint at = main->frameGeometry().topLeft();
        move(at.x() + twips::toPixelsX(1500), at.y() + twips::toPixelsY(750));
    }
    // The bold boxes show what the lists look like now (the information
    // pane can also be made bold from the main window).
    const struct { QCheckBox* check; const char* list; } mirrors[] = {
        {m_boldDir, "Dir1"}, {m_boldFile, "File1"}, {m_boldInfo, "Text1"},
    };
    for (const auto& m : mirrors)
        if (QWidget* list = mainControl(m.list))
            m.check->setChecked(list->font().bold());
}

void FrmPreferences::chkBold_Click(QCheckBox* check)
{
    const bool bold = check->isChecked();
    if (check == m_boldDir) {
        setBold(mainControl("Dir1"), bold);
        setBold(mainControl("Drive1"), bold);
    } else if (check == m_boldFile) {
        setBold(mainControl("File1"), bold);
    } else if (check == m_boldInfo) {
        setBold(mainControl("Text1"), bold);
    }
}

void FrmPreferences::chkFontLoad_Click()
{
    // The sort choice is kept, only not offered.
    m_fontSort->setEnabled(m_fontLoad->isChecked());
}

void FrmPreferences::chkWinColor_Click()
{
    const bool windows = m_winColor->isChecked();
    if (windows)
        colorsWindows();
    else
        colorsUser();
    // The swatches keep their colours, so unchecking brings them back.
    for (ColorSwatch* s : m_swatches)
        s->setEnabled(!windows);
    m_colorsHeading->setEnabled(!windows);
}

void FrmPreferences::color_Click(ColorSwatch* swatch)
{
    QColorDialog dlg(swatch->color(), this);
    dlg.setObjectName(QStringLiteral("CommonDialog1"));
    dlg.setOption(QColorDialog::DontUseNativeDialog);
    if (modal::run(dlg) == QDialog::Accepted && dlg.currentColor().isValid()) {
        swatch->setColor(dlg.currentColor());
        colorsUser();
    }
    show();
    raise();
    activateWindow();
}

void FrmPreferences::cmdOk_Click()
{
    if (QWidget* main = findform::mainWindow()) {
        main->show();
        main->activateWindow();
    }
    hide();
}
