/*
 * Makes the fingerprint of the lines around an item and carries anchors to JSON and back. `toJson`
 * builds a value and `writeJson` puts the same members straight into bytes, so a change to one
 * must be made in the other and in `fromJson`. Reading checks member by member and stops at the
 * first that fails, giving its message as the error.
 */
#include "Anchor.h"

#include "Markdown/ItemText.h"
#include "Markdown/MarkdownDocument.h"
#include "Text/StableHash.h"

namespace quorlen {

namespace {

// Looks for the key first, so that a missing member and one of the wrong type get different
// messages.
std::expected<QString, QString> requiredString(const JsonValue& json, const QString& key)
{
    if (!json.contains(key)) return std::unexpected(QStringLiteral("Missing key \"%1\".").arg(key));
    if (const auto value = json[key].toString()) return *value;
    return std::unexpected(QStringLiteral("The value of \"%1\" is not a string.").arg(key));
}

// The normalised content of the first non-blank line from `from` walking by `step`, or the
// empty text when the walk leaves the document first.
QString neighbourValue(const MarkdownDocument& document, qsizetype from, qsizetype step)
{
    // Both bounds are tested because the walk goes either way; for the first or last line it
    // starts outside the document and ends at once.
    for (qsizetype i = from; i >= 0 && i < document.count(); i += step) {
        const MarkdownLine& line = document[i];
        if (!line.isBlank()) return ItemText::normalized(line);
    }
    return QString();
}

}  // namespace

// The item's own text is left out, so rewording the item keeps its hash. The line feed keeps the
// two sides apart: "ab" over "c" and "a" over "bc" hash different texts.
quint64 Anchor::neighbourHash(const MarkdownDocument& document, qsizetype line)
{
    const QString above = neighbourValue(document, line - 1, -1);
    const QString below = neighbourValue(document, line + 1, +1);
    return StableHash::fnv1a(QString(above + u'\n' + below));
}

JsonValue Anchor::toJson() const
{
    JsonValue::Object object;
    object.emplace(QStringLiteral("path"), path);
    object.emplace(QStringLiteral("text"), text);
    if (heading) object.emplace(QStringLiteral("heading"), *heading);
    object.emplace(QStringLiteral("neighbours"), neighbours);
    return JsonValue(std::move(object));
}

QByteArray Anchor::writeJson(JsonValue::WriteOptions options) const
{
    // The keys in the order `toJson`'s object keeps them.
    QByteArray out;
    // Only an estimate to save reallocations: sizes count UTF-16 units, and the array still grows
    // if escapes or UTF-8 need more.
    out.reserve(64 + 2 * (path.size() + text.size() + (heading ? heading->size() : 0)));
    out.append('{');
    // The comma is written with the heading because "neighbours" always follows; without a heading
    // the object opens with "neighbours" directly.
    if (heading) {
        out.append("\"heading\":");
        JsonValue::appendString(out, *heading, options);
        out.append(',');
    }
    out.append("\"neighbours\":");
    out.append(QByteArray::number(neighbours));
    out.append(",\"path\":");
    JsonValue::appendString(out, path, options);
    out.append(",\"text\":");
    JsonValue::appendString(out, text, options);
    out.append('}');
    return out;
}

std::expected<Anchor, QString> Anchor::fromJson(const JsonValue& json)
{
    if (!json.isObject())
        return std::unexpected(QStringLiteral("An anchor must be a JSON object."));
    auto path = requiredString(json, QStringLiteral("path"));
    if (!path) return std::unexpected(path.error());
    auto text = requiredString(json, QStringLiteral("text"));
    if (!text) return std::unexpected(text.error());

    std::optional<QString> heading;
    const JsonValue& headingValue = json[QStringLiteral("heading")];
    if (!headingValue.isNull()) {
        // Null is already ruled out, so an empty result here can only mean a value of another
        // type.
        heading = headingValue.toString();
        if (!heading)
            return std::unexpected(QStringLiteral("The value of \"heading\" is not a string."));
    }

    const QString neighboursKey = QStringLiteral("neighbours");
    if (!json.contains(neighboursKey))
        return std::unexpected(QStringLiteral("Missing key \"neighbours\"."));
    // Read from the number's own token: a double would lose the low bits of large hashes.
    const auto neighbours = json[neighboursKey].toUInt64();
    if (!neighbours) {
        return std::unexpected(
            QStringLiteral("The value of \"neighbours\" is not an unsigned 64-bit integer."));
    }
    return Anchor{*path, *text, heading, *neighbours};
}

}  // namespace quorlen
