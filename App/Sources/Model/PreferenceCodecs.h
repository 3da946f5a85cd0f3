#pragma once

#include "Clipboard/ClipTransform.h"
#include "Model/EditorSetting.h"
#include "Model/PreferenceKey.h"
#include "Model/WellKnownFile.h"
#include "Open/Editor.h"
#include "Paths/RootPath.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace quorlen::PreferenceCodecs {

// Plain values of their own JSON type.
extern const PreferenceCodec<bool> boolean;
extern const PreferenceCodec<QString> text;
extern const PreferenceCodec<QStringList> texts;
// A string value; none removes the key.
extern const PreferenceCodec<std::optional<QString>> optionalText;
// A dictionary of strings.
extern const PreferenceCodec<QHash<QString, QString>> textMap;
// The JSON texts of maps and sets keyed by a `RootPath` (see SettingsValues): data that is
// missing or does not decode whole reads as empty.
extern const PreferenceCodec<QHash<RootPath, QString>> rootPathTexts;
extern const PreferenceCodec<QHash<RootPath, bool>> rootPathFlags;
extern const PreferenceCodec<QSet<RootPath>> rootPathSet;
// Sets of cases stored as sorted lists of raw values; unknown names are dropped.
extern const PreferenceCodec<QSet<WellKnownFile>> wellKnownFiles;
extern const PreferenceCodec<ClipTransformSet> clipTransforms;
// Editors by their raw values: a stored value naming none reads as none (no editor chosen).
extern const PreferenceCodec<std::optional<EditorSetting>> codeEditor;
extern const PreferenceCodec<std::optional<Editor>> editor;
// A dictionary of raw editor values; entries naming no editor are dropped.
extern const PreferenceCodec<QHash<QString, Editor>> editors;

// An enumeration stored as its raw value; a value naming no case reads as missing.
template <class E, QString (*toRaw)(E), std::optional<E> (*fromRaw)(QStringView)>
inline constexpr PreferenceCodec<E> raw{
    [](const SettingsReader& reader, const QString& key) -> std::optional<E> {
        const auto stored = reader.string(key);
        return stored ? fromRaw(*stored) : std::nullopt;
    },
    [](QSettings& settings, const QString& key, const E& value) {
        settings.setValue(key, toRaw(value));
    }};

}  // namespace quorlen::PreferenceCodecs
