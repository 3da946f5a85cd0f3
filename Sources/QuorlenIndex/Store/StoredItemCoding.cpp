#include "Store/StoredItemCoding.h"

#include "Model/ItemForm.h"
#include "Model/ItemKind.h"
#include "Model/ItemStatus.h"
#include "Model/TaskShape.h"
#include "Store/ValueStorage.h"

#include <cstring>
#include <utility>
#include <vector>

namespace quorlen {

namespace {

// The words rows name an item's kind, status, source and form with, each made once: the many
// rows read with them share these copies rather than holding one each.
const std::vector<std::pair<QByteArray, QString>>& knownWords()
{
    static const std::vector<std::pair<QByteArray, QString>> words = [] {
        std::vector<std::pair<QByteArray, QString>> made;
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

class Writer {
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
    void tags(const std::vector<StoredItem::StoredTag>& tags)
    {
        unsignedNumber(tags.size());
        for (const StoredItem::StoredTag& tag : tags) {
            text(tag.raw);
            number(tag.lower);
            number(tag.upper);
        }
    }
    QByteArray take() { return std::move(m_out); }

private:
    QByteArray m_out;
};

// Reads the members back in order; the first failure sticks, so a caller checks once at the
// end.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_at(bytes.data()), m_end(bytes.data() + bytes.size())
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
    QString text()
    {
        const quint64 size = unsignedNumber();
        if (!m_ok || size > quint64(m_end - m_at)) return fail(), QString();
        const char* begin = m_at;
        m_at += size;
        return QString::fromUtf8(begin, qsizetype(size));
    }
    // A text that is most often one of `knownWords()`: then that word's copy.
    QString word()
    {
        const quint64 size = unsignedNumber();
        if (!m_ok || size > quint64(m_end - m_at)) return fail(), QString();
        const char* begin = m_at;
        m_at += size;
        for (const auto& [utf8, word] : knownWords())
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
    std::vector<StoredItem::StoredTag> tags()
    {
        std::vector<StoredItem::StoredTag> tags(count());
        for (StoredItem::StoredTag& tag : tags) {
            tag.raw = text();
            tag.lower = number();
            tag.upper = number();
        }
        return tags;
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

}  // namespace

QByteArray StoredItemCoding::toBinary(const StoredItem& stored)
{
    Writer out;
    out.unsignedNumber(quint64(kForm));
    out.number(stored.line);
    out.text(stored.text);
    out.text(stored.kind);
    out.text(stored.status);
    out.text(stored.source);
    out.text(stored.form);
    out.tags(stored.tags);
    out.tags(stored.inheritedTags);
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
    Reader in(bytes);
    if (in.byte() != kForm || !in.ok())
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("item payload: not a form this version reads")));
    StoredItem stored;
    stored.line = in.number();
    stored.text = in.text();
    stored.kind = in.word();
    stored.status = in.word();
    stored.source = in.word();
    stored.form = in.word();
    stored.tags = in.tags();
    stored.inheritedTags = in.tags();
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
