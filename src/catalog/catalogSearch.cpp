#include "catalog/catalogSearch.h"

#include "common/fileSystem.h"
#include "common/fsPath.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace catalog {

namespace {

// bm25 weights of the columns title, name, copyright, lyrics, tracks.
const char* const kSearchSql =
    "SELECT f.id, f.folder, f.name, f.title, f.length_ms, f.damaged FROM "
    "(SELECT rowid AS id, bm25(file_text, 10.0, 8.0, 2.0, 1.0, 3.0) AS score FROM file_text "
    " WHERE file_text MATCH ?1 ORDER BY score LIMIT ?2) AS hit "
    "JOIN files AS f ON f.id = hit.id ORDER BY hit.score, f.title";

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

CatalogSearch::CatalogSearch(CatalogDb& db) : m_db(db), m_query(db.handle(), kSearchSql)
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
    while (m_query.step()) {
        SearchHit hit;
        hit.id = m_query.integer(0);
        hit.path = fsys::joinPath(fsys::fromNativePath(m_query.blob(1)), fsys::fromNativePath(m_query.blob(2)));
        hit.title = m_query.text(3);
        hit.lengthMs = m_query.integer(4);
        hit.damaged = m_query.integer(5) != 0;
        hits.push_back(std::move(hit));
    }
    if (m_query.rc() != SQLITE_DONE) {
        // A word made only of separators ("-") gives FTS5 nothing to look
        // for; that is no hit rather than an error.
        const QString why = m_db.error();
        if (!why.contains(QLatin1String("syntax")))
            m_error = why;
    }
    m_query.reset();
    return hits;
}

} // namespace catalog
