#include "index/frmIndexSettings.h"

#include "shell/appSettings.h"
#include "shell/guiSettingControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <type_traits>

namespace {

using Index = SettingsStore::Index;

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

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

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

FrmIndexSettings::FrmIndexSettings(AppSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("frmIndexSettings"));
    setWindowTitle(QStringLiteral("Index settings"));

    txtStandardFile = edit(this, "txtStandardFile");
    txtExtension = edit(this, "txtExtension");
    chkPrefix = check(this, "chkPrefix", QStringLiteral("&Use prefix:"));
    txtPrefix = edit(this, "txtPrefix");
    txtPrefix->setEnabled(false);
    chkStandardFile = check(this, "chkStandardFile", QStringLiteral("Use &main index name for separate indexes"));
    chkIdxSubDir = check(this, "chkIdxSubDir", QStringLiteral("Include sub-&directories"));
    chkIdxSeperate = check(this, "chkIdxSeperate", QStringLiteral("Separate inde&x for every directory"));
    chkIdxNormalize = check(this, "chkIdxNormalize", QStringLiteral("&Normalize file name"));
    chkIdxMid = check(this, "chkIdxMid", QStringLiteral("&Exclude extension"));
    chkIdxExt[0] = check(this, "chkIdxExt_0", QStringLiteral("mid"), true);
    chkIdxExt[1] = check(this, "chkIdxExt_1", QStringLiteral("kar"), true);
    chkIdxSize = check(this, "chkIdxSize", QStringLiteral("File &size"));
    chkIdxTime = check(this, "chkIdxTime", QStringLiteral("Play &time"));
    chkIdxDate = check(this, "chkIdxDate", QStringLiteral("File &date"));
    combDate = new QComboBox(this);
    combDate->setObjectName(QStringLiteral("combDate"));
    combDate->setEditable(true);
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
    cmdOK->setDefault(true);
    lblIndexFile = new QLabel(QStringLiteral(" Main-index file: index.lst"), this);
    lblIndexFile->setObjectName(QStringLiteral("lblIndexFile"));
    lblDirFile = new QLabel(QStringLiteral(" Sub-index file: directory.lst"), this);
    lblDirFile->setObjectName(QStringLiteral("lblDirFile"));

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

    // A change is a setting at once.
    forEachSetting([this](auto* control, auto field) {
        using Control = std::remove_pointer_t<decltype(control)>;
        if constexpr (std::is_same_v<Control, QCheckBox>) {
            connect(control, &QCheckBox::stateChanged, this, [this, control, field] {
                if (!m_showing)
                    m_settings.change([&](SettingsStore& s) { s.index.*field = checkStateOf(control); });
            });
        } else if constexpr (std::is_same_v<Control, QLineEdit>) {
            connect(control, &QLineEdit::textChanged, this, [this, field](const QString& text) {
                if (!m_showing)
                    m_settings.change([&](SettingsStore& s) { s.index.*field = text; });
            });
        } else {
            connect(control, &QComboBox::currentTextChanged, this, [this, field](const QString& text) {
                if (!m_showing)
                    m_settings.change([&](SettingsStore& s) { s.index.*field = text; });
            });
        }
    });

    connect(&m_settings, &AppSettings::changed, this, &FrmIndexSettings::settingsShow);
    connect(&m_settings, &AppSettings::loaded, this, &FrmIndexSettings::settingsShow);
    settingsShow();
}

void FrmIndexSettings::settingsShow()
{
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
