// Duplicates among the catalogued files, in three kinds:
//  - byte-identical: the same size and content hash;
//  - same music: the same musical fingerprint (catalog/musicPrint.h), the
//    bytes differing (other texts, track layout, division...);
//  - same song in another key: the same notes after a shift of every
//    non-drum key, the fingerprints differing.
// Each group lists its members in path order.
#pragma once

#include "catalog/catalogDb.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace catalog {

enum class DupeKind { Identical, SameMusic, OtherKey };

struct DupeMember {
    int64_t id = 0;
    QString path;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t lengthMs = 0;
};

struct DupeGroup {
    DupeKind kind = DupeKind::Identical;
    std::vector<DupeMember> members;   // at least two
};

struct DupeKinds {
    bool identical = true;
    bool sameMusic = true;
    bool otherKey = true;
};

// The groups of the kinds asked for, identical ones first. False with a
// message when the database cannot be read.
bool findDuplicates(CatalogDb& db, const DupeKinds& kinds, std::vector<DupeGroup>& groups, QString* message);

// "byte-identical", "same music", "same song in another key".
QString dupeKindText(DupeKind kind);

} // namespace catalog
