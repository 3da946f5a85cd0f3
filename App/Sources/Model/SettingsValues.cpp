/*
 * Converts between the stored text or lists of settings and the typed sets and maps used in
 * memory. The readers of `RootPath` data parse the JSON array first, then decode its members, and
 * return an empty result as soon as one fails; the writers sort before encoding, so equal contents
 * give equal output whatever the hash order. Lists of enumeration names are read more leniently,
 * one name at a time.
 */
#include "Model/SettingsValues.h"

#include "Sites/HugoServer.h"
#include "Text/JsonValue.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::SettingsValues {

namespace {

// The members of a JSON array, or none when the data is not one.
std::optional<JsonValue::Array> array(const std::optional<QByteArray>& data)
{
    // Data that is missing, fails to parse or is not an array all comes out as none, which the
    // callers turn into an empty result.
    if (!data) return std::nullopt;
    const auto parsed = JsonValue::parse(*data);
    if (!parsed || !parsed->isArray()) return std::nullopt;
    return *parsed->array();
}

// A map stored as alternating keys and values; `value` reads one value or refuses.
template <class V, class Read>
QHash<RootPath, V> alternating(const std::optional<QByteArray>& data, Read value)
{
    const auto members = array(data);
    // An odd count means a key without its value, as in [k1, v1, k2], and empties the result. An
    // even count also keeps `i + 1` below in range.
    if (!members || members->size() % 2 != 0) return {};
    QHash<RootPath, V> map;
    for (size_t i = 0; i < members->size(); i += 2) {
        const auto key = RootPath::fromJson((*members)[i]);
        const std::optional<V> read = value((*members)[i + 1]);
        if (!key || !read) return {};
        // When a key appears twice, the later pair replaces the earlier one.
        map.insert(*key, *read);
    }
    return map;
}

template <class V, class Write>
std::optional<QByteArray> writeAlternating(const QHash<RootPath, V>& map, Write value)
{
    // Written in path order so the same map always gives the same text.
    std::vector<RootPath> keys(map.keyBegin(), map.keyEnd());
    std::sort(keys.begin(), keys.end());
    JsonValue::Array members;
    for (const RootPath& key : keys) {
        members.push_back(key.toJson());
        members.push_back(value(map.value(key)));
    }
    const auto written = JsonValue(std::move(members)).write();
    if (!written) return std::nullopt;
    return *written;
}

}  // namespace

QHash<RootPath, QString> rootPathStrings(const std::optional<QByteArray>& data)
{
    // `alternating` gets the value type and how to read it from here; a value that is not a string
    // empties the whole map.
    return alternating<QString>(data, [](const JsonValue& v) { return v.toString(); });
}

QHash<RootPath, bool> rootPathFlags(const std::optional<QByteArray>& data)
{
    return alternating<bool>(data, [](const JsonValue& v) { return v.toBool(); });
}

QSet<RootPath> rootPathSet(const std::optional<QByteArray>& data)
{
    const auto members = array(data);
    if (!members) return {};
    QSet<RootPath> set;
    for (const JsonValue& member : *members) {
        const auto key = RootPath::fromJson(member);
        if (!key) return {};
        // A repeated key is harmless here: the set holds it once, and `encode` then writes it
        // once.
        set.insert(*key);
    }
    return set;
}

std::optional<QByteArray> encode(const QHash<RootPath, QString>& map)
{
    return writeAlternating(map, [](const QString& v) { return JsonValue(v); });
}

std::optional<QByteArray> encode(const QHash<RootPath, bool>& map)
{
    return writeAlternating(map, [](bool v) { return JsonValue(v); });
}

std::optional<QByteArray> encode(const QSet<RootPath>& set)
{
    std::vector<RootPath> keys(set.begin(), set.end());
    // A `QSet` has no fixed iteration order, so without the sort an unchanged set could produce
    // different text.
    std::sort(keys.begin(), keys.end());
    JsonValue::Array members;
    for (const RootPath& key : keys) members.push_back(key.toJson());
    const auto written = JsonValue(std::move(members)).write();
    if (!written) return std::nullopt;
    return *written;
}

QSet<WellKnownFile> wellKnownFiles(const QStringList& raw)
{
    QSet<WellKnownFile> files;
    // Unknown names are skipped without a trace: a list with one known and one unknown name gives
    // a set of one, and writing that set back with `rawList` loses the unknown name.
    for (const QString& name : raw)
        if (const auto file = fromRaw<WellKnownFile>(name)) files.insert(*file);
    return files;
}

QStringList rawList(const QSet<WellKnownFile>& files)
{
    QStringList raw;
    for (WellKnownFile file : files) raw.append(toRaw(file));
    // Sorts the raw names, not the enumeration cases, so the order of the cases in the code has no
    // effect on the stored list.
    std::sort(raw.begin(), raw.end());
    return raw;
}

ClipTransformSet clipTransforms(const QStringList& raw)
{
    ClipTransformSet transforms;
    for (const QString& name : raw)
        if (const auto transform = ClipTransforms::fromRaw(name)) transforms.insert(*transform);
    return transforms;
}

QStringList rawList(const ClipTransformSet& transforms)
{
    QStringList raw;
    for (ClipTransform transform : transforms) raw.append(ClipTransforms::toRaw(transform));
    std::sort(raw.begin(), raw.end());
    return raw;
}

std::optional<QString> sharedPreview(const std::optional<QString>& stored)
{
    // A stored command equal to the present default or an earlier one says nothing about the
    // user's choice, so it reads as none, just like a missing or empty one. The comparison is
    // exact, so a default with an added option counts as chosen.
    if (!stored || stored->isEmpty() || *stored == HugoServer::defaultCommand() ||
        HugoServer::oldDefaults().contains(*stored))
        return std::nullopt;
    return stored;
}

}  // namespace quorlen::SettingsValues
