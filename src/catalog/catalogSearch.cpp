#include "catalog/catalogSearch.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>

namespace catalog {

namespace {

// The matches in catalogue order, unranked: bm25 would first count every row
// holding each word (a common word is in tens of thousands of lyrics), which
// costs far more than finding the rows shown. The rows returned are ranked
// afterwards (see find()).
const char* const kMatchSql = "SELECT rowid FROM file_text WHERE file_text MATCH ?1 LIMIT ?2";
// The display columns, fetched only for the rows returned.
const char* const kRowSql = "SELECT folder, name, title, length_ms, damaged FROM files WHERE id = ?1";

// Case- and accent-blind form of a text, as the full-text index sees it.
QString folded(const QString& text)
{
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

QString searchQuery(const QString& words)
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
    terms.last() += QLatin1Char('*');
    return terms.join(QLatin1Char(' '));
}

CatalogSearch::CatalogSearch(CatalogDb& db)
    : m_db(db), m_query(db.handle(), kMatchSql), m_row(db.handle(), kRowSql)
{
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
    m_query.bindText(1, query).bind(2, limit);
    std::vector<int64_t> ids;
    while (m_query.step())
        ids.push_back(m_query.integer(0));
    if (m_query.rc() != SQLITE_DONE) {
        // A word made only of separators ("-") gives FTS5 nothing to look
        // for; that is no hit rather than an error.
        const QString why = m_db.error();
        if (!why.contains(QLatin1String("syntax")))
            m_error = why;
    }
    m_query.reset();

    // Rank the rows found: titles first, then file names, then the other
    // texts; alphabetical within each.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList typed;
    for (const QString& w : words.split(space, Qt::SkipEmptyParts))
        typed << folded(w);
    std::vector<std::pair<int, SearchHit>> ranked;
    ranked.reserve(ids.size());
    for (const int64_t id : ids) {
        m_row.bind(1, id);
        if (m_row.step()) {
            SearchHit hit;
            hit.id = id;
            const std::string name = m_row.blob(1);
            hit.path = fsys::joinPath(fsys::fromNativePath(m_row.blob(0)), fsys::fromNativePath(name));
            hit.title = m_row.text(2);
            hit.lengthMs = m_row.integer(3);
            hit.damaged = m_row.integer(4) != 0;
            const int tier = tierOf(typed, hit.title, fsys::fileNameOf(hit.path));
            ranked.emplace_back(tier, std::move(hit));
        }
        m_row.reset();
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.title < b.second.title;
    });
    hits.reserve(ranked.size());
    for (auto& r : ranked)
        hits.push_back(std::move(r.second));
    return hits;
}

} // namespace catalog
