#pragma once

#include "Text/Utf8Bytes.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace quorlen {

// Appends to a buffer through a pointer: room for at most `most` bytes is made once when it
// starts, and the buffer cut back to what was written when it ends. A row or payload is dozens
// of bytes written one or a few at a time, each of which, appended to the buffer itself, paid
// a call and a check of its room.
template <class Buffer>
class BasicByteSink {
public:
    BasicByteSink(Buffer& out, qsizetype most) : m_out(out)
    {
        const qsizetype start = out.size();
        out.resize(start + most);
        m_start = out.data() + start;
        m_at = m_start;
        m_end = m_start + most;
    }
    ~BasicByteSink()
    {
        // Writing past the room made would have run over what follows it.
        Q_ASSERT(m_at <= m_end);
        m_out.resize(m_at - m_out.constData());
    }
    BasicByteSink(const BasicByteSink&) = delete;
    BasicByteSink& operator=(const BasicByteSink&) = delete;

    void append(char byte) { *m_at++ = byte; }
    void append(const char* bytes, qsizetype size)
    {
        if (size > 0) std::memcpy(m_at, bytes, size_t(size));
        m_at += size;
    }
    // Room for `size` bytes the caller writes itself.
    char* take(qsizetype size)
    {
        char* start = m_at;
        m_at += size;
        return start;
    }
    qsizetype written() const { return m_at - m_start; }

private:
    Buffer& m_out;
    char* m_start = nullptr;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

using ByteSink = BasicByteSink<QByteArray>;

// Writes the members of a stored compact form in order: integers as variable-length numbers,
// flags as one byte, texts as UTF-8 with their length. `CompactReader` reads them back.
//
// The members go into room of its own (on the stack for most forms), and `take` makes the
// result once, of its exact size: a form kept until its file is written holds only what it
// uses, with no room taken ahead and then given back.
class CompactWriter {
public:
    CompactWriter() = default;
    // Starts with room for about `bytes`, so that a form known to be big is not moved as it
    // grows.
    explicit CompactWriter(qsizetype bytes) { m_out.reserve(bytes); }

    void unsignedNumber(quint64 value)
    {
        BasicByteSink<Buffer> sink(m_out, room(numberBound));
        appendNumber(sink, value);
    }
    void number(qint64 value) { unsignedNumber(zigzag(value)); }
    void flag(bool value) { m_out.append(char(value ? 1 : 0)); }
    void text(QStringView value)
    {
        BasicByteSink<Buffer> sink(m_out, room(textBound(value.size())));
        appendText(sink, value);
    }
    void optionalText(const std::optional<QString>& value)
    {
        flag(value.has_value());
        if (value) text(*value);
    }
    void numbers(const std::vector<qint64>& values)
    {
        unsignedNumber(values.size());
        for (qint64 value : values) number(value);
    }
    QByteArray take() const { return QByteArray(m_out.constData(), m_out.size()); }

    // A signed number as the unsigned one it is written as: zigzag, so that small negative
    // numbers stay short.
    static constexpr quint64 zigzag(qint64 value)
    {
        return (quint64(value) << 1) ^ quint64(value >> 63);
    }

    // The most bytes a number, or the text of `units` UTF-16 units with its length, is
    // written in: a UTF-16 unit is at most three bytes of UTF-8.
    static constexpr qsizetype numberBound = 10;
    static constexpr qsizetype textBound(qsizetype units) { return numberBound + 3 * units; }

    // The same forms appended through a sink.
    template <class Sink>
    static void appendNumber(Sink& out, quint64 value)
    {
        while (value >= 0x80) {
            out.append(char(value | 0x80));
            value >>= 7;
        }
        out.append(char(value));
    }
    // A text's UTF-8 after its length in bytes, written straight in with no converted copy
    // made first: ASCII alone (most of it) as it is, other text encoded here once its length is
    // counted. A text with a surrogate goes through Qt's encoder.
    template <class Sink>
    static void appendText(Sink& out, QStringView value)
    {
        const qsizetype size = value.size();
        const char16_t* units = value.utf16();
        qsizetype ascii = 0;
        while (ascii < size && units[ascii] < 0x80) ++ascii;
        if (ascii == size) {
            appendNumber(out, quint64(size));
            char* written = out.take(size);
            for (qsizetype i = 0; i < size; ++i) written[i] = char(units[i]);
            return;
        }
        qsizetype bytes = 0;
        if (!Utf8Bytes::forEach(value, [&](unsigned char) { ++bytes; })) {
            const QByteArray utf8 = value.toUtf8();
            appendNumber(out, quint64(utf8.size()));
            out.append(utf8.constData(), utf8.size());
            return;
        }
        appendNumber(out, quint64(bytes));
        char* at = out.take(bytes);
        Utf8Bytes::forEach(value, [&](unsigned char byte) { *at++ = char(byte); });
    }

private:
    using Buffer = QVarLengthArray<char, 512>;

    // Makes room for `most` more bytes, doubling as it grows: the room a sink asks for is taken
    // as it is, which member by member would move a big form once a member.
    qsizetype room(qsizetype most)
    {
        const qsizetype needed = m_out.size() + most;
        if (needed > m_out.capacity()) m_out.reserve(std::max(needed, 2 * m_out.capacity()));
        return most;
    }

    Buffer m_out;
};

}  // namespace quorlen
