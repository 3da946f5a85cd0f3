/*
 * Packs items into a compact byte payload and unpacks them again. Two writers, `toBinary` from a
 * stored item and `appendBinary` straight from an `Item`, put out the same members in the same
 * order, and `fromBinary` and `itemFrom` take them back in that order. The bytes carry no member
 * names, so a change to the order or to a member's form has to be made in all four, and `textSize`
 * counts on the line number and text coming first. Rows holding JSON text go through
 * `fromJsonText` instead.
 */
#include "Store/StoredItemCoding.h"

#include "Model/ItemForm.h"
#include "Model/ItemKind.h"
#include "Model/ItemStatus.h"
#include "Model/TaskShape.h"
#include "Store/CompactReader.h"
#include "Store/CompactWriter.h"
#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

// The words rows name an item's kind, status, source and form with, each made once: the many
// rows read with them share these copies rather than holding one each.
const CompactReader::Words& knownWords()
{
    // Built on the first call and kept; the language makes that first build safe when several
    // threads arrive together.
    static const CompactReader::Words words = [] {
        CompactReader::Words made;
        const auto add = [&](const QString& word) { made.emplace_back(word.toUtf8(), word); };
        for (const ItemKind kind : allCases<ItemKind>()) add(toRaw(kind));
        for (const ItemStatus status : allCases<ItemStatus>()) add(toRaw(status));
        for (const ItemForm form : allCases<ItemForm>()) add(toRaw(form));
        // Spelled as `appendSource` writes them, as are the "taskFile:" words below; a change to
        // one list needs the same change in the other.
        for (const char* source : {"taggedHeading", "sectionChild", "taggedLine"})
            add(QString::fromLatin1(source));
        for (const TaskShape shape : allCases<TaskShape>())
            add(QStringLiteral("taskFile:") + toRaw(shape));
        return made;
    }();
    return words;
}

// The first byte of every compact payload. JSON text never starts with it, and a later form
// takes the next number.
constexpr char kForm = 1;

void writeTags(CompactWriter& out, const std::vector<StoredItem::StoredTag>& tags)
{
    // The count goes first, since nothing marks the end of the list; an item with no tags is a
    // lone 0.
    out.unsignedNumber(tags.size());
    for (const StoredItem::StoredTag& tag : tags) {
        out.text(tag.raw);
        out.number(tag.lower);
        out.number(tag.upper);
    }
}

std::vector<StoredItem::StoredTag> readTags(CompactReader& in)
{
    // The vector gets its size from the stored count, then each tag is filled in place in the
    // order `writeTags` used.
    std::vector<StoredItem::StoredTag> tags(in.count());
    for (StoredItem::StoredTag& tag : tags) {
        tag.raw = in.text();
        tag.lower = in.number();
        tag.upper = in.number();
    }
    return tags;
}

}  // namespace

QByteArray StoredItemCoding::toBinary(const StoredItem& stored)
{
    // Room for the whole payload up front, guessed from its texts (one byte a unit, as in the
    // ASCII most of them are, and a few bytes for each number and length).
    qsizetype room = 64 + stored.text.size() + stored.kind.size() + stored.status.size() +
                     stored.source.size() + stored.form.size() + stored.anchor.path.size() +
                     stored.anchor.text.size() + 4 * qsizetype(stored.childLines.size());
    // The 8 covers a tag's text length and its two bounds. An item with a 20-unit text, 3 child
    // lines and nothing else asks for 64 + 20 + 12 = 96 bytes.
    for (const auto* tags : {&stored.tags, &stored.inheritedTags})
        for (const StoredItem::StoredTag& tag : *tags) room += 8 + tag.raw.size();
    if (stored.section) room += stored.section->size();
    if (stored.anchor.heading) room += stored.anchor.heading->size();
    if (stored.patternText) room += stored.patternText->size();
    if (stored.block) room += 4 * qsizetype(stored.block->size());
    CompactWriter out(room);
    out.unsignedNumber(quint64(kForm));
    out.number(stored.line);
    out.text(stored.text);
    out.text(stored.kind);
    out.text(stored.status);
    out.text(stored.source);
    out.text(stored.form);
    writeTags(out, stored.tags);
    writeTags(out, stored.inheritedTags);
    out.optionalText(stored.section);
    out.numbers(stored.childLines);
    // The flag keeps an absent block apart from one that is present but empty.
    out.flag(stored.block.has_value());
    if (stored.block) out.numbers(*stored.block);
    out.text(stored.anchor.path);
    out.text(stored.anchor.text);
    out.optionalText(stored.anchor.heading);
    out.unsignedNumber(stored.anchor.neighbours);
    out.optionalText(stored.patternText);
    return out.take();
}

