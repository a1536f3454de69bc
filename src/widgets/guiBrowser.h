// Widgets of the collection browser: the drive list, the directory list and
// the file list, plus the main window's file caption and status bar text.
//
// The three lists work like the classic drive/directory/file list boxes:
// each has a path that can be set (setPath returns false and keeps the old
// path when the new one cannot be read), reports a change of its path with
// pathChanged(), can re-read the disk with refresh(), and knows its entry
// count and its highlighted (selected) entry. Folders are read through
// common/fileSystem.h and sorted without regard to case. Paths use "/" as
// separator and are the escaped form of common/fsPath.h, so a name that is
// not UTF-8 is kept byte for byte; rows show names with fsys::displayPath.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QStringList>

// Drive list: one entry per mounted volume (its root folder).
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // Root folder of the current drive ("/" or "/media/usb" ...).
    QString path() const;
    // Makes the drive that holds `path` current. False when no listed drive
    // holds it; the current drive then stays.
    bool setPath(const QString& path);
    // Root folder of the listed drive that holds `path` (the longest root
    // that is a prefix of it); "/" when none does.
    QString driveOf(const QString& path) const;
    // Re-reads the mounted volumes; the current drive stays when it is
    // still mounted.
    void refresh();
    // Replaces the list by the given root folders (used by refresh()).
    void setDrives(const QStringList& roots);
    QStringList drives() const { return m_roots; }
    int entryCount() const { return int(m_roots.size()); }

signals:
    // The current drive changed, by the user or by setPath().
    void pathChanged();

private:
    QStringList m_roots;
    QString m_current;
    bool m_filling = false;
};

// What the directory and file lists share: the directory they show, and
// mouse release and double click on an entry reported as signals, after the
// list has moved its highlight.
class BrowserList : public QListWidget {
    Q_OBJECT
public:
    explicit BrowserList(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Makes `path` the directory shown and re-reads it. False, with nothing
    // changed, when it is not a readable directory.
    bool setPath(const QString& path);

signals:
    void pathChanged();
    void mouseUp(Qt::MouseButton button, const QPoint& pos);
    void dblClick();   // double click on an entry

protected:
    // Re-reads the entries of path().
    virtual void fill() = 0;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QString m_path;
};

// Directory list: the chain of folders from the drive root down to the
// current directory, followed by the current directory's sub-directories.
// Only the sub-directories count as entries (entryCount()).
class DirListBox : public BrowserList {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    // Re-reads the sub-directories of the current directory.
    void refresh();
    // Number of sub-directories of the current directory.
    int entryCount() const { return m_subDirs; }
    // Full path of the highlighted row (the current directory when nothing
    // else is highlighted).
    QString highlightedPath() const;
    // Opens the highlighted row: setPath(highlightedPath()).
    bool openHighlighted();

signals:
    // Enter pressed (key code 13).
    void keyPressed(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void fill() override;

private:
    int m_subDirs = 0;
};

// File list: the files of a directory that match a pattern of wildcards
// separated by ";" ("*.mid;*.kar"), matched without regard to case.
class FileListBox : public BrowserList {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Re-reads the directory; the selected file stays selected when it is
    // still there (no clicked() is sent for that).
    void refresh();
    // Brings the list up to date with the directory without rebuilding it:
    // rows of files that are gone are dropped, new files are put in their
    // sorted places, every other row (and its selection) stays as it was,
    // and no clicked() is sent. Returns the names of the selected files
    // that are gone.
    QStringList syncWithFolder();
    int entryCount() const { return count(); }
    // Name of the selected file (escaped, as the file system spells it; the
    // row shows it decoded), empty when none is selected. Of several
    // selected files, the one with the focus (or else the first).
    QString fileName() const;
    // Row of that file, -1 when none is selected.
    int listIndex() const;
    // Names of every selected file, in list order.
    QStringList selectedNames() const;
    // Row of the file named `name` (escaped, as fileName()); -1 when absent.
    int rowOf(const QString& name) const;
    // Selects a row alone (-1: none); sends clicked() when a file gets selected.
    void setListIndex(int row);

signals:
    // The selection moved to a file, by mouse, keyboard or setListIndex();
    // with several selected, the focus moved to another selected file.
    void clicked();
    // Enter (space == false) or Space (true) pressed on the list: play the
    // file with the focus; Space again pauses.
    void playKey(bool space);

protected:
    void fill() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The names the list should show: the directory's files that match the
    // pattern, in the list's order.
    QStringList wantedNames() const;
    // The selected row with the focus, or else the first selected row.
    QListWidgetItem* focusedItem() const;
    void focusedFileReport();

    QString m_pattern = QStringLiteral("*.*");
    bool m_filling = false;
    QString m_reported;   // the file the last clicked() was for
};

// The file caption: repaints itself as soon as its text changes, so
// progress texts show while a long job keeps the event loop busy.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setText(const QString& text);
};

// Status bar with one permanent text (not cleared by menu status tips).
class StatusBarText : public QStatusBar {
public:
    explicit StatusBarText(QWidget* parent = nullptr);
    QString text() const;
    void setText(const QString& text);

private:
    QLabel* m_text;
};
