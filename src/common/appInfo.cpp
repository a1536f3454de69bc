/*
 * Builds the version text from the build-time major, minor and revision numbers.
 */
#include "common/appInfo.h"

namespace appinfo {

QString versionText()
{
    QString v = QString::number(versionMajor) + '.' + QString::number(versionMinor);
    if (versionRevision != 0)
        v += QString::number(versionRevision);
    return v;
}

} // namespace appinfo
