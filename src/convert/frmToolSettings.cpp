#include "convert/frmToolSettings.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>

FrmToolSettings::FrmToolSettings(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmToolSettings"));
    setWindowTitle(QStringLiteral("Tool settings"));

    const struct {
        const char* caption;
        const char* expand;
        const char* after;
    } rows[kRows] = {
        {"Converted file, Type 0", "Tp0", ".mid"},
        {"Converted file, Type 1", "Tp1", ".mid"},
        {"Trim intro and end silence", "Trim", ".mid"},
        {"Repaired file", "Fixed", ".mid"},
        {"Separate tracks to files", "Trk", "#.mid"},
    };

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Overwrite"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Copy"), this), 0, 2);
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
        optCopy[size_t(i)]->setChecked(true);
        txtFileExpand[size_t(i)] = new QLineEdit(QString::fromLatin1(rows[i].expand), this);
        txtFileExpand[size_t(i)]->setObjectName(QStringLiteral("txtFileExpand_") + n);

        const int r = i + 1;
        grid->addWidget(new QLabel(QString::fromLatin1(rows[i].caption), this), r, 0);
        grid->addWidget(optOverwrite[size_t(i)], r, 1);
        grid->addWidget(optCopy[size_t(i)], r, 2);
        grid->addWidget(new QLabel(QStringLiteral(" -"), this), r, 3);
        grid->addWidget(txtFileExpand[size_t(i)], r, 4);
        grid->addWidget(new QLabel(QString::fromLatin1(rows[i].after), this), r, 5);

        connect(optCopy[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optCopy_Click(i);
        });
        connect(optOverwrite[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optOverwrite_Click(i);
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
    grid->addWidget(cmdAllOn, kRows + 1, 0);
    grid->addWidget(cmdAllOff, kRows + 1, 1, 1, 2);
    grid->addWidget(cmdOk, kRows + 1, 4, 1, 2);
}

void FrmToolSettings::optCopy_Click(int index)
{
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
    for (int i = 0; i < 4; ++i)
        optOverwrite[size_t(i)]->setChecked(true);
}

void FrmToolSettings::cmdAllOff_Click()
{
    for (int i = 0; i < 4; ++i)
        optCopy[size_t(i)]->setChecked(true);
}
