#include "catalog/catalogSearch.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QRegularExpression>
#include <algorithm>
#include <unordered_set>
#include <sqlite3.h>

namespace catalog {

namespace {

// The matches in catalogue order, unranked: bm25 would first count every row
// holding each word (a common word is in tens of thousands of lyrics), which
// costs far more than finding the rows shown. The rows returned are ranked
// afterwards (see find()). One statement fetches the display columns with
// the matches: one read of the database instead of one per row.
const char* const kMatchSql =
    "SELECT f.id, f.folder, f.name, f.title, f.length_ms, f.damaged "
    "FROM (SELECT rowid FROM file_text WHERE file_text MATCH ?1 LIMIT ?2) AS m "
    "JOIN files AS f ON f.id = m.rowid";

// Case- and accent-blind form of a text, as the full-text index sees it.
QString folded(const QString& text)
{
    // Most titles and names are plain ASCII: nothing to decompose.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    }
    return out.toCaseFolded();
}

// 0 when every word is in the title, 1 when every word is in the title or
// the file name, 2 when some word only matched the other texts.
int tierOf(const QStringList& words, const QString& title, const QString& name)
{
    const QString t = folded(title);
    const QString n = folded(name);
    int tier = 0;
    for (const QString& w : words) {
        if (t.contains(w))
            continue;
        if (!n.contains(w))
            return 2;
        tier = 1;
    }
    return tier;
}

} // namespace

QString searchQuery(const QString& words, bool lastAsPrefix)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList parts = words.split(space, Qt::SkipEmptyParts);
    QStringList terms;
    for (QString w : parts) {
        w.replace(QLatin1Char('"'), QLatin1String("\"\""));
        terms << QLatin1Char('"') + w + QLatin1Char('"');
    }
    if (terms.isEmpty())
        return {};
    if (lastAsPrefix)
        terms.last() += QLatin1Char('*');
    return terms.join(QLatin1Char(' '));
}

CatalogSearch::CatalogSearch(CatalogDb& db) : m_db(db), m_query(db.handle(), kMatchSql) {}

void CatalogSearch::collect(const QString& query, int limit, std::vector<SearchHit>& hits)
{
    std::unordered_set<int64_t> found;
    for (const SearchHit& hit : hits)
        found.insert(hit.id);
    // As many more rows as there are hits already: those may come again.
    m_query.bindText(1, query).bind(2, limit + int64_t(hits.size()));
    while (int(hits.size()) < limit && m_query.step()) {
        SearchHit hit;
        hit.id = m_query.integer(0);
        if (found.count(hit.id))
            continue;
        hit.path = fsys::joinPath(fsys::fromNativePath(m_query.blob(1)), fsys::fromNativePath(m_query.blob(2)));
        hit.title = m_query.text(3);
        hit.lengthMs = m_query.integer(4);
        hit.damaged = m_query.integer(5) != 0;
        hits.push_back(std::move(hit));
    }
    const int rc = m_query.rc();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        // A word made only of separators ("-") gives FTS5 nothing to look
        // for; that is no hit rather than an error.
        const QString why = m_db.error();
        if (!why.contains(QLatin1String("syntax")))
            m_error = why;
    }
    m_query.reset();
}

std::vector<SearchHit> CatalogSearch::find(const QString& words, int limit)
{
    m_error.clear();
    std::vector<SearchHit> hits;
    const QString query = searchQuery(words);
    if (query.isEmpty())
        return hits;
    if (!m_query.valid()) {
        m_error = m_db.error();
        return hits;
    }
    // The last word whole first. A prefix makes FTS5 read every row of every
    // word that starts so before it returns the first: with a common word
    // that is most of a search's time, and the whole word often finds
    // enough on its own.
    collect(searchQuery(words, false), limit, hits);
    if (int(hits.size()) < limit && m_error.isEmpty())
        collect(query, limit, hits);

    // Rank the rows found: titles first, then file names, then the other
    // texts; alphabetical within each.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList typed;
    for (const QString& w : words.split(space, Qt::SkipEmptyParts))
        typed << folded(w);
    std::vector<std::pair<int, SearchHit>> ranked;
    ranked.reserve(hits.size());
    for (SearchHit& hit : hits) {
        const int tier = tierOf(typed, hit.title, fsys::fileNameOf(hit.path));
        ranked.emplace_back(tier, std::move(hit));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.title < b.second.title;
    });
    hits.clear();
    for (auto& r : ranked)
        hits.push_back(std::move(r.second));
    return hits;
}

} // namespace catalog
