#pragma once

#include "Parsers/NoteFacts.h"
#include "Parsers/PostFacts.h"
#include "Parsers/SectionFocusHeading.h"
#include "Store/DatabaseError.h"
#include "Store/PlanPhaseRecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <expected>
#include <type_traits>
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
    // Whether a post's compact form holds a date, read without unpacking the rest.
    static bool postHasDate(QByteArrayView bytes);

    // Whether the bytes read as the named type's compact form, walked without building the
    // value: a row's facts are checked when it is read and decoded only when wanted.
    static bool fits(QByteArrayView bytes, std::type_identity<std::vector<PlanPhaseRecord>>);
    static bool fits(QByteArrayView bytes, std::type_identity<std::vector<SectionFocus::Heading>>);
    static bool fits(QByteArrayView bytes, std::type_identity<NoteFacts>);
    static bool fits(QByteArrayView bytes, std::type_identity<PostFacts>);

    // The decoders above, by the type they give.
    static auto fromBinary(QByteArrayView bytes, std::type_identity<std::vector<PlanPhaseRecord>>)
    {
        return planFrom(bytes);
    }
    static auto fromBinary(QByteArrayView bytes,
                           std::type_identity<std::vector<SectionFocus::Heading>>)
    {
        return headingsFrom(bytes);
    }
    static auto fromBinary(QByteArrayView bytes, std::type_identity<NoteFacts>)
    {
        return noteFrom(bytes);
    }
    static auto fromBinary(QByteArrayView bytes, std::type_identity<PostFacts>)
    {
        return postFrom(bytes);
    }
};

}  // namespace quorlen
