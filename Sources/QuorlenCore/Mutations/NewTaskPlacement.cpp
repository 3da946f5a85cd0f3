/*
 * Turns a placement into JSON and back. Writing uses one outer key to say which kind it is, with
 * that kind's fields in an object beneath it. Reading first settles which key is present, then
 * checks the inner object and its fields one at a time, so the first mismatch ends the parse with
 * a sentence naming the key at fault.
 */
#include "Mutations/NewTaskPlacement.h"

namespace quorlen::NewTask {

namespace {

const QString kSection = QStringLiteral("section");
const QString kHeading = QStringLiteral("heading");
const QString kTop = QStringLiteral("top");

// The returned pointer refers into `json`, so it is valid only as long as the caller's value
// lives.
std::expected<const JsonValue*, QString> nestedObject(const JsonValue& json, const QString& key)
{
    const JsonValue& value = json[key];
    if (!value.isObject())
        return std::unexpected(QStringLiteral("The value of \"%1\" is not an object.").arg(key));
    return &value;
}

}  // namespace

JsonValue Placement::toJson() const
{
    switch (kind) {
        case Kind::section:
            return JsonValue::Object{{kSection, JsonValue::Object{{QStringLiteral("_0"), name}}}};
        case Kind::heading:
            return JsonValue::Object{
                {kHeading, JsonValue::Object{{QStringLiteral("line"), static_cast<long long>(line)},
                                             {QStringLiteral("text"), text}}}};
        case Kind::top:
            // Leaves the switch for the shared return below, which writes the top form.
            break;
    }
    return JsonValue::Object{{kTop, JsonValue::Object{}}};
}

std::expected<Placement, QString> Placement::fromJson(const JsonValue& json)
{
    if (!json.isObject())
        return std::unexpected(QStringLiteral("A placement must be a JSON object."));
    // Counts just the three known keys, so {"top":{},"note":1} gives 1 and passes, while {} gives
    // 0 and {"top":{},"section":{}} gives 2, both refused.
    const int known =
        int(json.contains(kSection)) + int(json.contains(kHeading)) + int(json.contains(kTop));
    if (known != 1)
        return std::unexpected(QStringLiteral("Invalid number of keys found, expected one."));

    if (json.contains(kTop)) {
        // The inner value has to be an object, but its contents are not read.
        if (const auto inner = nestedObject(json, kTop); !inner)
            return std::unexpected(inner.error());
        return top();
    }
    if (json.contains(kSection)) {
        const auto inner = nestedObject(json, kSection);
        if (!inner) return std::unexpected(inner.error());
        const auto name = (**inner)[QStringLiteral("_0")].toString();
        if (!name) return std::unexpected(QStringLiteral("The value of \"_0\" is not a string."));
        return section(*name);
    }
    // The count above was exactly one and the other two keys are ruled out, so the heading key
    // must be present here.
    const auto inner = nestedObject(json, kHeading);
    if (!inner) return std::unexpected(inner.error());
    const auto line = (**inner)[QStringLiteral("line")].toInt64();
    if (!line) return std::unexpected(QStringLiteral("The value of \"line\" is not an integer."));
    const auto text = (**inner)[QStringLiteral("text")].toString();
    if (!text) return std::unexpected(QStringLiteral("The value of \"text\" is not a string."));
    return heading(*line, *text);
}

}  // namespace quorlen::NewTask