namespace {

// The members `toBinary` writes, appended straight to a buffer.
void appendNumber(ByteSink& out, qint64 value)
{
    // Zigzag folds the sign into the lowest bit, so -1 becomes 1 and 1 becomes 2, and small
    // numbers of either sign stay short. Counts are never negative and are written without it.
    CompactWriter::appendNumber(out, CompactWriter::zigzag(value));
}

void appendOptionalText(ByteSink& out, const std::optional<QString>& value)
{
    // One byte, 1 or 0, tells the reader whether a text follows; an empty text is thus still told
    // from none.
    out.append(char(value ? 1 : 0));
    if (value) CompactWriter::appendText(out, *value);
}

void appendTags(ByteSink& out, const std::vector<Tag>& tags)
{
    CompactWriter::appendNumber(out, tags.size());
    for (const Tag& tag : tags) {
        CompactWriter::appendText(out, tag.raw);
        appendNumber(out, tag.range.lower);
        appendNumber(out, tag.range.upper);
    }
}

// The source's name, as its stored form spells it: "taskFile:" and the shape for a task file.
void appendSource(ByteSink& out, const ItemSource& source)
{
    switch (source.kind) {
        // A source without a shape is written as the bare prefix.
        case ItemSource::Kind::taskFile: {
            // The shapes' names are ASCII, so each unit is a byte.
            const QString shape = source.shape ? toRaw(*source.shape) : QString();
            constexpr QLatin1StringView prefix("taskFile:");
            // The length has to be the exact byte count of prefix and shape together: a shape of 5
            // letters gives 9 + 5 = 14. Writing both parts straight into the sink saves joining
            // them in a string first.
            CompactWriter::appendNumber(out, quint64(prefix.size() + shape.size()));
            out.append(prefix.data(), prefix.size());
            char* written = out.take(shape.size());
            for (qsizetype i = 0; i < shape.size(); ++i) written[i] = char(shape[i].unicode());
            return;
        }
        case ItemSource::Kind::taggedHeading:
            CompactWriter::appendText(out, u"taggedHeading");
            return;
        case ItemSource::Kind::sectionChild:
            CompactWriter::appendText(out, u"sectionChild");
            return;
        case ItemSource::Kind::taggedLine:
            CompactWriter::appendText(out, u"taggedLine");
            return;
    }
    // A kind of source this version does not name: the stored item's empty source.
    CompactWriter::appendText(out, QStringView());
}

qsizetype optionalBound(const std::optional<QString>& text)
{
    return 1 + (text ? CompactWriter::textBound(text->size()) : 0);
}

qsizetype tagsBound(const std::vector<Tag>& tags)
{
    // One number for the count, then for each tag its text and two bounds, matching `appendTags`.
    qsizetype most = CompactWriter::numberBound;
    for (const Tag& tag : tags)
        most += CompactWriter::textBound(tag.raw.size()) + 2 * CompactWriter::numberBound;
    return most;
}

// The most bytes `appendBinary` writes for `item`.
qsizetype binaryBound(const Item& item, const QString& kind, const QString& status,
                      const QString& form)
{
    using W = CompactWriter;
    // The prefix takes 9 of these units, which leaves 23 for the shape's name.
    constexpr qsizetype sourceUnits = 32;  // "taskFile:" and the longest shape, with room over
    // The terms follow the order of writing. The first two numbers are the form and the line, the
    // `1 +` before the child lines is their count, the lone 1 is the block's flag, the next three
    // numbers are the block's count and bounds, and the last is the neighbours. A member added to
    // `appendBinary` needs its term here.
    return 2 * W::numberBound + W::textBound(item.text.size()) + W::textBound(kind.size()) +
           W::textBound(status.size()) + W::textBound(sourceUnits) + W::textBound(form.size()) +
           tagsBound(item.tags) + tagsBound(item.inheritedTags) + optionalBound(item.section) +
           W::numberBound * qsizetype(1 + item.childLines.size()) + 1 + 3 * W::numberBound +
           W::textBound(item.anchor.path.size()) + W::textBound(item.anchor.text.size()) +
           optionalBound(item.anchor.heading) + W::numberBound + optionalBound(item.patternText);
}

}  // namespace

