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
    static const CompactReader::Words words = [] {
        CompactReader::Words made;
        const auto add = [&](const QString& word) { made.emplace_back(word.toUtf8(), word); };
        for (const ItemKind kind : allCases<ItemKind>()) add(toRaw(kind));
        for (const ItemStatus status : allCases<ItemStatus>()) add(toRaw(status));
        for (const ItemForm form : allCases<ItemForm>()) add(toRaw(form));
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
    out.unsignedNumber(tags.size());
    for (const StoredItem::StoredTag& tag : tags) {
        out.text(tag.raw);
        out.number(tag.lower);
        out.number(tag.upper);
    }
}

std::vector<StoredItem::StoredTag> readTags(CompactReader& in)
{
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
    CompactWriter out;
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
    out.flag(stored.block.has_value());
    if (stored.block) out.numbers(*stored.block);
    out.text(stored.anchor.path);
    out.text(stored.anchor.text);
    out.optionalText(stored.anchor.heading);
    out.unsignedNumber(stored.anchor.neighbours);
    out.optionalText(stored.patternText);
    return out.take();
}

std::expected<StoredItem, DatabaseError> StoredItemCoding::fromBinary(QByteArrayView bytes)
{
    CompactReader in(bytes);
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
    if (in.flag()) stored.block = in.numbers();
    stored.anchor.path = in.text();
    stored.anchor.text = in.text();
    stored.anchor.heading = in.optionalText();
    stored.anchor.neighbours = in.unsignedNumber();
    stored.patternText = in.optionalText();
    if (!in.ok() || !in.atEnd())
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload: the compact form is cut short "
                                                   "or runs on")));
    return stored;
}

std::expected<StoredItem, DatabaseError> StoredItemCoding::fromJsonText(const QString& text)
{
    auto parsed = ValueStorage::parseJson(text);
    if (!parsed)
        return std::unexpected(DatabaseError::decoding(
            QStringLiteral("column payload: %1").arg(parsed.error().message)));
    return StoredItem::fromJson(*parsed);
}

}  // namespace quorlen
