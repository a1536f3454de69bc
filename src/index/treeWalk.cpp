/*
 * Recognises MIDI file names by their ending and walks a directory tree depth-first, giving each
 * directory's MIDI files and sub-directories in sorted order. begin lists the start directory and,
 * when sub-directories are on, keeps it as the root frame. next first hands out the start
 * directory, then keeps descending into the next unvisited sub-directory of the deepest frame and
 * drops frames that have none left. Directories that are too deep, unreadable or looping are added
 * to the caller's problems and skipped. begin must succeed before next is called.
 */
#include "index/treeWalk.h"

#include <algorithm>
#include <iterator>

namespace midiindex {

namespace {

// The endings of the names the file list shows, lower case.
constexpr std::string_view kMidiEndings[] = {".mid", ".midi", ".kar", ".rmi"};

void sortByName(std::vector<QString>& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Case-blind order first, then a case-sensitive tie-break, so "a.mid" and "A.mid" always
        // come out in the same order.
        return c != 0 ? c < 0 : a < b;   // names differing in case only keep a fixed order
    });
}

} // namespace

bool isMidiFileName(const QString& name)
{
    return std::any_of(std::begin(kMidiEndings), std::end(kMidiEndings), [&name](std::string_view ending) {
        return name.endsWith(QLatin1String(ending.data(), qsizetype(ending.size())), Qt::CaseInsensitive);
    });
}

bool isMidiNativeName(std::string_view nameBytes)
{
    const auto endsWith = [nameBytes](std::string_view ending) {
        if (nameBytes.size() < ending.size())
            return false;
        const std::string_view tail = nameBytes.substr(nameBytes.size() - ending.size());
        for (size_t i = 0; i < ending.size(); ++i) {
            const char c = tail[i];
            // Only ASCII A to Z are lowered, so "SONG.KAR" matches ".kar", while bytes outside
            // ASCII are compared unchanged.
            if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != ending[i])
                return false;
        }
        return true;
    };
    return std::any_of(std::begin(kMidiEndings), std::end(kMidiEndings), endsWith);
}

TreeWalk::TreeWalk(const QString& start, bool subDirectories)
    : m_start(start)
    , m_subDirectories(subDirectories)
{
}

bool TreeWalk::list(const QString& path, int level, WalkDirectory& out, std::vector<QString>& subDirs,
                    QString* message) const
{
    std::vector<fsys::DirEntry> entries;
    if (!fsys::listDirectory(path, entries, message))
        return false;
    out.path = path;
    out.level = level;
    out.files.clear();
    subDirs.clear();
    for (fsys::DirEntry& e : entries) {
        // Hidden entries stay out, as in the browser's lists.
        if (e.name.startsWith(QLatin1Char('.')))
            continue;
        if (e.isDir)
            subDirs.push_back(std::move(e.name));
        else if (e.isFile && isMidiFileName(e.name))
            out.files.push_back(std::move(e.name));
    }
    sortByName(out.files);
    sortByName(subDirs);
    out.subDirectories = int(subDirs.size());
    return true;
}

bool TreeWalk::begin(QString* message)
{
    m_stack.clear();
    Frame root;
    root.path = m_start;
    // The start directory is listed at level 0 into m_startDirectory, and its sub-directories go
    // into the root frame for later descent.
    if (!list(m_start, 0, m_startDirectory, root.subDirs, message))
        return false;
    fsys::FileStat st;
    if (fsys::fileStat(m_start, st))
        root.id = st.id;
    // Without sub-directories the stack stays empty, so next returns the start directory once and
    // then false.
    if (m_subDirectories)
        m_stack.push_back(std::move(root));
    m_startPending = true;
    return true;
}

bool TreeWalk::next(WalkDirectory& directory, std::vector<WalkProblem>& problems)
{
    if (m_startPending) {
        m_startPending = false;
        directory = std::move(m_startDirectory);
        return true;
    }
    while (!m_stack.empty()) {
        Frame& parent = m_stack.back();
        if (parent.next >= parent.subDirs.size()) {
            m_stack.pop_back();
            continue;
        }
        const QString path = fsys::joinPath(parent.path, parent.subDirs[parent.next++]);
        // The level equals the number of parents on the stack: children of the start directory get
        // level 1.
        const int level = int(m_stack.size());
        // With 255 frames on the stack a directory at level 255 is still listed, and one at level
        // 256 is skipped.
        if (level > kMaxLevel) {
            problems.push_back({kDirectoryTooDeep, path});
            continue;
        }
        Frame frame;
        frame.path = path;
        fsys::FileStat st;
        if (!fsys::fileStat(path, st)) {
            problems.push_back({kCannotReadDirectory, path});
            continue;
        }
        frame.id = st.id;
        // A directory whose id matches any parent's, the root's included, would lead back up the
        // tree.
        if (std::any_of(m_stack.begin(), m_stack.end(), [&](const Frame& f) { return f.id == frame.id; })) {
            problems.push_back({kDirectoryLoop, path});
            continue;
        }
        if (!list(path, level, directory, frame.subDirs, nullptr)) {
            problems.push_back({kCannotReadDirectory, path});
            continue;
        }
        // Pushing the new frame makes the next call walk its sub-directories before its siblings,
        // which gives depth-first order.
        m_stack.push_back(std::move(frame));
        return true;
    }
    return false;
}

} // namespace midiindex
