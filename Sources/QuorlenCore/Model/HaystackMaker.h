#pragma once

#include "Model/SearchQuery.h"
#include "Text/SliceBlocks.h"

#include <QByteArray>
#include <QStringList>

namespace quorlen {

// Makes the haystacks of many things one after another (the items of a list), their bytes side
// by side in a few shared blocks rather than an allocation each, and the fields that a stretch
// of them have alike kept once, in the haystacks' shared bytes. A haystack made here matches
// what `SearchQuery::haystack` of all its fields matches. For one thread at a time.
class HaystackMaker {
public:
    // The bytes of fields that several haystacks have alike, made once to hand to `make`.
    QByteArray shared(const QStringList& fields);
    // The haystack of `own` fields and the `shared` bytes beside them.
    SearchQuery::Haystack make(const QStringList& own, const QByteArray& shared);

private:
    QByteArray prepared(const QStringList& fields);

    SliceBlocks<QByteArray> m_blocks;
    QByteArray m_scratch;
};

}  // namespace quorlen
