#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// Reads the members of a form `CompactWriter` wrote back in the order they were written; the
// first failure sticks, so a caller checks once at the end.
class CompactReader {
public:
    explicit CompactReader(QByteArrayView bytes)
        : m_at(bytes.data()), m_end(bytes.data() + bytes.size())
    {
    }

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_end; }

    char byte()
    {
        if (m_at == m_end) return fail();
        return *m_at++;
    }
    quint64 unsignedNumber()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_at == m_end) return fail();
            const auto part = static_cast<unsigned char>(*m_at++);
            value |= quint64(part & 0x7F) << shift;
            if (!(part & 0x80)) return value;
        }
        return fail();
    }
    qint64 number()
    {
        const quint64 value = unsignedNumber();
        return qint64(value >> 1) ^ -qint64(value & 1);
    }
    bool flag()
    {
        const char value = byte();
        if (value != 0 && value != 1) fail();
        return value == 1;
    }
    // A text's UTF-8 bytes as they lie in the form, for a reader that may not need a copy.
    QByteArrayView textBytes()
    {
        const quint64 size = unsignedNumber();
        if (!m_ok || size > quint64(m_end - m_at)) return fail(), QByteArrayView();
        const char* begin = m_at;
        m_at += size;
        return QByteArrayView(begin, qsizetype(size));
    }
    QString text()
    {
        const quint64 size = unsignedNumber();
        if (!m_ok || size > quint64(m_end - m_at)) return fail(), QString();
        const char* begin = m_at;
        m_at += size;
        return QString::fromUtf8(begin, qsizetype(size));
    }
    // Texts that are most often one of a few known words, each with its UTF-8 form.
    using Words = std::vector<std::pair<QByteArray, QString>>;
    // A text that is most often one of `known`: then that word's copy, shared with every
    // other read of it.
    QString word(const Words& known)
    {
        const quint64 size = unsignedNumber();
        if (!m_ok || size > quint64(m_end - m_at)) return fail(), QString();
        const char* begin = m_at;
        m_at += size;
        for (const auto& [utf8, word] : known)
            if (quint64(utf8.size()) == size && std::memcmp(utf8.constData(), begin, size) == 0)
                return word;
        return QString::fromUtf8(begin, qsizetype(size));
    }
    std::optional<QString> optionalText()
    {
        if (!flag()) return std::nullopt;
        return text();
    }
    // A count of members each at least one byte long: more than the bytes left cannot be.
    size_t count()
    {
        const quint64 value = unsignedNumber();
        if (!m_ok || value > quint64(m_end - m_at)) return fail();
        return size_t(value);
    }
    std::vector<qint64> numbers()
    {
        std::vector<qint64> values(count());
        for (qint64& value : values) value = number();
        return values;
    }

private:
    // Gives zero, so a failed read can be returned as it is.
    int fail()
    {
        m_ok = false;
        m_at = m_end;
        return 0;
    }

    const char* m_at;
    const char* m_end;
    bool m_ok = true;
};

}  // namespace quorlen
