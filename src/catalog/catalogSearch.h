// Finding songs in the catalogue as the user types: every word must occur
// in the title, file name, copyright, lyrics or track names, the last word
// also as the start of a longer one (it may still be being typed), without
// regard to case or accents. The first matches found are ranked by where the
// words occur: titles first, then file names, then copyright, lyrics and
// track names.
#pragma once

#include "catalog/catalogDb.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace catalog {

struct SearchHit {
    int64_t id = 0;
    QString path;              // as common/fsPath.h carries it
    QString title;
    int64_t lengthMs = 0;
    bool damaged = false;
};

// The FTS5 query for the words typed: each word quoted (so no character of
// it is taken as query syntax), the last one as a prefix unless
// `lastAsPrefix` is false. Empty when there is no word.
QString searchQuery(const QString& words, bool lastAsPrefix = true);

// Prepares the search once and runs it for each text typed.
class CatalogSearch {
public:
    explicit CatalogSearch(CatalogDb& db);
    // At most `limit` hits, best first; none for an empty text. When more
    // files match, those where the last word is whole come first: the
    // user has finished typing it.
    std::vector<SearchHit> find(const QString& words, int limit = 200);
    // Set when the last find() failed (the database is busy or damaged).
    QString error() const { return m_error; }

private:
    // Appends the matches of `query` not yet in `hits`, up to `limit` hits.
    void collect(const QString& query, int limit, std::vector<SearchHit>& hits);

    CatalogDb& m_db;
    Statement m_query;
    QString m_error;
};

} // namespace catalog
