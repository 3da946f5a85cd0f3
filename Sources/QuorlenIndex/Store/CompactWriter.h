#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// Writes the members of a stored compact form in order: integers as variable-length numbers,
// flags as one byte, texts as UTF-8 with their length. `CompactReader` reads them back.
class CompactWriter {
public:
    void unsignedNumber(quint64 value)
    {
        while (value >= 0x80) {
            m_out.append(char(value | 0x80));
            value >>= 7;
        }
        m_out.append(char(value));
    }
    // Zigzag, so that small negative numbers stay short.
    void number(qint64 value) { unsignedNumber((quint64(value) << 1) ^ quint64(value >> 63)); }
    void flag(bool value) { m_out.append(char(value ? 1 : 0)); }
    void text(const QString& value)
    {
        const QByteArray utf8 = value.toUtf8();
        unsignedNumber(quint64(utf8.size()));
        m_out.append(utf8);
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
    // Appending grows the buffer ahead of need; a stored row is held until its file is
    // written, so it keeps only what it uses.
    QByteArray take()
    {
        m_out.squeeze();
        return std::move(m_out);
    }

private:
    QByteArray m_out;
};

}  // namespace quorlen
