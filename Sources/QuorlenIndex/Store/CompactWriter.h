#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstring>
#include <optional>
#include <vector>

namespace quorlen {

// Appends to a buffer through a pointer: room for at most `most` bytes is made once when it
// starts, and the buffer cut back to what was written when it ends. A row or payload is dozens
// of bytes written one or a few at a time, each of which, appended to the buffer itself, paid
// a call and a check of its room.
class ByteSink {
public:
    ByteSink(QByteArray& out, qsizetype most) : m_out(out)
    {
        const qsizetype start = out.size();
        out.resize(start + most);
        m_start = out.data() + start;
        m_at = m_start;
        m_end = m_start + most;
    }
    ~ByteSink()
    {
        // Writing past the room made would have run over what follows it.
        Q_ASSERT(m_at <= m_end);
        m_out.resize(m_at - m_out.constData());
    }
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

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
    QByteArray& m_out;
    char* m_start = nullptr;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

// Writes the members of a stored compact form in order: integers as variable-length numbers,
// flags as one byte, texts as UTF-8 with their length. `CompactReader` reads them back.
class CompactWriter {
public:
    CompactWriter() = default;
    // Starts with room for about `bytes`: the buffer is then taken once, and given back what it
    // did not use, where growing it a member at a time took it again and again.
    explicit CompactWriter(qsizetype bytes) { m_out.reserve(bytes); }

    void unsignedNumber(quint64 value) { appendNumber(m_out, value); }
    // Zigzag, so that small negative numbers stay short.
    void number(qint64 value) { unsignedNumber((quint64(value) << 1) ^ quint64(value >> 63)); }
    void flag(bool value) { m_out.append(char(value ? 1 : 0)); }
    void text(const QString& value) { appendText(m_out, value); }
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
    // Appending grows the buffer ahead of need; a stored row is held until its file is
    // written, so it keeps only what it uses.
    QByteArray take()
    {
        m_out.squeeze();
        return std::move(m_out);
    }

    // The most bytes a number, or the text of `units` UTF-16 units with its length, is
    // written in: a UTF-16 unit is at most three bytes of UTF-8.
    static constexpr qsizetype numberBound = 10;
    static constexpr qsizetype textBound(qsizetype units) { return numberBound + 3 * units; }

    // The same forms appended through a sink.
    static void appendNumber(ByteSink& out, quint64 value)
    {
        while (value >= 0x80) {
            out.append(char(value | 0x80));
            value >>= 7;
        }
        out.append(char(value));
    }
    // A text's UTF-8 after its length in bytes. Text of ASCII alone (most of it) is its own
    // UTF-8, written straight in, with no converted copy made first.
    static void appendText(ByteSink& out, QStringView value)
    {
        const qsizetype size = value.size();
        const char16_t* units = value.utf16();
        qsizetype ascii = 0;
        while (ascii < size && units[ascii] < 0x80) ++ascii;
        if (ascii < size) {
            const QByteArray utf8 = value.toUtf8();
            appendNumber(out, quint64(utf8.size()));
            out.append(utf8.constData(), utf8.size());
            return;
        }
        appendNumber(out, quint64(size));
        char* written = out.take(size);
        for (qsizetype i = 0; i < size; ++i) written[i] = char(units[i]);
    }
    // The same, straight onto a buffer, each through a sink with room for the most it takes.
    static void appendNumber(QByteArray& out, quint64 value)
    {
        ByteSink sink(out, numberBound);
        appendNumber(sink, value);
    }
    static void appendText(QByteArray& out, QStringView value)
    {
        ByteSink sink(out, textBound(value.size()));
        appendText(sink, value);
    }

private:
    QByteArray m_out;
};

}  // namespace quorlen
