/*
 * Converts items between the form the program works with and the JSON payload kept in the store.
 * On the way out, the constructor flattens an Item into plain texts and numbers and toJson writes
 * them; on the way back, fromJson checks the members' types and item() rebuilds the Item. The
 * words for kind, status, form and source are only interpreted in item(), so a payload with an
 * unknown word still decodes but yields no Item. The path is not part of the payload, so the
 * caller of item() has to supply it.
 */
#include "Store/StoredItem.h"

namespace quorlen {

namespace {

// Writes the tags in their given order, under the member names that readTags looks up; a change to
// one needs the same change in the other.
JsonValue tagsJson(const std::vector<StoredItem::StoredTag>& tags)
{
    JsonValue::Array array;
    array.reserve(tags.size());
    for (const StoredItem::StoredTag& tag : tags) {
        array.emplace_back(JsonValue::Object{{QStringLiteral("raw"), tag.raw},
                                             {QStringLiteral("lower"), tag.lower},
                                             {QStringLiteral("upper"), tag.upper}});
    }
    return JsonValue(std::move(array));
}

JsonValue integersJson(const std::vector<qint64>& integers)
{
    JsonValue::Array array;
    array.reserve(integers.size());
    for (qint64 integer : integers) array.emplace_back(integer);
    return JsonValue(std::move(array));
}

// One error serves both an absent member and one of the wrong type, so the message names the
// member without telling which it was.
DatabaseError missing(const char* member)
{
    return DatabaseError::decoding(
        QStringLiteral("item payload: \"%1\" is missing or not valid").arg(QLatin1String(member)));
}

std::expected<qint64, DatabaseError> readInteger(const JsonValue& json, const char* member)
{
    if (auto value = json[QString::fromLatin1(member)].toInt64()) return *value;
    return std::unexpected(missing(member));
}

std::expected<QString, DatabaseError> readText(const JsonValue& json, const char* member)
{
    if (auto value = json[QString::fromLatin1(member)].toString()) return *value;
    return std::unexpected(missing(member));
}

// Tells three cases apart: a null gives an empty optional, a text gives its value, and any other
// type is an error rather than being taken for absent.
std::expected<std::optional<QString>, DatabaseError> optionalText(const JsonValue& json,
                                                                  const char* member)
{
    const JsonValue& value = json[QString::fromLatin1(member)];
    if (value.isNull()) return std::optional<QString>();
    if (auto string = value.toString()) return std::optional<QString>(*string);
    return std::unexpected(missing(member));
}

// Takes the value itself rather than its parent object, so that fromJson can test the block for
// null before reading it. A single element that is not an integer fails the whole list; an empty
// array gives an empty list.
std::expected<std::vector<qint64>, DatabaseError> integers(const JsonValue& value,
                                                           const char* member)
{
    const JsonValue::Array* array = value.array();
    if (!array) return std::unexpected(missing(member));
    std::vector<qint64> result;
    result.reserve(array->size());
    for (const JsonValue& element : *array) {
        auto number = element.toInt64();
        if (!number) return std::unexpected(missing(member));
        result.push_back(*number);
    }
    return result;
}

std::expected<std::vector<StoredItem::StoredTag>, DatabaseError> readTags(const JsonValue& json,
                                                                          const char* member)
{
    const JsonValue::Array* array = json[QString::fromLatin1(member)].array();
    if (!array) return std::unexpected(missing(member));
    std::vector<StoredItem::StoredTag> result;
    result.reserve(array->size());
    for (const JsonValue& element : *array) {
        auto raw = readText(element, "raw");
        auto lower = readInteger(element, "lower");
        auto upper = readInteger(element, "upper");
        // The element's own error is replaced by one naming the whole list, so a tag without its
        // "raw" text is reported as a fault in "tags" or "inheritedTags".
        if (!raw || !lower || !upper) return std::unexpected(missing(member));
        result.push_back({*raw, *lower, *upper});
    }
    return result;
}

}  // namespace

// Copies all of the item but its path. The source is set in the body because its word depends on
// the kind of source and, for a task file, on the shape too.
StoredItem::StoredItem(const Item& item)
    : line(item.line),
      text(item.text),
      kind(toRaw(item.kind)),
      status(toRaw(item.status)),
      form(toRaw(item.form)),
      section(item.section),
      anchor(item.anchor),
      patternText(item.patternText)
{
    // These words are stored in payloads and read back by sourceFrom, so the two must stay in
    // step; changing a word would leave rows already saved with one that no longer matches.
    switch (item.source.kind) {
        case ItemSource::Kind::taskFile:
            source = QStringLiteral("taskFile:") +
                     (item.source.shape ? toRaw(*item.source.shape) : QString());
            break;
        case ItemSource::Kind::taggedHeading:
            source = QStringLiteral("taggedHeading");
            break;
        case ItemSource::Kind::sectionChild:
            source = QStringLiteral("sectionChild");
            break;
        case ItemSource::Kind::taggedLine:
            source = QStringLiteral("taggedLine");
            break;
    }
    for (const Tag& tag : item.tags) tags.push_back({tag.raw, tag.range.lower, tag.range.upper});
    for (const Tag& tag : item.inheritedTags)
        inheritedTags.push_back({tag.raw, tag.range.lower, tag.range.upper});
    childLines.assign(item.childLines.begin(), item.childLines.end());
    if (item.block) block = std::vector<qint64>{item.block->lower, item.block->upper};
}

// Reverses the switch in the constructor. A word that matches none of the forms, or a task file
// whose shape is unknown, gives nullopt, which makes item() give nullopt as well.
std::optional<ItemSource> StoredItem::sourceFrom(QStringView word)
{
    if (word == u"taggedHeading") return ItemSource::taggedHeading();
    if (word == u"sectionChild") return ItemSource::sectionChild();
    if (word == u"taggedLine") return ItemSource::taggedLine();
    if (word.startsWith(u"taskFile:")) {
        // The prefix "taskFile:" is nine characters long, so mid(9) is the raw word of the shape
        // alone.
        if (auto shape = fromRaw<TaskShape>(word.mid(9))) return ItemSource::taskFile(*shape);
    }
    return std::nullopt;
}

// Gives nullopt when a stored word is unknown or a tag's range runs backwards. The seeding of seen
// marks relies on this to pass over such a row instead of failing.
std::optional<Item> StoredItem::item(const QString& path) const
{
    const std::optional<ItemSource> itemSource = sourceFrom(source);
    const auto itemKind = fromRaw<ItemKind>(kind);
    const auto itemStatus = fromRaw<ItemStatus>(status);
    const auto itemForm = fromRaw<ItemForm>(form);
    if (!itemSource || !itemKind || !itemStatus || !itemForm) return std::nullopt;

    auto rebuild = [](const std::vector<StoredTag>& stored) -> std::optional<std::vector<Tag>> {
        std::vector<Tag> result;
        result.reserve(stored.size());
        for (const StoredTag& tag : stored) {
            // Equal bounds are accepted, reversed ones are not: 5 and 5 pass, while 5 and 4 make
            // the whole item fail to rebuild.
            if (tag.upper < tag.lower) return std::nullopt;
            result.push_back(Tag{tag.raw, {tag.lower, tag.upper}});
        }
        return result;
    };
    auto ownTags = rebuild(tags);
    auto inherited = rebuild(inheritedTags);
    if (!ownTags || !inherited) return std::nullopt;

    // A malformed block is treated more mildly than a malformed tag: [9, 4] or a list of one
    // number leaves the item without a block, and the item is still built.
    std::optional<LineRange> itemBlock;
    if (block && block->size() == 2 && (*block)[0] <= (*block)[1])
        itemBlock = LineRange{(*block)[0], (*block)[1]};
    std::vector<qsizetype> children(childLines.begin(), childLines.end());
    return Item{.path = path,
                .line = line,
                .text = text,
                .kind = *itemKind,
                .status = *itemStatus,
                .source = *itemSource,
                .form = *itemForm,
                .tags = std::move(*ownTags),
                .inheritedTags = std::move(*inherited),
                .section = section,
                .childLines = std::move(children),
                .block = itemBlock,
                .anchor = anchor,
                .patternText = patternText};
}

// Joins heading and text with the control character 0x1F, which keeps pairs such as "ab" with "c"
// and "a" with "bc" apart. An anchor without a heading gives a key that starts with the separator,
// the same as one with an empty heading. Keys are stored with the marks, so another layout would
// no longer match the existing ones.
QString StoredItem::seenKey(const Anchor& anchor)
{
    // Made at its size: appending piece by piece would leave room to grow, and a key is held
    // with its row until the file is written.
    const QString& heading = anchor.heading ? *anchor.heading : QString();
    QString key;
    // The one extra character is the separator: a heading of 4 characters and a text of 10 reserve
    // 15.
    key.reserve(heading.size() + 1 + anchor.text.size());
    key.append(heading).append(QChar(0x1F)).append(anchor.text);
    return key;
}

JsonValue StoredItem::toJson() const
{
    JsonValue::Object object{
        {QStringLiteral("line"), line},
        {QStringLiteral("text"), text},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("status"), status},
        {QStringLiteral("source"), source},
        {QStringLiteral("form"), form},
        {QStringLiteral("tags"), tagsJson(tags)},
        {QStringLiteral("inheritedTags"), tagsJson(inheritedTags)},
        {QStringLiteral("childLines"), integersJson(childLines)},
        {QStringLiteral("anchor"), anchor.toJson()},
    };
    // Absent optional values are left out rather than written as null; fromJson takes a null for
    // absent too.
    if (section) object.emplace(QStringLiteral("section"), *section);
    if (block) object.emplace(QStringLiteral("block"), integersJson(*block));
    if (patternText) object.emplace(QStringLiteral("patternText"), *patternText);
    return JsonValue(std::move(object));
}

