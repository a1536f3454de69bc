#include "shell/guiOpenWith.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"
#include "player/guiPlayerPanel.h"
#include "shell/frmMain.h"

#include <QByteArray>
#include <QDir>
#include <QMimeData>
#include <QUrl>

#include <sys/stat.h>

namespace {

// cleanPath collapses "." and "..": "../b" from the current directory "/home/x" becomes "/home/b".
QString absoluteOf(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(fsys::joinPath(fsys::currentDirectory(), path));
}

enum class Kind { Missing, File, Folder, Other };

Kind kindOf(const QString& path)
{
    // stat follows symbolic links, so a link to a folder counts as Folder and a dangling link as
    // Missing.
    struct stat st {};
    if (::stat(fsys::toNativePath(path).c_str(), &st) != 0)
        return Kind::Missing;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

void bringToFront(FrmMain& main)
{
    // A minimized window is restored first; raise and activateWindow alone would leave it
    // iconified.
    if (main.isMinimized())
        main.showNormal();
    main.show();
    main.raise();
    main.activateWindow();
}

} // namespace

QString localPathOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    // QUrl::toLocalFile() decodes the percent escapes as UTF-8, which would
    // spoil other bytes; the raw bytes are taken instead.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return QDir::cleanPath(fsys::fromNativePath(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QString openWithPath(const char* argument)
{
    const std::string_view bytes(argument);
    if (bytes.substr(0, 7) == "file://") {
        const QString path = localPathOf(QUrl::fromEncoded(QByteArray(argument)));
        if (!path.isEmpty())
            return path;
    }
    return absoluteOf(fsys::fromNativePath(bytes));
}

QStringList localPathsOf(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        const QString path = localPathOf(url);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

bool openInMainWindow(FrmMain& main, const QString& path, WindowFront front)
{
    if (front == WindowFront::Raise)
        bringToFront(main);
    if (path.isEmpty())
        return true;
    const QString shown = fsys::displayPath(path);
    // The busy check comes before anything touches the browser, so a refused path leaves the lists
    // unchanged.
    if (main.isBusy()) {
        main.statusShow(QStringLiteral("Corvatune is busy; open %1 again when the current work has finished.").arg(shown));
        return false;
    }
    switch (kindOf(path)) {
    case Kind::Missing:
        main.statusShow(QStringLiteral("Cannot open %1: no such file or folder.").arg(shown));
        return false;
    case Kind::Other:
        main.statusShow(QStringLiteral("Cannot open %1: not a regular file or folder.").arg(shown));
        return false;
    case Kind::Folder:
        if (!main.dirListOpen(path)) {
            main.statusShow(QStringLiteral("Cannot open the folder %1.").arg(shown));
            return false;
        }
        return true;
    case Kind::File:
        break;
    }
    const QString folder = fsys::folderOf(path);
    if (!main.dirListOpen(folder)) {
        main.statusShow(QStringLiteral("Cannot open the folder %1.").arg(fsys::displayPath(folder)));
        return false;
    }
    // The folder may be the one shown already, read before the file came.
    const QString name = fsys::fileNameOf(path);
    int row = main.fileListRow(name);
    // A file that is not yet in the list may have been created after the folder was read; the list
    // is refreshed once and the name looked up again.
    if (row < 0) {
        main.fileListRefresh();
        row = main.fileListRow(name);
    }
    if (row < 0) {
        main.statusShow(QStringLiteral("%1 is not one of the files the list shows (*.mid, *.midi, *.kar, *.rmi).").arg(shown));
        return false;
    }
    main.fileListSelect(row);
    return true;
}

void playFromKaraoke(FrmMain& main, const QString& path)
{
    // openInMainWindow also succeeds for a folder, so the kind is checked again and playback
    // starts only for a regular file.
    if (openInMainWindow(main, path, WindowFront::Leave) && kindOf(path) == Kind::File)
        main.playerPanel().playFile();
}
