/*
 * Reads JSON bytes into a JsonValue tree, writes the tree back as text and converts it to and from
 * Qt's JSON types. Parser moves one byte position through the input by recursive descent, and an
 * error ends the parse and is handed up through the callers. Numbers travel as text from
 * parseNumber to writeValue and become integers or doubles only when a typed reading, a comparison
 * or toQt asks. Arrays and objects sit behind shared pointers with const access, so copies of a
 * value share their children. Writing appends to one buffer passed down the recursion.
 */
#include "JsonValue.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cmath>

namespace quorlen {

namespace {

// One shared null for operator[] to return by reference when there is no member to refer to; being
// static, it outlives the call.
const JsonValue& nullValue()
{
    static const JsonValue value;
    return value;
}

// Without a format argument, to_chars picks the shortest text that reads back as the same double:
// 0.1 gives "0.1" and 100000.0 gives "1e+05". It writes no terminating zero, so the length comes
// from result.ptr.
QByteArray shortestDouble(double d)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
    return QByteArray(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

// Accepts an optional minus and then digits only: "-7" passes, while "-", "1.0" and "1e3" do not,
// even though the last two have whole values. The integer readings depend on this to stay exact.
bool isIntegerToken(const QByteArray& token)
{
    if (token.isEmpty()) return false;
    qsizetype i = token[0] == '-' ? 1 : 0;
    if (i == token.size()) return false;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
    }
    return true;
}

void writeString(const QString& s, bool escapeSlashes, QByteArray& out)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = s.toUtf8();
    out.append('"');
    // Characters that need no escape (nearly all) go out in runs, not one at a time.
    const char* run = utf8.constData();
    const char* const end = run + utf8.size();
    for (const char* at = run; at != end; ++at) {
        // Unsigned, because a plain char may be signed: the bytes of a multi-byte UTF-8 character
        // would then be negative and pass for control characters below 0x20.
        const auto c = static_cast<unsigned char>(*at);
        const char* escape = nullptr;
        switch (c) {
            case '"':
                escape = "\\\"";
                break;
            case '\\':
                escape = "\\\\";
                break;
            case '\b':
                escape = "\\b";
                break;
            case '\f':
                escape = "\\f";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\t':
                escape = "\\t";
                break;
            case '/':
                if (escapeSlashes) escape = "\\/";
                break;
            default:
                break;
        }
        // A byte that needs no escape just lengthens the run. Any other byte first flushes the run
        // before it, and the next run starts after it; the append below the loop writes what is
        // left.
        if (escape == nullptr && c >= 0x20) continue;
        out.append(run, at - run);
        run = at + 1;
        if (escape != nullptr) {
            out.append(escape);
        } else {
            out.append("\\u00");
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xF]);
        }
    }
    out.append(run, end - run);
    out.append('"');
}

class Parser {
public:
    explicit Parser(QByteArrayView text) : m_text(text) {}

