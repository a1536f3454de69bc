#include "widgets/guiBrowser.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>

namespace {

// Paths are the escaped form of common/fsPath.h; everything here is string
// work, and the disk is read through common/fileSystem.h only.
QString cleanAbsolute(const QString& path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The clean absolute form of `path` when it is a directory that can be
// listed; empty otherwise.
QString listableDir(const QString& path)
{
    const QString clean = cleanAbsolute(path);
    if (clean.isEmpty() || !fsys::fileInfo(clean).isDir)
        return {};
    std::vector<fsys::DirEntry> probe;
    return fsys::listDirectory(clean, probe) ? clean : QString();
}

// The longest of `roots` that is `path` itself or one of its ancestors.
QString longestRoot(const QStringList& roots, const QString& path)
{
    const QString clean = cleanAbsolute(path);
    QString best;
    for (const QString& root : roots) {
        const QString prefix = root.endsWith('/') ? root : root + '/';
        if ((clean == root || clean.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best;
}

// The visible entries of a folder of one kind (hidden "." names left out,
// as the lists have always done), sorted by their shown names without
// regard to case.
QStringList entryNames(const QString& dir, bool dirs)
{
    std::vector<fsys::DirEntry> entries;
    fsys::listDirectory(dir, entries);
    QStringList names;
    for (const fsys::DirEntry& e : entries)
        if ((dirs ? e.isDir : e.isFile) && !e.name.startsWith(QLatin1Char('.')))
            names << e.name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = fsys::displayPath(a).compare(fsys::displayPath(b), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Wildcard match of a whole name ("*" any run, "?" one character), without
// regard to case. Written out because a name may hold escaped bytes that no
// regular-expression engine takes as valid text.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('?')
                                   || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

constexpr int kPathRole = Qt::UserRole;   // a directory row's full path
constexpr int kNameRole = Qt::UserRole;   // a file row's own name

} // namespace

// ---- DriveListBox -----------------------------------------------------------

DriveListBox::DriveListBox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (m_filling || row < 0 || row >= m_roots.size())
            return;
        if (m_roots.at(row) == m_current)
            return;
        m_current = m_roots.at(row);
        emit pathChanged();
    });
    refresh();
}

QString DriveListBox::path() const
{
    return m_current;
}

bool DriveListBox::setPath(const QString& path)
{
    const QString best = longestRoot(m_roots, path);
    if (best.isEmpty())
        return false;
    m_filling = true;
    setCurrentIndex(int(m_roots.indexOf(best)));
    m_filling = false;
    if (best != m_current) {
        m_current = best;
        emit pathChanged();
    }
    return true;
}

QString DriveListBox::driveOf(const QString& path) const
{
    const QString best = longestRoot(m_roots, path);
    return best.isEmpty() ? QDir::rootPath() : best;
}

void DriveListBox::refresh()
{
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = cleanAbsolute(v.rootPath());
        // Single files bind-mounted into containers are no drives.
        if (fsys::fileInfo(root).isDir && !roots.contains(root))
            roots << root;
    }
    setDrives(roots);
}

void DriveListBox::setDrives(const QStringList& roots)
{
    m_roots.clear();
    for (const QString& r : roots) {
        const QString clean = cleanAbsolute(r);
        if (!clean.isEmpty() && !m_roots.contains(clean))
            m_roots << clean;
    }
    std::sort(m_roots.begin(), m_roots.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_filling = true;
    clear();
    for (const QString& r : m_roots)
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), r);
    if (!m_roots.contains(m_current))
        m_current = m_roots.isEmpty() ? QString() : m_roots.first();
    setCurrentIndex(int(m_roots.indexOf(m_current)));
    m_filling = false;
}

// ---- BrowserList --------------------------------------------------------------

BrowserList::BrowserList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool BrowserList::setPath(const QString& path)
{
    const QString clean = listableDir(path);
    if (clean.isEmpty())
        return false;
    if (clean == m_path)
        return true;
    m_path = clean;
    fill();
    emit pathChanged();
    return true;
}

void BrowserList::mouseReleaseEvent(QMouseEvent* e)
{
    QListWidget::mouseReleaseEvent(e);
    emit mouseUp(e->button(), e->position().toPoint());
}

void BrowserList::mouseDoubleClickEvent(QMouseEvent* e)
{
    QListWidget::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()))
        emit dblClick();
}

// ---- DirListBox -------------------------------------------------------------

DirListBox::DirListBox(QWidget* parent)
    : BrowserList(parent)
{
}


void DirListBox::refresh()
{
    if (!path().isEmpty())
        fill();
}

QString DirListBox::highlightedPath() const
{
    const QListWidgetItem* item = currentItem();
    return item ? item->data(kPathRole).toString() : path();
}

bool DirListBox::openHighlighted()
{
    return setPath(highlightedPath());
}

void DirListBox::fill()
{
    const QSignalBlocker block(this);
    clear();
    m_subDirs = 0;

    // The chain from the root down to the current directory.
    QStringList chain{path()};
    for (QString up = fsys::folderOf(path()); !up.isEmpty() && up != chain.first(); up = fsys::folderOf(up))
        chain.prepend(up);

    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    QListWidgetItem* current = nullptr;
    for (const QString& dir : chain) {
        const QString name = depth == 0 ? dir : fsys::fileNameOf(dir);
        auto* item = new QListWidgetItem(open, QString(depth * 2, ' ') + fsys::displayPath(name), this);
        item->setData(kPathRole, dir);
        current = item;
        ++depth;
    }

    const QStringList subs = entryNames(path(), true);
    for (const QString& sub : subs) {
        auto* item = new QListWidgetItem(closed, QString(depth * 2, ' ') + fsys::displayPath(sub), this);
        item->setData(kPathRole, fsys::joinPath(path(), sub));
    }
    m_subDirs = int(subs.size());
    setCurrentItem(current);
}

void DirListBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        emit keyPressed(13);
        return;
    }
    QListWidget::keyPressEvent(e);
}


// ---- FileListBox ------------------------------------------------------------

FileListBox::FileListBox(QWidget* parent)
    : BrowserList(parent)
{
    // A mouse click moves the current row before it selects the row, and
    // the keyboard selects before it moves the current row: only the
    // selection is settled in both cases, so the selection drives clicked().
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && listIndex() >= 0)
            focusedFileReport();
    });
    // Several files may be selected (Shift, Ctrl, Ctrl+A); the summary
    // follows the one with the focus. Shift+arrow selects before it moves
    // the focus, so the move of the focus onto a selected file counts too,
    // unless the selection already reported that file.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0 || !item(row)->isSelected())
            return;
        if (item(row)->data(kNameRole).toString() != m_reported)
            focusedFileReport();
    });
}

void FileListBox::keyPressEvent(QKeyEvent* e)
{
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        e->accept();
        if (listIndex() >= 0)
            emit playKey(e->key() == Qt::Key_Space);
        return;
    }
    // Everything else as a list takes it: arrows, Shift and Ctrl to select
    // several, Ctrl+A, and letters typed to find a name.
    BrowserList::keyPressEvent(e);
}

void FileListBox::focusedFileReport()
{
    m_reported = fileName();
    emit clicked();
}

void FileListBox::setPattern(const QString& pattern)
{
    if (pattern == m_pattern)
        return;
    m_pattern = pattern;
    fill();
}

void FileListBox::refresh()
{
    const QString keep = fileName();
    fill();
    if (keep.isEmpty())
        return;
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(kNameRole).toString() == keep) {
            m_filling = true;
            setCurrentItem(item(row));
            m_filling = false;
            return;
        }
}

QListWidgetItem* FileListBox::focusedItem() const
{
    QListWidgetItem* focused = currentItem();
    if (focused && focused->isSelected())
        return focused;
    const QList<QListWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.first();
}

QString FileListBox::fileName() const
{
    const QListWidgetItem* focused = focusedItem();
    return focused ? focused->data(kNameRole).toString() : QString();
}

int FileListBox::listIndex() const
{
    const QListWidgetItem* focused = focusedItem();
    return focused ? row(focused) : -1;
}

QStringList FileListBox::selectedNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            names << item(i)->data(kNameRole).toString();
    return names;
}

int FileListBox::rowOf(const QString& name) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->data(kNameRole).toString() == name)
            return i;
    return -1;
}

void FileListBox::setListIndex(int newRow)
{
    if (newRow < 0 || newRow >= count()) {
        m_filling = true;
        setCurrentRow(-1);
        clearSelection();
        m_filling = false;
        return;
    }
    if (newRow == listIndex() && selectedItems().size() == 1)
        focusedFileReport();
    else
        setCurrentRow(newRow, QItemSelectionModel::ClearAndSelect);
}

QStringList FileListBox::syncWithFolder()
{
    const QStringList wanted = wantedNames();
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    QStringList vanished;
    m_filling = true;
    // Drop the rows whose file is gone, from the end so rows keep their numbers.
    for (int row = count() - 1; row >= 0; --row) {
        QListWidgetItem* it = item(row);
        const QString name = it->data(kNameRole).toString();
        if (wantedSet.contains(name))
            continue;
        if (it->isSelected())
            vanished.prepend(name);
        delete takeItem(row);
    }
    // Both lists are now in the same order; insert what the list lacks.
    int row = 0;
    for (const QString& name : wanted) {
        if (row < count() && item(row)->data(kNameRole).toString() == name) {
            ++row;
            continue;
        }
        auto* it = new QListWidgetItem(fsys::displayPath(name));
        it->setData(kNameRole, name);
        insertItem(row++, it);
    }
    m_filling = false;
    return vanished;
}

QStringList FileListBox::wantedNames() const
{
    QStringList wanted;
    if (path().isEmpty())
        return wanted;
    const QStringList filters = m_pattern.split(';', Qt::SkipEmptyParts);
    for (const QString& name : entryNames(path(), false)) {
        const bool match = std::any_of(filters.begin(), filters.end(), [&](const QString& f) {
            return wildcardMatch(name, f.trimmed());
        });
        if (match)
            wanted << name;
    }
    return wanted;
}

void FileListBox::fill()
{
    m_filling = true;
    clear();
    for (const QString& name : wantedNames()) {
        auto* row = new QListWidgetItem(fsys::displayPath(name), this);
        row->setData(kNameRole, name);
    }
    setCurrentRow(-1);
    m_filling = false;
}


// ---- CaptionLabel, StatusBarText -------------------------------------------

void CaptionLabel::setText(const QString& text)
{
    QLabel::setText(text);
    repaint();
}

StatusBarText::StatusBarText(QWidget* parent)
    : QStatusBar(parent)
    , m_text(new QLabel(this))
{
    m_text->setObjectName(QStringLiteral("StatusBar1Text"));
    m_text->setTextFormat(Qt::PlainText);
    addWidget(m_text, 1);
}

QString StatusBarText::text() const
{
    return m_text->text();
}

void StatusBarText::setText(const QString& text)
{
    m_text->setText(text);
    m_text->repaint();
}
