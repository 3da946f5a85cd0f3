#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QString>

#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace quorlen {

// A JSON value for stored and exchanged records. Unlike QJsonValue it keeps integers exact
// (the full unsigned 64-bit range included) and writes canonical text: compact, keys sorted,
// UTF-8, non-finite numbers refused, "/" escaped only when asked.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::map<QString, JsonValue>;
    // A number as its token: read numbers keep the text they were written with, so 64-bit
    // integers never pass through a double.
    struct Number {
        QByteArray token;
        bool operator==(const Number&) const = default;
    };
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;  // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b) : m_value(b) {}
    JsonValue(int i) : m_value(Number{QByteArray::number(i)}) {}
    JsonValue(unsigned u) : m_value(Number{QByteArray::number(u)}) {}
    JsonValue(long i) : m_value(Number{QByteArray::number(static_cast<qint64>(i))}) {}
    JsonValue(unsigned long u) : m_value(Number{QByteArray::number(static_cast<quint64>(u))}) {}
    JsonValue(long long i) : m_value(Number{QByteArray::number(static_cast<qint64>(i))}) {}
    JsonValue(unsigned long long u) : m_value(Number{QByteArray::number(static_cast<quint64>(u))})
    {
    }
    JsonValue(double d);  // non-finite values are kept and refused when written
    JsonValue(const char* s) : m_value(QString::fromUtf8(s)) {}
    JsonValue(QString s) : m_value(std::move(s)) {}
    JsonValue(Array a) : m_value(std::make_shared<Array>(std::move(a))) {}
    JsonValue(Object o) : m_value(std::make_shared<Object>(std::move(o))) {}

    static JsonValue fromQt(const QJsonValue& value);
    // A number from a JSON number token, kept as written.
    static JsonValue fromNumberToken(QByteArray token);

    Type type() const;
    bool isNull() const { return type() == Type::Null; }
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }

    std::optional<bool> toBool() const;
    std::optional<QString> toString() const;
    std::optional<double> toDouble() const;
    // Exact integer readings of the number's token; none when it is not an integer in range.
    std::optional<qint64> toInt64() const;
    std::optional<quint64> toUInt64() const;
    // The number's token as written ("nan"/"inf"/"-inf" for non-finite doubles); empty for
    // non-numbers.
    QByteArray numberToken() const;
    const Array* array() const;
    const Object* object() const;
    // The member named `key` of an object; null for a missing key or a non-object.
    const JsonValue& operator[](const QString& key) const;
    bool contains(const QString& key) const;

    QJsonValue toQt() const;

    struct WriteOptions {
        bool escapeSlashes = false;
    };
    // Canonical compact UTF-8 text; an error names the first non-finite number.
    std::expected<QByteArray, QString> write(WriteOptions options) const;
    std::expected<QByteArray, QString> write() const { return write(WriteOptions{false}); }
    // A string as `write` puts it, in quotes and escaped, at the end of `out`: for a writer of
    // one fixed shape that need not build the tree first.
    static void appendString(QByteArray& out, const QString& text, WriteOptions options);
    // Parses JSON text, keeping every number's token.
    static std::expected<JsonValue, QString> parse(QByteArrayView text);

    bool operator==(const JsonValue& other) const;

private:
    using Storage = std::variant<std::monostate, bool, Number, QString, std::shared_ptr<Array>,
                                 std::shared_ptr<Object>>;
    explicit JsonValue(Number n) : m_value(std::move(n)) {}
    Storage m_value;
};

}  // namespace quorlen
