#include "Store/FileRecord.h"

namespace quorlen {

namespace {

JsonValue planJson(const std::vector<PlanPhaseRecord>& phases)
{
    return PlanPhaseRecord::toJson(phases);
}

JsonValue headingsJson(const std::vector<SectionFocus::Heading>& headings)
{
    JsonValue::Array array;
    array.reserve(headings.size());
    for (const SectionFocus::Heading& heading : headings) array.push_back(heading.toJson());
    return JsonValue(std::move(array));
}

std::expected<std::vector<SectionFocus::Heading>, DatabaseError> headingsFrom(const JsonValue& json)
{
    const JsonValue::Array* array = json.array();
    if (!array)
        return std::unexpected(DatabaseError::decoding(QStringLiteral("headings: not an array")));
    std::vector<SectionFocus::Heading> headings;
    headings.reserve(array->size());
    for (const JsonValue& element : *array) {
        auto heading = SectionFocus::Heading::fromJson(element);
        if (!heading) return std::unexpected(DatabaseError::decoding(heading.error()));
        headings.push_back(std::move(*heading));
    }
    return headings;
}

}  // namespace

const QString FileRecord::tableName = QStringLiteral("file");

const RecordColumns<FileRecord>& FileRecord::columnTable()
{
    using Plan = JsonColumn<std::vector<PlanPhaseRecord>, planJson, &PlanPhaseRecord::listFromJson>;
    using Post = JsonColumn<PostFacts, &PostFacts::toJson, &PostFacts::fromJson>;
    using Headings = JsonColumn<std::vector<SectionFocus::Heading>, headingsJson, headingsFrom>;
    using Note = JsonColumn<NoteFacts, &NoteFacts::toJson, &NoteFacts::fromJson>;
    static const RecordColumns<FileRecord> table = {
        column<&FileRecord::rootID>(u"rootID", ColumnRole::key),
        column<&FileRecord::path>(u"path", ColumnRole::key),
        column<&FileRecord::inode>(u"inode"),
        column<&FileRecord::mtime>(u"mtime"),
        column<&FileRecord::size>(u"size"),
        column<&FileRecord::hash>(u"hash"),
        column<&FileRecord::evicted>(u"evicted"),
        column<&FileRecord::shape>(u"shape"),
        column<&FileRecord::reviewedKey>(u"reviewedKey"),
        column<&FileRecord::reviewedDay>(u"reviewedDay"),
        column<&FileRecord::declaresProject>(u"declaresProject"),
        column<&FileRecord::plan, OptionalColumn<Plan>>(u"plan"),
        column<&FileRecord::post, OptionalColumn<Post>>(u"post"),
        column<&FileRecord::focusLine>(u"focusLine"),
        column<&FileRecord::headings, OptionalColumn<Headings>>(u"headings"),
        column<&FileRecord::note, OptionalColumn<Note>>(u"note"),
    };
    return table;
}

}  // namespace quorlen
