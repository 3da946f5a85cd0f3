#include "Store/FileSave.h"

#include "Store/StoredItemCoding.h"
#include "Text/JsonValue.h"

#include <iterator>
#include <type_traits>
#include <utility>

namespace quorlen {

namespace {

// The texts the item table's status column holds.
const QString& statusText(const Item& item)
{
    static const QString done = QStringLiteral("done");
    static const QString open = QStringLiteral("open");
    return item.status == ItemStatus::done ? done : open;
}

// What the rows of one file's items are packed with, kept from item to item: the room of the
// keys and payload each row is made in is taken once a file, not once an item.
struct RowMaker {
    const FileRecord& file;
    const QDateTime& moment;
    const Calendar& calendar;
    QByteArray doneKey;
    QByteArray seenKey;
    QByteArray payload;

    // The done key of a done item as the UTF-8 of the anchor's JSON text, written straight from
    // the anchor (an anchor's members always make JSON text).
    std::expected<void, DatabaseError> makeDoneKey(const Item& item)
    {
        doneKey = item.anchor.writeJson({.escapeSlashes = true});
        // The key has always been the text read back from this UTF-8; text of ASCII alone
        // (nearly every key) reads back to the same bytes.
        for (const char byte : std::as_const(doneKey)) {
            if (quint8(byte) >= 0x80) {
                doneKey = QString::fromUtf8(doneKey).toUtf8();
                break;
            }
        }
        return {};
    }

    // Heading (empty when none), U+001F, text: each part's UTF-8 is the whole key's, as
    // nothing but the separator stands between them.
    void makeSeenKey(const Anchor& anchor)
    {
        seenKey.resize(0);
        if (anchor.heading) appendUtf8(seenKey, *anchor.heading);
        seenKey.append(char(0x1F));
        appendUtf8(seenKey, anchor.text);
    }

    static void appendUtf8(QByteArray& out, QStringView text)
    {
        const char16_t* units = text.utf16();
        const qsizetype size = text.size();
        qsizetype ascii = 0;
        while (ascii < size && units[ascii] < 0x80) ++ascii;
        if (ascii < size) {
            out.append(text.toUtf8());
            return;
        }
        const qsizetype at = out.size();
        out.resize(at + size);
        char* written = out.data() + at;
        for (qsizetype i = 0; i < size; ++i) written[i] = char(units[i]);
    }

    // Keys first: a key that cannot be made fails the save before anything is written.
    std::expected<void, DatabaseError> append(const Item& item, PreparedItemRows& rows)
    {
        const bool done = item.status == ItemStatus::done;
        if (done) {
            if (auto made = makeDoneKey(item); !made) return made;
        }
        makeSeenKey(item.anchor);
        payload.resize(0);
        StoredItemCoding::appendBinary(payload, item);
        const Item::TagFacts facts = item.tagFacts(moment, calendar);
        const QString kind = toRaw(item.kind);
        rows.append(PreparedItemRows::ItemParts{
            .doneKey = done ? std::optional<QByteArrayView>(doneKey) : std::nullopt,
            .seenKey = seenKey,
            .rootID = file.rootID,
            .path = file.path,
            .line = item.line,
            .kind = kind,
            .status = statusText(item),
            .priority =
                facts.priority ? std::optional<qint64>(facts.priority->toRaw()) : std::nullopt,
            .focus = facts.focus,
            .snoozed = facts.snoozed,
            .payload = payload,
        });
        return {};
    }
};

// The items from `done` on, moved to a vector of their own size so the room of those already
// turned into rows is let go. Done each time an eighth of the items left are rows: the moves
// add up to seven passes over the items, cheap beside encoding them, and the old and the new
// vector are held together only while the rest is small.
void dropMade(std::vector<Item>& items, size_t done)
{
    std::vector<Item> rest;
    rest.reserve(items.size() - done);
    std::move(items.begin() + std::ptrdiff_t(done), items.end(), std::back_inserter(rest));
    items = std::move(rest);
}

// The save's record and item rows. With `handedOver`, each item is let go once its row is
// made, the room of the items let go along the way.
template <typename Items>
std::expected<FileSave, DatabaseError> made(FileRecord record, Items& items, bool isNew,
                                            const QDateTime& moment, const Calendar& calendar,
                                            bool handedOver)
{
    FileSave save;
    auto values = record.encode();
    if (!values) return std::unexpected(values.error());
    save.values = std::move(*values);
    save.isNew = isNew;
    if (items) {
        PreparedItemRows rows;
        rows.reserve(items->size());
        RowMaker maker{record, moment, calendar, {}, {}, {}};
        // A few thousand items are not worth the moves.
        constexpr size_t fewItems = 4096;
        size_t done = 0;
        while (done < items->size()) {
            auto& item = (*items)[done];
            if (auto made = maker.append(item, rows); !made) return std::unexpected(made.error());
            ++done;
            if constexpr (!std::is_const_v<std::remove_reference_t<decltype(*items)>>) {
                if (handedOver) {
                    item = Item();
                    if (done >= fewItems && done * 8 >= items->size()) {
                        dropMade(*items, done);
                        done = 0;
                    }
                }
            }
        }
        rows.squeeze();
        save.items = std::move(rows);
    }
    save.rootID = std::move(record.rootID);
    save.path = std::move(record.path);
    return save;
}

}  // namespace

std::expected<FileSave, DatabaseError> FileSave::make(FileRecord record,
                                                      const std::optional<std::vector<Item>>& items,
                                                      bool isNew, const QDateTime& moment,
                                                      const Calendar& calendar)
{
    return made(std::move(record), items, isNew, moment, calendar, false);
}

std::expected<FileSave, DatabaseError> FileSave::make(FileRecord record,
                                                      std::optional<std::vector<Item>>&& items,
                                                      bool isNew, const QDateTime& moment,
                                                      const Calendar& calendar)
{
    auto save = made(std::move(record), items, isNew, moment, calendar, true);
    items.reset();
    return save;
}

}  // namespace quorlen