void StoredItemCoding::appendBinary(QByteArray& bytes, const Item& item)
{
    // The words are made before the sink because the bound needs their sizes; the same strings are
    // then written.
    const QString kind = toRaw(item.kind);
    const QString status = toRaw(item.status);
    const QString form = toRaw(item.form);
    ByteSink out(bytes, binaryBound(item, kind, status, form));
    CompactWriter::appendNumber(out, quint64(kForm));
    appendNumber(out, item.line);
    CompactWriter::appendText(out, item.text);
    CompactWriter::appendText(out, kind);
    CompactWriter::appendText(out, status);
    appendSource(out, item.source);
    CompactWriter::appendText(out, form);
    appendTags(out, item.tags);
    appendTags(out, item.inheritedTags);
    appendOptionalText(out, item.section);
    CompactWriter::appendNumber(out, item.childLines.size());
    for (const qsizetype line : item.childLines) appendNumber(out, line);
    out.append(char(item.block ? 1 : 0));
    if (item.block) {
        CompactWriter::appendNumber(out, 2);
        appendNumber(out, item.block->lower);
        appendNumber(out, item.block->upper);
    }
    CompactWriter::appendText(out, item.anchor.path);
    CompactWriter::appendText(out, item.anchor.text);
    appendOptionalText(out, item.anchor.heading);
    CompactWriter::appendNumber(out, item.anchor.neighbours);
    appendOptionalText(out, item.patternText);
}

std::expected<StoredItem, DatabaseError> StoredItemCoding::fromBinary(QByteArrayView bytes)
{
    CompactReader in(bytes);
    // JSON text fails here, since its opening brace is byte 123 and not 1.
    if (in.byte() != kForm || !in.ok())
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload: not a form this version reads")));
    StoredItem stored;
    stored.line = in.number();
    stored.text = in.text();
    stored.kind = in.word(knownWords());
    stored.status = in.word(knownWords());
    stored.source = in.word(knownWords());
    stored.form = in.word(knownWords());
    stored.tags = readTags(in);
    stored.inheritedTags = readTags(in);
    stored.section = in.optionalText();
    stored.childLines = in.numbers();
    // Kept at whatever length the list has; `itemFrom` is the one that asks for exactly two
    // numbers.
    if (in.flag()) stored.block = in.numbers();
    stored.anchor.path = in.text();
    stored.anchor.text = in.text();
    stored.anchor.heading = in.optionalText();
    stored.anchor.neighbours = in.unsignedNumber();
    stored.patternText = in.optionalText();
    // One check after the last member stands in for a check at each read, so nothing in `stored`
    // counts until it passes. Bytes left over are refused as well as missing ones.
    if (!in.ok() || !in.atEnd())
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload: the compact form is cut short "
                                                   "or runs on")));
    return stored;
}

