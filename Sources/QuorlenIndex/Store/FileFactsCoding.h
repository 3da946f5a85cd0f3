#pragma once

#include "Parsers/NoteFacts.h"
#include "Parsers/PostFacts.h"
#include "Parsers/SectionFocusHeading.h"
#include "Store/DatabaseError.h"
#include "Store/PlanPhaseRecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <expected>
#include <vector>

namespace quorlen {

// The compact forms of a file row's fact columns (its plan phases, post facts, body headings
// and note facts): a form byte, then the members in a fixed order, as `CompactWriter` writes them.
// Reading them back builds no JSON tree, which counts when a launch reads the row of every
// file. Rows written before hold the JSON text, which still reads.
struct FileFactsCoding {
    static QByteArray toBinary(const std::vector<PlanPhaseRecord>& phases);
    static QByteArray toBinary(const std::vector<SectionFocus::Heading>& headings);
    static QByteArray toBinary(const NoteFacts& note);
    static QByteArray toBinary(const PostFacts& post);

    // Each fails on a form this version does not know, or bytes that end early or run on.
    static std::expected<std::vector<PlanPhaseRecord>, DatabaseError> planFrom(
        QByteArrayView bytes);
    static std::expected<std::vector<SectionFocus::Heading>, DatabaseError> headingsFrom(
        QByteArrayView bytes);
    static std::expected<NoteFacts, DatabaseError> noteFrom(QByteArrayView bytes);
    static std::expected<PostFacts, DatabaseError> postFrom(QByteArrayView bytes);
};

}  // namespace quorlen