// Checks the members one after another and returns the first error, so a partly filled record
// never reaches the caller. Only types are checked here; whether the words and ranges make sense
// is left to item().
std::expected<StoredItem, DatabaseError> StoredItem::fromJson(const JsonValue& json)
{
    if (!json.isObject())
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload is not an object")));
    StoredItem stored;
    auto line = readInteger(json, "line");
    if (!line) return std::unexpected(line.error());
    stored.line = *line;
    // Each pair joins a member's name to the address of the field it fills, so these required
    // texts share one check.
    for (auto [member, field] :
         {std::pair{"text", &stored.text}, std::pair{"kind", &stored.kind},
          std::pair{"status", &stored.status}, std::pair{"source", &stored.source},
          std::pair{"form", &stored.form}}) {
        auto value = readText(json, member);
        if (!value) return std::unexpected(value.error());
        *field = *value;
    }
    auto ownTags = readTags(json, "tags");
    if (!ownTags) return std::unexpected(ownTags.error());
    stored.tags = std::move(*ownTags);
    auto inherited = readTags(json, "inheritedTags");
    if (!inherited) return std::unexpected(inherited.error());
    stored.inheritedTags = std::move(*inherited);
    auto section = optionalText(json, "section");
    if (!section) return std::unexpected(section.error());
    stored.section = *section;
    auto childLines = integers(json[QStringLiteral("childLines")], "childLines");
    if (!childLines) return std::unexpected(childLines.error());
    stored.childLines = std::move(*childLines);
    // Any list of integers passes here, whatever its length or order; item() later uses it only if
    // it holds two numbers in ascending or equal order.
    if (const JsonValue& block = json[QStringLiteral("block")]; !block.isNull()) {
        auto bounds = integers(block, "block");
        if (!bounds) return std::unexpected(bounds.error());
        stored.block = std::move(*bounds);
    }
    // Tested apart so that an absent anchor is reported as missing, while one that is present but
    // cannot be decoded carries the anchor decoder's own message.
    if (!json.contains(QStringLiteral("anchor"))) return std::unexpected(missing("anchor"));
    auto anchor = Anchor::fromJson(json[QStringLiteral("anchor")]);
    if (!anchor)
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload: anchor: ") + anchor.error()));
    stored.anchor = std::move(*anchor);
    auto patternText = optionalText(json, "patternText");
    if (!patternText) return std::unexpected(patternText.error());
    stored.patternText = *patternText;
    return stored;
}

}  // namespace quorlen
