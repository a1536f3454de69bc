// Opening a file or folder named from outside the program: on the command
// line (a file manager's "Open with", `corvatune song.kar`), handed over by
// a second launch, or dropped on the main window. A file is selected in the
// browser (its drive, its folder, then the file itself, so its summary
// shows); a folder is opened.
#pragma once

#include <QString>
#include <QStringList>

class FrmMain;
class QMimeData;
class QUrl;

// A command-line argument (the file system's bytes) as an absolute path
// QString (common/fsPath.h). A file:// URL is taken as the local file it
// names. Relative names are taken from the current directory.
QString openWithPath(const char* argument);

// The local files of dropped or pasted data (file:// URLs), as absolute
// path QStrings; names that are not UTF-8 keep their bytes.
QStringList localPathsOf(const QMimeData& data);
QString localPathOf(const QUrl& url);

// Shows `path` in the main window's browser and brings the window to the
// front. Failures (no such file or folder, the window busy with a long
// job) are said in the status bar and leave the browser where it was; a
// file the list does not show (not *.mid or *.kar) leaves its folder open
// and says so. True when the file or folder is shown. An empty path only
// brings the window to the front.
enum class WindowFront { Raise, Leave };
bool openInMainWindow(FrmMain& main, const QString& path, WindowFront front = WindowFront::Raise);

// A file dropped on the karaoke window: selected in the main window as
// above (which stays behind) and played from its start, so the karaoke
// window shows its lyrics. A folder is opened in the browser only.
void playFromKaraoke(FrmMain& main, const QString& path);
