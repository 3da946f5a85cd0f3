#include "Store/PreparedItemRows.h"

#include "Store/CompactWriter.h"
#include "Store/Statement.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace quorlen {

namespace {

enum class Tag : char { null, integer, real, text, sharedText, bytes };

// The room first made for shared texts.
constexpr size_t sharedRoom = 8;

void appendNumber(ByteSink& out, quint64 value)
{
    CompactWriter::appendNumber(out, value);
}

}  // namespace

// Reads what `append` wrote; the rows are this process's own, so nothing is checked.
class PreparedItemRows::Reader {
public:
    explicit Reader(const char* at) : m_at(at) {}

    char tag() { return *m_at++; }
    quint64 number()
    {
        quint64 value = 0;
        int shift = 0;
        while (true) {
            const auto byte = quint8(*m_at++);
            value |= quint64(byte & 0x7f) << shift;
            if (byte < 0x80) return value;
            shift += 7;
        }
    }
    const char* take(qsizetype size)
    {
        const char* start = m_at;
        m_at += size;
        return start;
    }

private:
    const char* m_at;
};

void PreparedItemRows::appendText(ByteSink& out, const QString& value, size_t place)
{
    if (place >= m_above.size()) {
        // Room for every place of an item row at once (two keys and its columns), not grown
        // place by place.
        constexpr size_t rowPlaces = 12;
        m_above.resize(std::max(place + 1, rowPlaces));
    }
    Above& above = m_above[place];
    if (!above.text.isNull() && above.text == value) {
        // A text met again after others (a status back to "open" after a "done") takes the
        // number it was given the first time: otherwise every change in a column would share
        // its text once more, and a task list has one a few rows.
        if (above.shared < 0) above.shared = sharedNumber(above.text);
        out.append(char(Tag::sharedText));
        appendNumber(out, quint64(above.shared));
        return;
    }
    // A text that differs from the row above's (most item texts) is not kept beside its
    // packed copy.
    const bool repeats = value.size() <= 64;
    above.text = repeats ? value : QString();
    above.shared = -1;
    out.append(char(Tag::text));
    CompactWriter::appendText(out, value);
}

qsizetype PreparedItemRows::sharedNumber(const QString& text)
{
    // A file's rows share a few texts (its folder, path, kinds and statuses): they are looked
    // through one by one, and put in a tree only once there are many.
    constexpr size_t manyShared = 16;
    const auto share = [&] {
        // A row's few repeated texts at one go.
        if (m_shared.empty()) m_shared.reserve(sharedRoom);
        m_shared.push_back({text, text.toUtf8()});
        return qsizetype(m_shared.size() - 1);
    };
    if (m_sharedNumbers.empty()) {
        for (size_t n = 0; n < m_shared.size(); ++n)
            if (m_shared[n].text == text) return qsizetype(n);
        if (m_shared.size() < manyShared) return share();
        for (size_t n = 0; n < m_shared.size(); ++n)
            m_sharedNumbers.emplace(m_shared[n].text, qsizetype(n));
    }
    const auto [known, added] = m_sharedNumbers.try_emplace(text, qsizetype(m_shared.size()));
    if (added) share();
    return known->second;
}

void PreparedItemRows::appendValue(ByteSink& out, const SqlValue& value, size_t place)
{
    std::visit(
        [&](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out.append(char(Tag::null));
            } else if constexpr (std::is_same_v<T, qint64>) {
                appendInteger(out, held);
            } else if constexpr (std::is_same_v<T, double>) {
                out.append(char(Tag::real));
                out.append(reinterpret_cast<const char*>(&held), sizeof held);
            } else if constexpr (std::is_same_v<T, QString>) {
                appendText(out, held, place);
            } else {
                appendBytes(out, held);
            }
        },
        value);
}

namespace {

// The most bytes a row can take packed: a UTF-16 unit is at most three bytes of UTF-8, and a
// tag and a length (or a tag and a number) take at most eleven: for each key, the count of
// values, and each value.
qsizetype packedBound(const PreparedItemRow& row)
{
    constexpr qsizetype most = 11;
    qsizetype bound =
        3 * most + (row.doneKey ? 3 * row.doneKey->size() : 0) + 3 * row.seenKey.size();
    for (const SqlValue& value : row.values) {
        if (const auto* text = std::get_if<QString>(&value))
            bound += most + 3 * text->size();
        else if (const auto* bytes = std::get_if<QByteArray>(&value))
            bound += most + bytes->size();
        else
            bound += most;
    }
    return bound;
}

}  // namespace

