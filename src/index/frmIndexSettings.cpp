#include "index/frmIndexSettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, bool on)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(on);
    return c;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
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

FrmIndexSettings::FrmIndexSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIndexSettings"));
    setWindowTitle(QStringLiteral("Index settings"));

    txtStandardFile = edit(this, "txtStandardFile", QStringLiteral("index"));
    txtExtension = edit(this, "txtExtension", QStringLiteral("lst"));
    chkPrefix = check(this, "chkPrefix", QStringLiteral("&Use prefix:"), false);
    txtPrefix = edit(this, "txtPrefix", QStringLiteral("_"));
    txtPrefix->setEnabled(false);
    chkStandardFile = check(this, "chkStandardFile", QStringLiteral("Use &main index name for separate indexes"), true);
    chkIdxSubDir = check(this, "chkIdxSubDir", QStringLiteral("Include sub-&directories"), true);
    chkIdxSeperate = check(this, "chkIdxSeperate", QStringLiteral("Separate inde&x for every directory"), false);
    chkIdxNormalize = check(this, "chkIdxNormalize", QStringLiteral("&Normalize file name"), true);
    chkIdxMid = check(this, "chkIdxMid", QStringLiteral("&Exclude extension"), true);
    chkIdxExt[0] = check(this, "chkIdxExt_0", QStringLiteral("mid"), true);
    chkIdxExt[1] = check(this, "chkIdxExt_1", QStringLiteral("kar"), true);
    chkIdxSize = check(this, "chkIdxSize", QStringLiteral("File &size"), true);
    chkIdxTime = check(this, "chkIdxTime", QStringLiteral("Play &time"), false);
    chkIdxDate = check(this, "chkIdxDate", QStringLiteral("File &date"), false);
    combDate = new QComboBox(this);
    combDate->setObjectName(QStringLiteral("combDate"));
    combDate->setEditable(true);
    combDate->addItems({QStringLiteral("MM/dd/yy"), QStringLiteral("dd/MM/yy"), QStringLiteral("MM-dd-yy"),
                        QStringLiteral("dd-MM-yy"), QStringLiteral("dd-MMM-yy"), QStringLiteral("dd-MMM-yyyy"),
                        QStringLiteral("MMMM d, yyyy"), QStringLiteral("d MMMM, yyyy")});
    combDate->setCurrentIndex(0);
    combDate->setEnabled(false);
    chkIdxRefresh = check(this, "chkIdxRefresh", QStringLiteral("Continuos display &refresh"), true);
    chkIdxStatus = check(this, "chkIdxStatus", QStringLiteral("Show indexed &file in statusbar"), true);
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
}
