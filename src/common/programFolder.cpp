#include "common/programFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder of the running executable.
QString executableFolder()
{
    if (QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    // No application object (should not happen in the programs): the
    // executable's link in /proc.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

} // namespace

QString programFolder()
{
    const QString home = qEnvironmentVariable("CORVATUNE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    return executableFolder();
}

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

QString documentFile(const QString& name)
{
    const QString own = programFile(name);
    if (QFileInfo::exists(own))
        return own;
    const QString beside = QDir(executableFolder()).filePath(name);
    return QFileInfo::exists(beside) ? beside : own;
}
