#pragma once

#include "Store/DatabaseError.h"
#include "Store/PreparedItemRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <expected>
#include <iterator>
#include <map>
#include <mutex>
#include <vector>

namespace quorlen {

template <class Buffer>
class BasicByteSink;
using ByteSink = BasicByteSink<QByteArray>;
class Statement;

// A file's prepared item rows packed into blocks of bytes: each row's values and keys one after the
// other, numbers as variable-length numbers and texts as UTF-8, a text that repeats the row
// above's in the same place (the folder, the path, the kind) named by its place in a short list
// of shared texts. A row is unpacked when it is bound. Rows wait for their file's write, and a
// task list has as many as lines: a vector of values and a text header per row came to many
// times the file.
//
// Texts are bound to the database as UTF-8 and the keys are compared with keys read back from
// it, so keeping them as UTF-8 changes nothing that is written or matched.
//
// Once a file's rows pass a megabyte, each block is compressed as it fills: a task list's rows
// repeat each item's text in its anchor, keys and payload, and kept plain they came to about
// seven times the file. A compressed block is unpacked when a row in it is read, and the last one
// unpacked is kept, so a write's passes, each in row order, unpack every block once a pass.
// Smaller files' rows stay plain and pay nothing.
class PreparedItemRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = PreparedItemRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = PreparedItemRow;

        const_iterator(const PreparedItemRows* rows, size_t at) : m_rows(rows), m_at(at) {}
        PreparedItemRow operator*() const { return (*m_rows)[m_at]; }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        const PreparedItemRows* m_rows;
        size_t m_at;
    };

    void append(const PreparedItemRow& row);
    // An item row given by its parts, keys and payload already UTF-8 and bytes: packed as
    // `append` packs the row of these values in the item table's column order (no id, then
    // folder, path, line, kind, status, priority, focus, snoozed, payload). A walk saves a row
    // for every item, and this way makes no values, strings or payload of its own for it.
    struct ItemParts {
        std::optional<QByteArrayView> doneKey;
        QByteArrayView seenKey;
        const QString& rootID;
        const QString& path;
        qint64 line = 0;
        const QString& kind;
        const QString& status;
        std::optional<qint64> priority;
        bool focus = false;
        bool snoozed = false;
        QByteArrayView payload;
    };
    void append(const ItemParts& row);
    // Room for `rows` rows' places, when their count is known before they are appended.
    void reserve(size_t rows) { m_offsets.reserve(rows); }
    // Gives back the room kept for rows to come; called once the last row is in.
    void squeeze();

    size_t size() const { return m_offsets.size(); }
    bool empty() const { return m_offsets.empty(); }
    // The row as it was appended (texts as UTF-8 reads them back). `i` must be below size().
    PreparedItemRow operator[](size_t i) const;
    // Only the keys of a row, or only its values: what a write reads in each of its passes.
    struct Keys {
        std::optional<QString> doneKey;
        QString seenKey;
    };
    Keys keys(size_t i) const;
    SqlValues values(size_t i) const;
    // A row's keys as the UTF-8 the rows hold, valid until a row of another block is read: a big
    // file's compressed blocks are unpacked one at a time.
    struct KeyTexts {
        std::optional<QByteArrayView> doneKey;
        QByteArrayView seenKey;
    };
    KeyTexts keyTexts(size_t i) const;
    // Binds a row's values to the parameters 1, 2, 3 ... of `statement` straight from the
    // packed bytes, texts and bytes not copied: the rows must stay unchanged, and no row of
    // another block be read, until the statement is bound again or given back.
    // `first` numbers the parameter the row's first value goes to, for a statement of many rows.
    std::expected<void, DatabaseError> bindValues(size_t i, Statement& statement,
                                                  int first = 1) const;
    // Whether a row's texts stay where they are while other rows are read: true unless the
    // rows were compressed (a big file's), so rows of many files can be bound to one statement.
    bool heldInPlace() const;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    class Reader;
    SqlValue value(Reader& in) const;
    Keys keys(Reader& in) const;
    QByteArrayView text(Reader& in) const;
    SqlValues values(Reader& in) const;
    // Each writes to the row begun last, through `out`.
    void appendValue(ByteSink& out, const SqlValue& value, size_t place);
    void appendText(ByteSink& out, const QString& text, size_t place);
    void appendUtf8(ByteSink& out, QByteArrayView utf8, size_t place);
    static void appendInteger(ByteSink& out, qint64 value);
    static void appendBytes(ByteSink& out, QByteArrayView bytes);
    // Makes room for a row of at most `bound` bytes and starts it.
    void startRow(qsizetype bound);

    static constexpr qsizetype blockSize = 64 * 1024;
    static constexpr qsizetype firstBlockSize = 2 * 1024;
    static constexpr qsizetype compressFrom = 1024 * 1024;

    struct Block {
        QByteArray bytes;  // packed rows, compressed once the rows pass `compressFrom`
        size_t firstRow = 0;
        bool compressed = false;
    };
    // A row's bytes, and the unpacked block that holds them when its block is compressed.
    struct RowBytes {
        QByteArray held;
        const char* at;
    };
    RowBytes rowAt(size_t i) const;
    void close(Block& block);

    // The block last unpacked. Reading is const, so it may come from more than one thread: the
    // block is handed out under a lock, shared with the reader. A copy starts with none.
    struct Unpacked {
        std::mutex lock;
        size_t block = size_t(-1);
        QByteArray bytes;

        Unpacked() = default;
        Unpacked(const Unpacked&) noexcept {}
        Unpacked& operator=(const Unpacked&)
        {
            const std::lock_guard held(lock);
            block = size_t(-1);
            bytes = QByteArray();
            return *this;
        }
    };

    std::vector<Block> m_blocks;
    // Where each row begins in its block: a row starts in the first 64 KB of its block.
    std::vector<quint16> m_offsets;
    qsizetype m_packedSize = 0;  // the rows' bytes before compression
    mutable Unpacked m_unpacked;
    // The number of a shared text, shared now if it was not before.
    qsizetype sharedNumber(const QString& text);

    // Texts that rows name by number, each with its UTF-8 for binding.
    struct Shared {
        QString text;
        QByteArray utf8;
    };
    std::vector<Shared> m_shared;
    // Each shared text's number while appending, once there are too many to look through.
    std::map<QString, qsizetype> m_sharedNumbers;
    // The text each place held in the row above, and its number once shared.
    struct Above {
        QString text;
        qsizetype shared = -1;
    };
    std::vector<Above> m_above;
};

}  // namespace quorlen
