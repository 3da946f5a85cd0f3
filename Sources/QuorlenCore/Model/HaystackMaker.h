#pragma once

#include "Model/SearchQuery.h"
#include "Text/SliceBlocks.h"

#include <QByteArray>
#include <QStringList>

namespace quorlen {

// Makes the haystacks of many things one after another (the items of a list), their bytes side
// by side in a few shared blocks rather than an allocation each. The fields that a stretch of
// them have alike (a section, a file name) are prepared once and copied after each one's own.
// A haystack made here holds the bytes of `SearchQuery::haystack` of all its fields. For one
// thread at a time.
class HaystackMaker {
public:
    // The prepared bytes of fields that several haystacks have alike, made once to hand to
    // `make`.
    static QByteArray shared(const QStringList& fields);
    // The haystack of `own` fields followed by the fields `shared` was made of.
    SearchQuery::Haystack make(const QStringList& own, const QByteArray& shared);

private:
    SliceBlocks<QByteArray> m_blocks;
    QByteArray m_scratch;
};

}  // namespace quorlen
