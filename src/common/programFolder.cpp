#include "common/programFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

std::function<bool(const QString&)>& writableCheck()
{
    static std::function<bool(const QString&)> check;
    return check;
}

bool folderWritable(const QString& folder)
{
    if (writableCheck())
        return writableCheck()(folder);
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QDir::cleanPath(QCoreApplication::applicationDirPath());
    // No application object (should not happen in the programs): the
    // executable's link in /proc.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

// share/corvatune of the prefix the executable was installed under.
QString sharedFolderOf(const QString& executableDir)
{
    return QDir::cleanPath(executableDir + QStringLiteral("/../share/corvatune"));
}

QString toolFolderOf(const QString& executableDir)
{
    return QDir::cleanPath(executableDir + QStringLiteral("/../libexec/corvatune"));
}

} // namespace

QString chooseProgramFolder(const ProgramFolderInputs& in)
{
    if (!in.home.isEmpty())
        return QDir::cleanPath(QFileInfo(in.home).absoluteFilePath());
    const bool installed = QFileInfo(sharedFolderOf(in.executableDir)).isDir();
    if (!installed && in.writable && in.writable(in.executableDir))
        return in.executableDir;
    // The XDG base directory rule: a relative XDG_CONFIG_HOME is ignored.
    QString config = in.configHome;
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = in.userHome + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/corvatune"));
}

QString programFolder()
{
    ProgramFolderInputs in;
    in.home = qEnvironmentVariable("CORVATUNE_HOME");
    in.executableDir = executableFolder();
    in.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    in.userHome = QDir::homePath();
    in.writable = folderWritable;
    const QString folder = chooseProgramFolder(in);
    if (in.home.isEmpty() && folder != in.executableDir && !QFileInfo(folder).isDir())
        QDir().mkpath(folder);   // first start of an installed copy
    return folder;
}

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

QStringList resourceFolders()
{
    const QString exe = executableFolder();
    QStringList folders{programFolder(), exe, sharedFolderOf(exe), toolFolderOf(exe)};
    folders.removeDuplicates();
    return folders;
}

QString resourceFile(const QString& name)
{
    for (const QString& folder : resourceFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return programFile(name);
}

void setFolderWritableCheck(std::function<bool(const QString&)> check)
{
    writableCheck() = std::move(check);
}