    std::expected<JsonValue, QString> document()
    {
        // A failure inside the value is returned as it is; only a complete value is checked for
        // trailing text, so "1 2" fails at the 2 and "1 " passes.
        auto value = parseValue(0);
        if (!value) return value;
        skipSpace();
        if (m_pos != m_text.size()) return fail(QStringLiteral("unexpected text after the value"));
        return value;
    }

private:
    std::unexpected<QString> fail(const QString& what) const
    {
        return std::unexpected(QStringLiteral("Invalid JSON at byte %1: %2").arg(m_pos).arg(what));
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
            ++m_pos;
        }
    }

    // Moves past the word only on a match, so the caller can try the next one. What follows the
    // word is not looked at: in "truex" the x is left for the caller, which rejects it. The
    // position must not be past the end, or sliced is out of range.
    bool consume(const char* word)
    {
        const QByteArrayView w(word);
        if (m_text.sliced(m_pos).startsWith(w)) {
            m_pos += w.size();
            return true;
        }
        return false;
    }

    std::expected<JsonValue, QString> parseValue(int depth)
    {
        // Bounds the recursion, and with it the stack that hostile or broken input can use. The
        // outermost value has depth 0, so 513 nested arrays are read and any value inside the
        // innermost one, at depth 513, is refused.
        if (depth > 512) return fail(QStringLiteral("nested too deeply"));
        skipSpace();
        if (m_pos >= m_text.size()) return fail(QStringLiteral("unexpected end"));
        const char c = m_text[m_pos];
        if (c == '{') return parseObject(depth);
        if (c == '[') return parseArray(depth);
        if (c == '"') {
            auto s = parseString();
            if (!s) return std::unexpected(s.error());
            return JsonValue(*s);
        }
        if (consume("true")) return JsonValue(true);
        if (consume("false")) return JsonValue(false);
        if (consume("null")) return JsonValue();
        if (c == '-' || (c >= '0' && c <= '9')) return parseNumber();
        return fail(QStringLiteral("unexpected character"));
    }

    // Checks the JSON number grammar while moving forward, then keeps the matched bytes
    // unconverted: "-1.50e3" stays "-1.50e3". The caller has already seen a minus or a digit at
    // the current position.
    std::expected<JsonValue, QString> parseNumber()
    {
        const qsizetype start = m_pos;
        // Reads a run of digits and tells whether there was at least one, which is what refuses
        // "-", "1." and "1e".
        auto digits = [&] {
            const qsizetype from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') ++m_pos;
            return m_pos > from;
        };
        if (m_text[m_pos] == '-') ++m_pos;
        // A leading zero stands alone. For "01" the token is "0", and the 1 left behind makes the
        // caller fail.
        if (m_pos < m_text.size() && m_text[m_pos] == '0') {
            ++m_pos;
        } else if (!digits()) {
            return fail(QStringLiteral("bad number"));
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (!digits()) return fail(QStringLiteral("bad number"));
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-')) ++m_pos;
            if (!digits()) return fail(QStringLiteral("bad number"));
        }
        JsonValue::Number n{m_text.sliced(start, m_pos - start).toByteArray()};
        return JsonValue::fromNumberToken(std::move(n.token));
    }

    // Reads a string from its opening quote to just past the closing one, for values and for
    // object keys. The first loop only looks for the end; the second one decodes, and runs only
    // when the first stopped at something other than a closing quote.
    std::expected<QString, QString> parseString()
    {
        ++m_pos;  // opening quote
        // Most strings hold no escape: their bytes up to the closing quote are the string.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const auto u = static_cast<unsigned char>(m_text[m_pos]);
            if (u == '"' || u == '\\' || u < 0x20) break;
            ++m_pos;
        }
        if (m_pos < m_text.size() && m_text[m_pos] == '"') {
            ++m_pos;
            // An empty string reads as the empty byte array did before: a null QString.
            if (m_pos - 1 == start) return QString::fromUtf8(QByteArray());
            return QString::fromUtf8(m_text.sliced(start, m_pos - 1 - start));
        }
        // The bytes passed so far need no decoding and are copied as they are. The position still
        // stands on the backslash, the control character or the end of input that stopped the
        // first loop, so the loop below meets it first and decodes it or reports it.
        QByteArray utf8 = m_text.sliced(start, m_pos - start).toByteArray();
        while (true) {
            if (m_pos >= m_text.size()) return fail(QStringLiteral("unterminated string"));
            const char c = m_text[m_pos++];
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20)
                return fail(QStringLiteral("control character in string"));
            if (c != '\\') {
                utf8.append(c);
                continue;
            }
            if (m_pos >= m_text.size()) return fail(QStringLiteral("unterminated string"));
            const char e = m_text[m_pos++];
            switch (e) {
                case '"':
                    utf8.append('"');
                    break;
                case '\\':
                    utf8.append('\\');
                    break;
                case '/':
                    utf8.append('/');
                    break;
                case 'b':
                    utf8.append('\b');
                    break;
                case 'f':
                    utf8.append('\f');
                    break;
                case 'n':
                    utf8.append('\n');
                    break;
                case 'r':
                    utf8.append('\r');
                    break;
                case 't':
                    utf8.append('\t');
                    break;
                case 'u': {
                    auto unit = hex4();
                    if (!unit) return std::unexpected(unit.error());
                    char32_t scalar = *unit;
                    if (QChar::isHighSurrogate(*unit) && m_text.sliced(m_pos).startsWith("\\u")) {
                        const qsizetype saved = m_pos;
                        m_pos += 2;
                        auto low = hex4();
                        if (low && QChar::isLowSurrogate(*low)) {
                            scalar = QChar::surrogateToUcs4(*unit, *low);
                        } else {
                            m_pos = saved;
                        }
                    }
                    // A surrogate left without its partner is no character and has no UTF-8 form,
                    // so the replacement character takes its place.
                    if (QChar::isSurrogate(scalar)) scalar = 0xFFFD;
                    utf8.append(QString::fromUcs4(&scalar, 1).toUtf8());
                    break;
                }
                default:
                    return fail(QStringLiteral("bad escape"));
            }
        }
        return QString::fromUtf8(utf8);
    }

    std::expected<char16_t, QString> hex4()
    {
        if (m_pos + 4 > m_text.size()) return fail(QStringLiteral("bad \\u escape"));
        char16_t value = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = m_text[m_pos++];
            value = static_cast<char16_t>(value << 4);
            if (h >= '0' && h <= '9')
                value |= static_cast<char16_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                value |= static_cast<char16_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                value |= static_cast<char16_t>(h - 'A' + 10);
            else
                return fail(QStringLiteral("bad \\u escape"));
        }
        return value;
    }

    std::expected<JsonValue, QString> parseArray(int depth)
    {
        ++m_pos;
        JsonValue::Array items;
        skipSpace();
        // The empty array is settled here because the loop requires a value each time round. For
        // the same reason "[1,]" fails: after the comma, parseValue meets the bracket.
        if (m_pos < m_text.size() && m_text[m_pos] == ']') {
            ++m_pos;
            return JsonValue(std::move(items));
        }
        while (true) {
            auto item = parseValue(depth + 1);
            if (!item) return item;
            items.push_back(std::move(*item));
            skipSpace();
            if (m_pos >= m_text.size()) return fail(QStringLiteral("unterminated array"));
            const char c = m_text[m_pos++];
            if (c == ']') return JsonValue(std::move(items));
            if (c != ',') return fail(QStringLiteral("expected , or ]"));
        }
    }

    std::expected<JsonValue, QString> parseObject(int depth)
    {
        ++m_pos;
        JsonValue::Object members;
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == '}') {
            ++m_pos;
            return JsonValue(std::move(members));
        }
        while (true) {
            skipSpace();
            // Checked before parseString, which skips its first byte without looking at it. This
            // also refuses a comma before the closing brace.
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return fail(QStringLiteral("expected a key"));
            auto key = parseString();
            if (!key) return std::unexpected(key.error());
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != ':')
                return fail(QStringLiteral("expected :"));
            ++m_pos;
            auto value = parseValue(depth + 1);
            if (!value) return value;
            // A repeated key keeps its last value: {"a":1,"a":2} holds a as 2.
            members.insert_or_assign(*key, std::move(*value));
            skipSpace();
            if (m_pos >= m_text.size()) return fail(QStringLiteral("unterminated object"));
            const char c = m_text[m_pos++];
            if (c == '}') return JsonValue(std::move(members));
            if (c != ',') return fail(QStringLiteral("expected , or }"));
        }
    }

    // A view, not a copy: the bytes must stay alive while the parser runs. The values it returns
    // copy what they need and do not refer to it.
    QByteArrayView m_text;
    // The next byte to read, between 0 and the size of the text. It is also the position that fail
    // reports, so a message built after a byte was consumed names the one after it.
    qsizetype m_pos = 0;
};

}  // namespace