std::expected<std::optional<Item>, DatabaseError> StoredItemCoding::itemFrom(QByteArrayView bytes,
                                                                             PayloadTexts& texts)
{
    // The members in the order `toBinary` writes them, each text made once: the anchor's path
    // and text are most often the file's path and the item's text, and the tags, section and
    // heading are most often those of other items of the file.
    CompactReader in(bytes);
    if (in.byte() != kForm || !in.ok())
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload: not a form this version reads")));
    // Remembered rather than returned at once, so the remaining bytes are still read and a damaged
    // payload is reported as an error, not as an absent item.
    bool backwards = false;
    const auto readTags = [&] {
        std::vector<Tag> tags(in.count());
        for (Tag& tag : tags) {
            tag.raw = texts.shared(in.textBytes());
            tag.range.lower = in.number();
            tag.range.upper = in.number();
            // A range from 5 to 3 runs backwards; one from 5 to 5 is empty and passes.
            backwards = backwards || tag.range.upper < tag.range.lower;
        }
        return tags;
    };
    const auto optionalShared = [&]() -> std::optional<QString> {
        if (!in.flag()) return std::nullopt;
        return texts.shared(in.textBytes());
    };
    Item item;
    // The payload's one path is the anchor's, so the item's own comes from `texts`.
    item.path = texts.path();
    item.line = in.number();
    // The raw bytes are kept for the comparison with the anchor's text further down.
    const QByteArrayView textBytes = in.textBytes();
    item.text = texts.text(textBytes);
    const QString kind = in.word(knownWords());
    const QString status = in.word(knownWords());
    const QString source = in.word(knownWords());
    const QString form = in.word(knownWords());
    item.tags = readTags();
    item.inheritedTags = readTags();
    item.section = optionalShared();
    const std::vector<qint64> children = in.numbers();
    std::vector<qint64> block;
    if (in.flag()) block = in.numbers();
    item.anchor.path = texts.pathOr(in.textBytes());
    const QByteArrayView anchorText = in.textBytes();
    // Equal bytes mean equal text, so the anchor takes a copy of the item's string, which shares
    // its data, and nothing is decoded twice.
    item.anchor.text =
        anchorText == textBytes ? item.text : texts.textWithin(anchorText, item.text);
    item.anchor.heading = optionalShared();
    item.anchor.neighbours = in.unsignedNumber();
    item.patternText = in.optionalText();
    if (!in.ok() || !in.atEnd())
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload: the compact form is cut short "
                                                   "or runs on")));

    // The words are looked up only once the bytes have proved whole. From here on a failure gives
    // an empty optional, not an error: the payload is readable but names no item this version can
    // build.
    const std::optional<ItemSource> itemSource = StoredItem::sourceFrom(source);
    const std::optional<ItemKind> itemKind = fromRaw<ItemKind>(kind);
    const std::optional<ItemStatus> itemStatus = fromRaw<ItemStatus>(status);
    const std::optional<ItemForm> itemForm = fromRaw<ItemForm>(form);
    if (!itemSource || !itemKind || !itemStatus || !itemForm || backwards)
        return std::optional<Item>();
    item.kind = *itemKind;
    item.status = *itemStatus;
    item.source = *itemSource;
    item.form = *itemForm;
    item.childLines.assign(children.begin(), children.end());
    // A block that is not two numbers in order, such as 9 and 4, is left unset and the item is
    // still returned, unlike a backwards tag range, which drops the whole item.
    if (block.size() == 2 && block[0] <= block[1]) item.block = LineRange{block[0], block[1]};
    return std::optional<Item>(std::move(item));
}

qsizetype StoredItemCoding::textSize(QByteArrayView bytes)
{
    // Stops after the text, so the cost does not grow with the tags or child lines, and damage
    // further on goes unnoticed. The line number is read just to step past it.
    CompactReader in(bytes);
    if (in.byte() != kForm || !in.ok()) return 0;
    (void)in.number();
    const QByteArrayView text = in.textBytes();
    return in.ok() ? text.size() : 0;
}

std::expected<StoredItem, DatabaseError> StoredItemCoding::fromJsonText(const QString& text)
{
    // Text that does not parse gets the "column payload" prefix on its message; a missing or
    // mistyped member is reported by `StoredItem::fromJson` as it stands.
    auto parsed = ValueStorage::parseJson(text);
    if (!parsed)
        return std::unexpected(DatabaseError::decoding(
            QStringLiteral("column payload: %1").arg(parsed.error().message)));
    return StoredItem::fromJson(*parsed);
}

}  // namespace quorlen
