/*
 * Converts settings between their typed values and the forms kept in QSettings. Each codec is a
 * pair of plain function pointers, made from lambdas without captures or from the small write
 * helpers here. Decoding tells a missing or unusable key (no value, so the caller's default
 * applies) from a stored one; for optional settings this needs two layers of optional, the outer
 * for the key and the inner for the setting. Encoding an empty optional removes the key, while
 * empty lists and maps are still written.
 */
#include "Model/PreferenceCodecs.h"

#include "Model/SettingsValues.h"

#include <QVariantMap>

namespace quorlen::PreferenceCodecs {

namespace {

// Gives `QSettings::setValue`, a member taking a QVariant, the plain typed signature that a
// codec's `encode` pointer needs.
template <class T>
void setValue(QSettings& settings, const QString& key, const T& value)
{
    settings.setValue(key, value);
}

// An encoding that fails removes the key rather than leaving an older value behind.
template <class T>
void writeData(QSettings& settings, const QString& key, const T& value)
{
    // `encode` gives bytes, which are stored as a string and not as a byte array, so the settings
    // hold readable text.
    if (const auto data = SettingsValues::encode(value))
        settings.setValue(key, QString::fromUtf8(*data));
    else
        settings.remove(key);
}

// No value is kept as an absent key, so at the next read it cannot be told from a setting that was
// never made.
void writeOptional(QSettings& settings, const QString& key, const std::optional<QString>& value)
{
    if (value)
        settings.setValue(key, *value);
    else
        settings.remove(key);
}

// `raw` turns each value into something a QVariant can hold. An empty map is stored as an empty
// map; the key is not removed.
template <class V, class Raw>
void writeMap(QSettings& settings, const QString& key, const QHash<QString, V>& map, Raw raw)
{
    QVariantMap stored;
    // QHash has no fixed order, but QVariantMap sorts by key, so equal maps are stored alike.
    for (auto it = map.begin(); it != map.end(); ++it) stored.insert(it.key(), raw(it.value()));
    settings.setValue(key, stored);
}

}  // namespace

const PreferenceCodec<bool> boolean{
    [](const SettingsReader& reader, const QString& key) { return reader.boolean(key); },
    setValue<bool>};

const PreferenceCodec<QString> text{
    [](const SettingsReader& reader, const QString& key) { return reader.string(key); },
    setValue<QString>};

const PreferenceCodec<QStringList> texts{
    [](const SettingsReader& reader, const QString& key) { return reader.strings(key); },
    setValue<QStringList>};

// The outer optional says whether the key was usable, the inner is the setting. A stored string
// fills both; a missing one gives an empty outer, and `PreferenceKey::read` then takes the
// default.
const PreferenceCodec<std::optional<QString>> optionalText{
    [](const SettingsReader& reader, const QString& key) -> std::optional<std::optional<QString>> {
        if (auto stored = reader.string(key)) return std::optional<QString>(*stored);
        return std::nullopt;
    },
    writeOptional};

const PreferenceCodec<QHash<QString, QString>> textMap{
    [](const SettingsReader& reader, const QString& key) { return reader.stringMap(key); },
    [](QSettings& settings, const QString& key, const QHash<QString, QString>& value) {
        writeMap(settings, key, value, [](const QString& s) { return s; });
    }};

const PreferenceCodec<QHash<RootPath, QString>> rootPathTexts{
    [](const SettingsReader& reader, const QString& key) {
        // The result is wrapped whatever was read, so the outer optional is always filled and
        // `PreferenceKey::read` never uses the default with this codec. The two codecs below
        // behave the same way.
        return std::optional(SettingsValues::rootPathStrings(reader.data(key)));
    },
    writeData<QHash<RootPath, QString>>};

const PreferenceCodec<QHash<RootPath, bool>> rootPathFlags{
    [](const SettingsReader& reader, const QString& key) {
        return std::optional(SettingsValues::rootPathFlags(reader.data(key)));
    },
    writeData<QHash<RootPath, bool>>};

const PreferenceCodec<QSet<RootPath>> rootPathSet{
    [](const SettingsReader& reader, const QString& key) {
        return std::optional(SettingsValues::rootPathSet(reader.data(key)));
    },
    writeData<QSet<RootPath>>};

const PreferenceCodec<QSet<WellKnownFile>> wellKnownFiles{
    [](const SettingsReader& reader, const QString& key) -> std::optional<QSet<WellKnownFile>> {
        const auto stored = reader.strings(key);
        // A missing list and a list with no known names differ: the first gives none and leads to
        // the default, the second is a set as stored, even if it ends up empty.
        if (!stored) return std::nullopt;
        return SettingsValues::wellKnownFiles(*stored);
    },
    [](QSettings& settings, const QString& key, const QSet<WellKnownFile>& value) {
        settings.setValue(key, SettingsValues::rawList(value));
    }};

const PreferenceCodec<ClipTransformSet> clipTransforms{
    [](const SettingsReader& reader, const QString& key) -> std::optional<ClipTransformSet> {
        const auto stored = reader.strings(key);
        if (!stored) return std::nullopt;
        return SettingsValues::clipTransforms(*stored);
    },
    [](QSettings& settings, const QString& key, const ClipTransformSet& value) {
        settings.setValue(key, SettingsValues::rawList(value));
    }};

// Three cases are kept apart: no stored string gives none and so the default, a known raw value
// gives that editor, and an unknown one gives a filled outer optional with nothing inside.
const PreferenceCodec<std::optional<EditorSetting>> codeEditor{
    [](const SettingsReader& reader,
       const QString& key) -> std::optional<std::optional<EditorSetting>> {
        // `std::in_place` builds the inner optional directly from what `fromRaw` gives, so the
        // outer one is filled even when the raw value names no editor.
        if (const auto stored = reader.string(key))
            return std::optional<std::optional<EditorSetting>>(std::in_place,
                                                               EditorSetting::fromRaw(*stored));
        return std::nullopt;
    },
    [](QSettings& settings, const QString& key, const std::optional<EditorSetting>& value) {
        // Choosing no editor removes the key, so the next read finds it missing and answers with
        // the default.
        writeOptional(settings, key, value ? std::optional<QString>(value->toRaw()) : std::nullopt);
    }};

const PreferenceCodec<std::optional<Editor>> editor{
    [](const SettingsReader& reader, const QString& key) -> std::optional<std::optional<Editor>> {
        if (const auto stored = reader.string(key))
            return std::optional<std::optional<Editor>>(std::in_place, fromRaw<Editor>(*stored));
        return std::nullopt;
    },
    [](QSettings& settings, const QString& key, const std::optional<Editor>& value) {
        writeOptional(settings, key,
                      value ? std::optional<QString>(quorlen::toRaw(*value)) : std::nullopt);
    }};

// Unknown editors are dropped one by one, not with the whole map: two projects of which one has an
// unknown raw value read as a map with one entry. Writing that map back stores it without the
// dropped project.
const PreferenceCodec<QHash<QString, Editor>> editors{
    [](const SettingsReader& reader, const QString& key) -> std::optional<QHash<QString, Editor>> {
        const auto stored = reader.stringMap(key);
        if (!stored) return std::nullopt;
        QHash<QString, Editor> editors;
        for (const auto& [project, raw] : stored->asKeyValueRange())
            if (const auto editor = fromRaw<Editor>(raw)) editors.insert(project, *editor);
        return editors;
    },
    [](QSettings& settings, const QString& key, const QHash<QString, Editor>& value) {
        writeMap(settings, key, value, [](Editor e) { return quorlen::toRaw(e); });
    }};

}  // namespace quorlen::PreferenceCodecs
