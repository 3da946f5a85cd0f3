#include "Store/FileRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

std::expected<PostFacts, DatabaseError> postFrom(const JsonValue& json)
{
    auto facts = PostFacts::fromJson(json);
    if (!facts) return std::unexpected(DatabaseError::decoding(facts.error()));
    return std::move(*facts);
}

std::expected<NoteFacts, DatabaseError> noteFrom(const JsonValue& json)
{
    auto facts = NoteFacts::fromJson(json);
    if (!facts) return std::unexpected(DatabaseError::decoding(facts.error()));
    return std::move(*facts);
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

const QStringList& FileRecord::columns()
{
    static const QStringList list = {
        QStringLiteral("rootID"),
        QStringLiteral("path"),
        QStringLiteral("inode"),
        QStringLiteral("mtime"),
        QStringLiteral("size"),
        QStringLiteral("hash"),
        QStringLiteral("evicted"),
        QStringLiteral("shape"),
        QStringLiteral("reviewedKey"),
        QStringLiteral("reviewedDay"),
        QStringLiteral("declaresProject"),
        QStringLiteral("plan"),
        QStringLiteral("post"),
        QStringLiteral("focusLine"),
        QStringLiteral("headings"),
        QStringLiteral("note"),
    };
    return list;
}

const QStringList& FileRecord::keyColumns()
{
    static const QStringList list = {QStringLiteral("rootID"), QStringLiteral("path")};
    return list;
}

std::expected<SqlValues, DatabaseError> FileRecord::encode() const
{
    SqlValues values;
    values.reserve(16);
    values.emplace_back(rootID);
    values.emplace_back(path);
    values.emplace_back(inode);
    values.emplace_back(mtime);
    values.emplace_back(size);
    values.emplace_back(ValueStorage::optional(hash));
    values.emplace_back(ValueStorage::boolean(evicted));
    values.emplace_back(ValueStorage::optional(shape));
    values.emplace_back(ValueStorage::optional(reviewedKey));
    values.emplace_back(ValueStorage::optional(reviewedDay));
    values.emplace_back(ValueStorage::boolean(declaresProject));
    if (plan) {
        auto json = ValueStorage::json(PlanPhaseRecord::toJson((*plan)));
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    } else {
        values.emplace_back(nullptr);
    }
    if (post) {
        auto json = ValueStorage::json((*post).toJson());
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    } else {
        values.emplace_back(nullptr);
    }
    values.emplace_back(ValueStorage::optional(focusLine));
    if (headings) {
        auto json = ValueStorage::json(headingsJson((*headings)));
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    } else {
        values.emplace_back(nullptr);
    }
    if (note) {
        auto json = ValueStorage::json((*note).toJson());
        if (!json) return std::unexpected(json.error());
        values.emplace_back(std::move(*json));
    } else {
        values.emplace_back(nullptr);
    }
    return values;
}

std::expected<FileRecord, DatabaseError> FileRecord::decode(const Row& row)
{
    FileRecord record;
    if (auto error = readColumn(record.rootID, row.text(u"rootID"))) return std::unexpected(*error);
    if (auto error = readColumn(record.path, row.text(u"path"))) return std::unexpected(*error);
    if (auto error = readColumn(record.inode, row.integer(u"inode")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.mtime, row.real(u"mtime"))) return std::unexpected(*error);
    if (auto error = readColumn(record.size, row.integer(u"size"))) return std::unexpected(*error);
    if (auto error = readColumn(record.hash, row.optionalBytes(u"hash")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.evicted, row.boolean(u"evicted")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.shape, row.optionalText(u"shape")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.reviewedKey, row.optionalText(u"reviewedKey")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.reviewedDay, row.optionalText(u"reviewedDay")))
        return std::unexpected(*error);
    if (auto error = readColumn(record.declaresProject, row.boolean(u"declaresProject")))
        return std::unexpected(*error);
    if (auto value = row.optionalJson(u"plan")) {
        if (*value) {
            auto parsed = PlanPhaseRecord::listFromJson(**value);
            if (!parsed) return std::unexpected(parsed.error());
            record.plan = std::move(*parsed);
        }
    } else {
        return std::unexpected(value.error());
    }
    if (auto value = row.optionalJson(u"post")) {
        if (*value) {
            auto parsed = postFrom(**value);
            if (!parsed) return std::unexpected(parsed.error());
            record.post = std::move(*parsed);
        }
    } else {
        return std::unexpected(value.error());
    }
    if (auto error = readColumn(record.focusLine, row.optionalInteger(u"focusLine")))
        return std::unexpected(*error);
    if (auto value = row.optionalJson(u"headings")) {
        if (*value) {
            auto parsed = headingsFrom(**value);
            if (!parsed) return std::unexpected(parsed.error());
            record.headings = std::move(*parsed);
        }
    } else {
        return std::unexpected(value.error());
    }
    if (auto value = row.optionalJson(u"note")) {
        if (*value) {
            auto parsed = noteFrom(**value);
            if (!parsed) return std::unexpected(parsed.error());
            record.note = std::move(*parsed);
        }
    } else {
        return std::unexpected(value.error());
    }
    return record;
}

}  // namespace quorlen