// A non-finite number is kept under a token JSON cannot hold, so writing refuses it clearly.
JsonValue::JsonValue(double d)
    : m_value(Number{std::isfinite(d) ? shortestDouble(d)
                     : std::isnan(d)  ? QByteArray("nan")
                     : d > 0          ? QByteArray("inf")
                                      : QByteArray("-inf")})
{
}

// The token is not checked, and writeValue puts it out as it stands, so the caller must pass a
// well-formed JSON number.
JsonValue JsonValue::fromNumberToken(QByteArray token)
{
    return JsonValue(Number{std::move(token)});
}

JsonValue JsonValue::fromQt(const QJsonValue& value)
{
    switch (value.type()) {
        case QJsonValue::Bool:
            return JsonValue(value.toBool());
        case QJsonValue::Double: {
            const double d = value.toDouble();
            // QJsonValue reports integers as Double too. Whole values below the limit are stored
            // as plain digits: 100000.0 becomes "100000" instead of the "1e+05" of the double
            // constructor, which toInt64 would not read.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0) {
                return JsonValue(static_cast<qint64>(d));
            }
            return JsonValue(d);
        }
        case QJsonValue::String:
            return JsonValue(value.toString());
        case QJsonValue::Array: {
            Array items;
            for (const QJsonValue& item : value.toArray()) items.push_back(fromQt(item));
            return JsonValue(std::move(items));
        }
        case QJsonValue::Object: {
            Object members;
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                members.emplace(it.key(), fromQt(it.value()));
            }
            return JsonValue(std::move(members));
        }
        default:
            return JsonValue();
    }
}

