#include "Store/FileRecord.h"

#include "Store/FileFactsCoding.h"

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

// A fact column written in its compact form (a blob) and read in that form or, for rows
// written before it, as the JSON text `Json` reads.
template <class T, auto fromBinary, class Json>
struct CompactColumn {
    using Value = T;

    static std::expected<SqlValue, DatabaseError> encode(const T& value)
    {
        return SqlValue(FileFactsCoding::toBinary(value));
    }

    static std::expected<T, DatabaseError> decode(const Row& row, QStringView column)
    {
        auto bytes = row.blob(column);
        if (!bytes) return std::unexpected(bytes.error());
        if (*bytes) return fromBinary(**bytes);
        // JSON text, or what the JSON reader says is wrong, as it did before.
        return Json::decode(row, column);
    }
};

// A fact column written in its compact form (a blob), kept in that form once checked, or, for
// rows written before it, read as the JSON text `Json` reads and packed; NULL when absent.
template <class T, class Json>
struct PackedColumn {
    using Value = PackedFacts<T>;

    static std::expected<SqlValue, DatabaseError> encode(const Value& value)
    {
        if (!value) return SqlValue(nullptr);
        return SqlValue(value.bytes().toByteArray());
    }

    static std::expected<Value, DatabaseError> decode(const Row& row, QStringView column)
    {
        auto null = row.holdsNull(column);
        if (!null) return std::unexpected(null.error());
        if (*null) return Value();
        auto bytes = row.blob(column);
        if (!bytes) return std::unexpected(bytes.error());
        if (*bytes) {
            if (auto packed = Value::fromBinary(**bytes)) return std::move(*packed);
            // What the decoder says is wrong with them.
            auto read = FileFactsCoding::fromBinary(**bytes, std::type_identity<T>());
            if (!read) return std::unexpected(read.error());
            return std::unexpected(DatabaseError::decoding(
                QStringLiteral("%1: the compact form does not read").arg(column)));
        }
        // JSON text, or what the JSON reader says is wrong, as it did before.
        auto json = Json::decode(row, column);
        if (!json) return std::unexpected(json.error());
        return Value(*json);
    }
};

}  // namespace

const QString FileRecord::tableName = QStringLiteral("file");

const RecordColumns<FileRecord>& FileRecord::columnTable()
{
    using PlanJson =
        JsonColumn<std::vector<PlanPhaseRecord>, planJson, &PlanPhaseRecord::listFromJson>;
    using PostJson = JsonColumn<PostFacts, &PostFacts::toJson, &PostFacts::fromJson>;
    using Post = PackedColumn<PostFacts, PostJson>;
    using HeadingsJson = JsonColumn<std::vector<SectionFocus::Heading>, headingsJson, headingsFrom>;
    using NoteJson = JsonColumn<NoteFacts, &NoteFacts::toJson, &NoteFacts::fromJson>;
    using Plan = PackedColumn<std::vector<PlanPhaseRecord>, PlanJson>;
    using Headings = CompactColumn<std::vector<SectionFocus::Heading>,
                                   &FileFactsCoding::headingsFrom, HeadingsJson>;
    using Note = CompactColumn<NoteFacts, &FileFactsCoding::noteFrom, NoteJson>;
    static const RecordColumns<FileRecord> table = {
        column<&FileRecord::rootID>(u"rootID", ColumnRole::key),
        column<&FileRecord::path>(u"path", ColumnRole::key),
        column<&FileRecord::inode>(u"inode"),
        column<&FileRecord::mtime>(u"mtime"),
        column<&FileRecord::size>(u"size"),
        column<&FileRecord::hash>(u"hash"),
        column<&FileRecord::evicted>(u"evicted"),
        column<&FileRecord::shape>(u"shape"),
        column<&FileRecord::reviewedKey, BoxedColumn<ColumnCodec<QString>>>(u"reviewedKey"),
        column<&FileRecord::reviewedDay, BoxedColumn<ColumnCodec<QString>>>(u"reviewedDay"),
        column<&FileRecord::declaresProject>(u"declaresProject"),
        column<&FileRecord::plan, Plan>(u"plan"),
        column<&FileRecord::post, Post>(u"post"),
        column<&FileRecord::focusLine>(u"focusLine"),
        column<&FileRecord::headings, BoxedColumn<Headings>>(u"headings"),
        column<&FileRecord::note, OptionalColumn<Note>>(u"note"),
    };
    return table;
}

}  // namespace quorlen
