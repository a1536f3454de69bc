#include "common/fileNames.h"

QString fileNameCheck(const QString& name)
{
    static const QString forbidden = QStringLiteral("/\\:*?<>|\"");
    QString out = name;
    for (QChar& c : out)
        if (forbidden.contains(c))
            c = QLatin1Char('_');
    return out;
}
