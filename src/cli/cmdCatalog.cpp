// corvatune-cli catalog DIR..., find WORDS..., dupes [--exact|--music]:
// the batch front of the collection catalogue ("CVT Catalogue.db" in the
// program folder). The window searches and lists duplicates through the
// same core functions.
#include "catalog/catalogDb.h"
#include "catalog/catalogDupes.h"
#include "catalog/catalogSearch.h"
#include "catalog/catalogUpdate.h"
#include "cli/commands.h"
#include "common/fsPath.h"
#include "settings/optionsFile.h"
#include "smf/fileSummary.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

// The running count on a terminal, rewritten in place at most a few times
// a second; nothing when standard error is a file or a pipe.
class TerminalProgress : public Progress {
public:
    TerminalProgress() : m_tty(isatty(STDERR_FILENO) != 0) {}
    ~TerminalProgress() override
    {
        // Clears the last drawn line so that later output on standard error starts on a clean
        // line.
        if (m_shown)
            std::fputs("\r\033[K", stderr);
    }
    // setValue and setCaption each store their value and redraw, subject to the rate limit in
    // show().
    void setValue(int64_t value) override
    {
        m_files = value;
        show();
    }
    void setCaption(const QString& text) override
    {
        m_folder = text;
        show();
    }

private:
    void show()
    {
        if (!m_tty)
            return;
        const auto now = std::chrono::steady_clock::now();
        // The first line always shows; later ones wait 200 ms after the last, so an update that
        // falls in the gap is dropped until a later call.
        if (m_shown && now - m_last < std::chrono::milliseconds(200))
            return;
        m_last = now;
        m_shown = true;
        QString folder = m_folder;
        // Long folders keep their end: 47 characters plus "..." make 50, so a 60-character path
        // loses its first 13.
        if (folder.size() > 50)
            folder = QStringLiteral("...") + folder.right(47);
        // "\r" returns to the start of the line and ESC [K erases to its end, so each line
        // overwrites the last.
        const QByteArray line = QStringLiteral("\r\033[K%1 files  %2").arg(m_files).arg(folder).toLocal8Bit();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    }

    bool m_tty;
    bool m_shown = false;
    int64_t m_files = 0;
    QString m_folder;
    std::chrono::steady_clock::time_point m_last;
};

// An open failure or a notice is printed with the program's prefix; only a failure stops the
// command.
bool openCatalog(catalog::CatalogDb& db)
{
    QString message, notice;
    if (!db.open(catalog::CatalogDb::defaultPath(), &message, &notice)) {
        writeStderr(QStringLiteral("corvatune-cli: ") + message);
        return false;
    }
    if (!notice.isEmpty())
        writeStderr(QStringLiteral("corvatune-cli: ") + notice);
    return true;
}

std::string pathBytes(const QString& path)
{
    return fsys::toNativePath(path);
}

} // namespace

// Each argument is a folder to catalogue; reports of unreadable files and an error go to standard
// error, the summary to standard output, and the exit status follows summary.ok().
int cmdCatalog(const QStringList& args)
{
    if (args.isEmpty()) {
        writeStderr(QStringLiteral("usage: corvatune-cli catalog DIR..."));
        return kExitUsage;
    }
    catalog::CatalogDb db;
    if (!openCatalog(db))
        return kExitFailed;
    catalog::UpdateOptions options;
    options.decoding = loadTextDecoding();
    TerminalProgress progress;
    const catalog::UpdateSummary summary = catalog::updateCatalog(db, args, options, progress);
    // The problems are printed before the summary line.
    for (const QString& problem : summary.unreadable)
        writeStderr(QStringLiteral("corvatune-cli: ") + problem);
    if (!summary.error.isEmpty())
        writeStderr(QStringLiteral("corvatune-cli: ") + summary.error);
    writeStdout((catalog::summaryText(summary) + QLatin1Char('\n')).toStdString());
    return summary.ok() ? kExitOk : kExitFailed;
}

int cmdFind(const QStringList& args)
{
    if (args.isEmpty()) {
        writeStderr(QStringLiteral("usage: corvatune-cli find WORDS..."));
        return kExitUsage;
    }
    catalog::CatalogDb db;
    if (!openCatalog(db))
        return kExitFailed;
    // The words arrive escaped like file names; shown as typed.
    QStringList words;
    for (const QString& a : args)
        words << fsys::displayPath(a);
    catalog::CatalogSearch search(db);
    // The words go to the search as one space-separated query.
    const std::vector<catalog::SearchHit> hits = search.find(words.join(QLatin1Char(' ')), 1000);
    if (!search.error().isEmpty()) {
        writeStderr(QStringLiteral("corvatune-cli: the catalogue cannot be searched: ") + search.error());
        return kExitFailed;
    }
    std::string out;
    for (const catalog::SearchHit& hit : hits)
        out += pathBytes(hit.path) + '\t' + hit.title.toStdString() + '\t' + smf::playTimeText(hit.lengthMs) + '\n';
    writeStdout(out);
    return kExitOk;
}

int cmdDupes(const QStringList& args)
{
    // kinds starts from its defaults: --exact clears sameMusic and otherKey, and --music clears
    // identical and otherKey. Given both, identical and sameMusic end up cleared, which the check
    // below refuses as a usage error.
    catalog::DupeKinds kinds;
    for (const QString& a : args) {
        if (a == QLatin1String("--exact")) {
            kinds.sameMusic = kinds.otherKey = false;
        } else if (a == QLatin1String("--music")) {
            kinds.identical = kinds.otherKey = false;
        } else {
            writeStderr(QStringLiteral("usage: corvatune-cli dupes [--exact|--music]"));
            return kExitUsage;
        }
    }
    if (!kinds.identical && !kinds.sameMusic) {
        writeStderr(QStringLiteral("usage: corvatune-cli dupes [--exact|--music]"));
        return kExitUsage;
    }
    catalog::CatalogDb db;
    if (!openCatalog(db))
        return kExitFailed;
    std::vector<catalog::DupeGroup> groups;
    QString message;
    if (!catalog::findDuplicates(db, kinds, groups, &message)) {
        writeStderr(QStringLiteral("corvatune-cli: the catalogue cannot be read: ") + message);
        return kExitFailed;
    }
    std::string out;
    // Groups are separated by a blank line; each starts with a "#" heading naming its kind,
    // followed by one path per line.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            out += '\n';
        out += "# " + catalog::dupeKindText(groups[g].kind).toStdString() + '\n';
        for (const catalog::DupeMember& m : groups[g].members)
            out += pathBytes(m.path) + '\n';
    }
    writeStdout(out);
    return kExitOk;
}
