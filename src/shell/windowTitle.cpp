/*
 * Builds the main window's caption: programTitle joins the product title and version text with a
 * space, and mainCaption puts the selected file's name stem, capitalised word by word, and " - "
 * before it, or gives the bare title when no file is selected.
 */
#include "shell/windowTitle.h"

#include "common/appInfo.h"
#include "common/fileNames.h"

#include <algorithm>

void nameCapitalize(QString& text)
{
    static const QString wordStarts = QStringLiteral(" _-,();");
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool startsWord = i == 0 || wordStarts.contains(text.at(i - 1));
        out += startsWord ? c.toUpper() : c.toLower();
    }
    text = out;
}

QString programTitle()
{
    return appinfo::productTitle() + ' ' + appinfo::versionText();
}

QString mainCaption(const QString& selectedFileName)
{
    if (selectedFileName.isEmpty())
        return programTitle();
    QString name = nameStem(selectedFileName);
    nameCapitalize(name);
    return name + QStringLiteral(" - ") + programTitle();
}