void PreparedItemRows::startRow(qsizetype bound)
{
    // Rows go into blocks of a fixed size, a new block when the last has no room for the row:
    // growing one buffer would hold it twice while it moves, and keep room for rows to come as
    // big as the rows, while a big file's rows are made beside its lines. A row too big for a
    // block has one of its own, and the next row starts a new one, so every row starts where a
    // short offset reaches.
    //
    // The first block starts small and doubles up to the fixed size: most files have a few rows,
    // and a block's worth of room for each would be many times their rows, taken and given back
    // once a file.
    if (m_blocks.size() == 1) {
        QByteArray& first = m_blocks.back().bytes;
        const qsizetype needed = first.size() + bound;
        if (first.capacity() < needed && needed <= blockSize)
            first.reserve(std::min(blockSize, std::max(needed, 2 * first.capacity())));
    }
    if (m_blocks.empty() || m_blocks.back().bytes.size() > 0xffff ||
        m_blocks.back().bytes.capacity() - m_blocks.back().bytes.size() < bound) {
        if (!m_blocks.empty()) close(m_blocks.back());
        QByteArray block;
        block.reserve(std::max(bound, m_blocks.empty() ? firstBlockSize : blockSize));
        m_blocks.push_back({std::move(block), m_offsets.size(), false});
    }
    if (m_offsets.size() == m_offsets.capacity())
        m_offsets.reserve(m_offsets.size() + m_offsets.size() / 8 + 256);
    m_offsets.push_back(quint16(m_blocks.back().bytes.size()));
}

void PreparedItemRows::append(const PreparedItemRow& row)
{
    const qsizetype bound = packedBound(row);
    startRow(bound);
    ByteSink out(m_blocks.back().bytes, bound);
    // The keys come first: a write reads them alone before it reads the values.
    if (row.doneKey)
        appendText(out, *row.doneKey, 0);
    else
        out.append(char(Tag::null));
    appendText(out, row.seenKey, 1);
    appendNumber(out, row.values.size());
    size_t place = 2;
    for (const SqlValue& value : row.values) appendValue(out, value, place++);
    m_packedSize += out.written();
}

void PreparedItemRows::append(const ItemParts& row)
{
    constexpr qsizetype most = 11;
    const qsizetype bound =
        13 * most + (row.doneKey ? row.doneKey->size() : 0) + row.seenKey.size() +
        3 * (row.rootID.size() + row.path.size() + row.kind.size() + row.status.size()) +
        row.payload.size();
    startRow(bound);
    ByteSink out(m_blocks.back().bytes, bound);
    if (row.doneKey)
        appendUtf8(out, *row.doneKey, 0);
    else
        out.append(char(Tag::null));
    appendUtf8(out, row.seenKey, 1);
    appendNumber(out, 10);
    out.append(char(Tag::null));
    appendText(out, row.rootID, 3);
    appendText(out, row.path, 4);
    appendInteger(out, row.line);
    appendText(out, row.kind, 6);
    appendText(out, row.status, 7);
    if (row.priority)
        appendInteger(out, *row.priority);
    else
        out.append(char(Tag::null));
    appendInteger(out, row.focus ? 1 : 0);
    appendInteger(out, row.snoozed ? 1 : 0);
    appendBytes(out, row.payload);
    m_packedSize += out.written();
}

void PreparedItemRows::appendUtf8(ByteSink& out, QByteArrayView utf8, size_t place)
{
    // Keys differ from row to row: written as they are, and a row after them that repeats one
    // does not take it as shared.
    if (place < m_above.size()) m_above[place] = Above();
    out.append(char(Tag::text));
    appendNumber(out, quint64(utf8.size()));
    out.append(utf8.data(), utf8.size());
}

void PreparedItemRows::appendBytes(ByteSink& out, QByteArrayView bytes)
{
    out.append(char(Tag::bytes));
    appendNumber(out, quint64(bytes.size()));
    out.append(bytes.data(), bytes.size());
}

void PreparedItemRows::appendInteger(ByteSink& out, qint64 value)
{
    out.append(char(Tag::integer));
    appendNumber(out, CompactWriter::zigzag(value));
}

void PreparedItemRows::close(Block& block)
{
    if (m_packedSize >= compressFrom) {
        // The fastest level: a row's texts repeat within the row, which any level finds.
        block.bytes = qCompress(block.bytes, 1);
        block.compressed = true;
    }
    block.bytes.squeeze();
}

void PreparedItemRows::squeeze()
{
    if (!m_blocks.empty()) close(m_blocks.back());
    m_blocks.shrink_to_fit();
    m_offsets.shrink_to_fit();
    m_above.clear();
    m_above.shrink_to_fit();
    m_sharedNumbers.clear();
    // The first room is kept: it is small, and giving back part of it moves every text.
    if (m_shared.capacity() > sharedRoom) m_shared.shrink_to_fit();
}

