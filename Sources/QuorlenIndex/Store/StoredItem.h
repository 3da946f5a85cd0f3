#pragma once

#include "Model/Anchor.h"
#include "Model/Item.h"
#include "Store/DatabaseError.h"
#include "Text/JsonValue.h"

#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace quorlen {

// The stored form of an item: the JSON object of an item row's payload column. Its words
// (source, kind, status, form) are kept as text so a row written by a newer reader with a
// word this one does not know still reads; rebuilding the item then gives nothing.
struct StoredItem {
    struct StoredTag {
        QString raw;
        qint64 lower = 0;
        qint64 upper = 0;
        bool operator==(const StoredTag&) const = default;
    };

    qint64 line = 0;
    QString text;
    QString kind;
    QString status;
    QString source;
    QString form;
    std::vector<StoredTag> tags;
    std::vector<StoredTag> inheritedTags;
    std::optional<QString> section;
    std::vector<qint64> childLines;
    std::optional<std::vector<qint64>> block;
    Anchor anchor;
    std::optional<QString> patternText;

    StoredItem() = default;
    // The stored form of a core item.
    explicit StoredItem(const Item& item);
    // Rebuilds the core item with the file path given (the row's, not the anchor's); nothing
    // when a stored word is not one this version knows, or a stored tag's range runs backwards.
    std::optional<Item> item(const QString& path) const;
    // The source a stored word names; none for a word this version does not know.
    static std::optional<ItemSource> sourceFrom(QStringView word);

    JsonValue toJson() const;
    // Fails when a required member is missing or of the wrong kind.
    static std::expected<StoredItem, DatabaseError> fromJson(const JsonValue& json);

    // An open item's seen key: the anchor's heading (empty when it has none), U+001F, then
    // the anchor's text. Path and neighbours are left out, so the key survives edits around
    // the item.
    static QString seenKey(const Anchor& anchor);

    bool operator==(const StoredItem&) const = default;
};

}  // namespace quorlen
