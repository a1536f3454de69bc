#include "common/fileNames.h"


namespace {

// How many UTF-16 units the extension takes. A character is a code point:
// a pair of surrogates counts as one, and so does an escaped byte of an
// undecodable name, as it is one byte.
qsizetype extensionLength(const QString& fileName)
{
    const int characters = fileName.endsWith(QLatin1String(".midi"), Qt::CaseInsensitive) ? 5 : 4;
    qsizetype start = fileName.size();
    for (int i = 0; i < characters && start > 0; ++i) {
        --start;
        if (start > 0 && fileName[start].isLowSurrogate() && fileName[start - 1].isHighSurrogate())
            --start;
    }
    return fileName.size() - start;
}

} // namespace

QString nameExtension(const QString& fileName)
{
    return fileName.right(extensionLength(fileName));
}

QString nameStem(const QString& fileName)
{
    return fileName.left(fileName.size() - extensionLength(fileName));
}

QString fileNameCheck(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:*?<>|\"");
    QString out = name;
    for (QChar& c : out)
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    return out;
}