SqlValue PreparedItemRows::value(Reader& in) const
{
    switch (Tag(in.tag())) {
        case Tag::integer: {
            const quint64 raw = in.number();
            return qint64(raw >> 1) ^ -qint64(raw & 1);
        }
        case Tag::real: {
            double held = 0;
            std::memcpy(&held, in.take(sizeof held), sizeof held);
            return held;
        }
        case Tag::text: {
            const auto size = qsizetype(in.number());
            return QString::fromUtf8(in.take(size), size);
        }
        case Tag::sharedText:
            return m_shared[size_t(in.number())].text;
        case Tag::bytes: {
            const auto size = qsizetype(in.number());
            return QByteArray(in.take(size), size);
        }
        default:
            return nullptr;
    }
}

PreparedItemRows::Keys PreparedItemRows::keys(Reader& in) const
{
    Keys keys;
    if (SqlValue done = value(in); auto* key = std::get_if<QString>(&done))
        keys.doneKey = std::move(*key);
    keys.seenKey = std::get<QString>(value(in));
    return keys;
}

SqlValues PreparedItemRows::values(Reader& in) const
{
    SqlValues values(size_t(in.number()));
    for (SqlValue& held : values) held = value(in);
    return values;
}

PreparedItemRows::RowBytes PreparedItemRows::rowAt(size_t i) const
{
    const auto after =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), i,
                         [](size_t row, const Block& block) { return row < block.firstRow; });
    const auto at = size_t(after - m_blocks.begin()) - 1;
    const Block& block = m_blocks[at];
    if (!block.compressed) return {QByteArray(), block.bytes.constData() + m_offsets[i]};
    const std::lock_guard held(m_unpacked.lock);
    if (m_unpacked.block != at) {
        // The block let go first, so two are never held at once.
        m_unpacked.bytes = QByteArray();
        m_unpacked.bytes = qUncompress(block.bytes);
        m_unpacked.block = at;
    }
    return {m_unpacked.bytes, m_unpacked.bytes.constData() + m_offsets[i]};
}

PreparedItemRows::Keys PreparedItemRows::keys(size_t i) const
{
    const RowBytes row = rowAt(i);
    Reader in(row.at);
    return keys(in);
}

SqlValues PreparedItemRows::values(size_t i) const
{
    const RowBytes row = rowAt(i);
    Reader in(row.at);
    keys(in);
    return values(in);
}

QByteArrayView PreparedItemRows::text(Reader& in) const
{
    if (Tag(in.tag()) == Tag::sharedText) return m_shared[size_t(in.number())].utf8;
    const auto size = qsizetype(in.number());
    return {in.take(size), size};
}

PreparedItemRows::KeyTexts PreparedItemRows::keyTexts(size_t i) const
{
    const RowBytes row = rowAt(i);
    Reader in(row.at);
    KeyTexts keys;
    if (Tag(*row.at) == Tag::null)
        in.tag();
    else
        keys.doneKey = text(in);
    keys.seenKey = text(in);
    return keys;
}

bool PreparedItemRows::heldInPlace() const
{
    return std::ranges::none_of(m_blocks, [](const Block& block) { return block.compressed; });
}

std::expected<void, DatabaseError> PreparedItemRows::bindValues(size_t i, Statement& statement,
                                                                int first) const
{
    const RowBytes row = rowAt(i);
    Reader in(row.at);
    // Past the keys.
    if (Tag(*row.at) == Tag::null)
        in.tag();
    else
        text(in);
    text(in);
    const auto count = int(in.number());
    for (int position = first; position < first + count; ++position) {
        std::expected<void, DatabaseError> bound;
        switch (Tag(in.tag())) {
            case Tag::integer: {
                const quint64 raw = in.number();
                bound = statement.bind(position, qint64(raw >> 1) ^ -qint64(raw & 1));
                break;
            }
            case Tag::real: {
                double held = 0;
                std::memcpy(&held, in.take(sizeof held), sizeof held);
                bound = statement.bind(position, held);
                break;
            }
            case Tag::text: {
                const auto size = qsizetype(in.number());
                bound = statement.bindHeldText(position, {in.take(size), size});
                break;
            }
            case Tag::sharedText:
                bound = statement.bindHeldText(position, m_shared[size_t(in.number())].utf8);
                break;
            case Tag::bytes: {
                const auto size = qsizetype(in.number());
                bound = statement.bindHeldBytes(position, {in.take(size), size});
                break;
            }
            default:
                bound = statement.bind(position, nullptr);
                break;
        }
        if (!bound) return bound;
    }
    return {};
}

PreparedItemRow PreparedItemRows::operator[](size_t i) const
{
    const RowBytes row = rowAt(i);
    Reader in(row.at);
    Keys read = keys(in);
    return {values(in), std::move(read.doneKey), std::move(read.seenKey)};
}

}  // namespace quorlen