JsonValue::Type JsonValue::type() const
{
    // The cases are positions in Storage, so reordering its alternatives means changing these
    // numbers as well. Index 0, the monostate, falls to the default.
    switch (m_value.index()) {
        case 1:
            return Type::Bool;
        case 2:
            return Type::Number;
        case 3:
            return Type::String;
        case 4:
            return Type::Array;
        case 5:
            return Type::Object;
        default:
            return Type::Null;
    }
}

// Reads a stored bool only, with no conversion: the number 1 and the string "true" both give none.
// toString is as strict.
std::optional<bool> JsonValue::toBool() const
{
    if (const bool* b = std::get_if<bool>(&m_value)) return *b;
    return std::nullopt;
}

std::optional<QString> JsonValue::toString() const
{
    if (const QString* s = std::get_if<QString>(&m_value)) return *s;
    return std::nullopt;
}

std::optional<double> JsonValue::toDouble() const
{
    const Number* n = std::get_if<Number>(&m_value);
    if (!n) return std::nullopt;
    bool ok = false;
    const double d = n->token.toDouble(&ok);
    // The tokens "nan" and "inf" can convert without an error, so a finite result is required as
    // well. A token too large for a double, such as 1e400, gives none.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<qint64> JsonValue::toInt64() const
{
    const Number* n = std::get_if<Number>(&m_value);
    if (!n || !isIntegerToken(n->token)) return std::nullopt;
    bool ok = false;
    const qint64 v = n->token.toLongLong(&ok);
    // Digits beyond the range fail here rather than wrap: 9223372036854775808 gives none, though
    // toUInt64 reads it.
    if (!ok) return std::nullopt;
    return v;
}

std::optional<quint64> JsonValue::toUInt64() const
{
    const Number* n = std::get_if<Number>(&m_value);
    if (!n || !isIntegerToken(n->token) || n->token.startsWith('-')) return std::nullopt;
    bool ok = false;
    const quint64 v = n->token.toULongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// The pointer refers to the shared array, so it is good only while some JsonValue still holds that
// array. It is const because a change would show in every copy of the value.
const JsonValue::Array* JsonValue::array() const
{
    if (auto* a = std::get_if<std::shared_ptr<Array>>(&m_value)) return a->get();
    return nullptr;
}

const JsonValue::Object* JsonValue::object() const
{
    if (auto* o = std::get_if<std::shared_ptr<Object>>(&m_value)) return o->get();
    return nullptr;
}

// Lookups can be chained without checks, since a missing step gives null and looking into null
// gives null again. To tell a missing key from a stored null, use contains.
const JsonValue& JsonValue::operator[](const QString& key) const
{
    const Object* o = object();
    if (!o) return nullValue();
    const auto it = o->find(key);
    return it == o->end() ? nullValue() : it->second;
}

bool JsonValue::contains(const QString& key) const
{
    const Object* o = object();
    return o && o->contains(key);
}

QJsonValue JsonValue::toQt() const
{
    switch (type()) {
        case Type::Bool:
            return *toBool();
        case Type::Number: {
            // Integers in the signed 64-bit range are passed on as integers. Other numbers go
            // through a double, and a non-finite one becomes 0.
            if (auto i = toInt64()) return QJsonValue(*i);
            return QJsonValue(toDouble().value_or(0));
        }
        case Type::String:
            return *toString();
        case Type::Array: {
            QJsonArray out;
            for (const JsonValue& item : *array()) out.append(item.toQt());
            return out;
        }
        case Type::Object: {
            QJsonObject out;
            for (const auto& [key, item] : *object()) out.insert(key, item.toQt());
            return out;
        }
        case Type::Null:
            break;
    }
    return QJsonValue(QJsonValue::Null);
}

namespace {

// Appends the value depth first and stops at the first number that cannot be written, leaving the
// text up to there in the buffer. Members come out sorted because Object is a std::map.
std::expected<void, QString> writeValue(const JsonValue& value, bool escapeSlashes, QByteArray& out)
{
    switch (value.type()) {
        case JsonValue::Type::Null:
            out.append("null");
            break;
        case JsonValue::Type::Bool:
            out.append(*value.toBool() ? "true" : "false");
            break;
        case JsonValue::Type::Number: {
            const QByteArray token = value.numberToken();
            if (token == "nan" || token == "inf" || token == "-inf") {
                return std::unexpected(
                    QStringLiteral("A non-finite number (%1) can't be written as JSON.")
                        .arg(QString::fromLatin1(token)));
            }
            out.append(token);
            break;
        }
        case JsonValue::Type::String:
            writeString(*value.toString(), escapeSlashes, out);
            break;
        case JsonValue::Type::Array: {
            out.append('[');
            bool first = true;
            for (const JsonValue& item : *value.array()) {
                if (!first) out.append(',');
                first = false;
                if (auto r = writeValue(item, escapeSlashes, out); !r) return r;
            }
            out.append(']');
            break;
        }
        case JsonValue::Type::Object: {
            out.append('{');
            bool first = true;
            for (const auto& [key, item] : *value.object()) {
                if (!first) out.append(',');
                first = false;
                writeString(key, escapeSlashes, out);
                out.append(':');
                if (auto r = writeValue(item, escapeSlashes, out); !r) return r;
            }
            out.append('}');
            break;
        }
    }
    return {};
}

}  // namespace

QByteArray JsonValue::numberToken() const
{
    if (const Number* n = std::get_if<Number>(&m_value)) return n->token;
    return {};
}

std::expected<QByteArray, QString> JsonValue::write(WriteOptions options) const
{
    QByteArray out;
    // On an error the partly filled buffer is dropped with this call, so the caller gets either
    // the whole text or the message.
    if (auto r = writeValue(*this, options.escapeSlashes, out); !r)
        return std::unexpected(r.error());
    return out;
}

void JsonValue::appendString(QByteArray& out, const QString& text, WriteOptions options)
{
    writeString(text, options.escapeSlashes, out);
}

std::expected<JsonValue, QString> JsonValue::parse(QByteArrayView text)
{
    return Parser(text).document();
}

bool JsonValue::operator==(const JsonValue& other) const
{
    // Values of different types are never equal, and the check also makes the dereferences below
    // valid for both sides.
    if (type() != other.type()) return false;
    switch (type()) {
        case Type::Null:
            return true;
        case Type::Bool:
            return *toBool() == *other.toBool();
        case Type::Number: {
            // The comparisons go from exact to loose. The same text is equal at once, "nan"
            // included; "-0" and "0" then match as integers. Two integers in range never reach the
            // double, where 9007199254740993 and 9007199254740992 would look alike, while "1" and
            // "1.0" do and are equal.
            if (numberToken() == other.numberToken()) return true;
            const auto a = toInt64(), b = other.toInt64();
            if (a && b) return *a == *b;
            const auto ua = toUInt64(), ub = other.toUInt64();
            if (ua && ub) return *ua == *ub;
            return toDouble() == other.toDouble();
        }
        case Type::String:
            return *toString() == *other.toString();
        case Type::Array:
            // Compares the contents and not the shared pointers, calling this operator again for
            // each pair of items.
            return *array() == *other.array();
        case Type::Object:
            return *object() == *other.object();
    }
    return false;
}

}  // namespace quorlen
