#pragma once

#include "Model/SettingsReader.h"

#include <QSettings>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

class Preferences;

// How one kind of setting is kept in the settings store: `decode` gives none for a missing key
// or a value of another form, `encode` writes (or removes) the key.
template <class T>
struct PreferenceCodec {
    std::optional<T> (*decode)(const SettingsReader& reader, const QString& key);
    void (*encode)(QSettings& settings, const QString& key, const T& value);
};

// How the preferences store holds one setting: its value, and its assignment (which writes the
// key and tells observers). Empty for the older forms of a key, read only at launch.
template <class T>
struct PreferenceAccess {
    T (*get)(const Preferences& preferences) = nullptr;
    void (*set)(Preferences& preferences, const T& value) = nullptr;
};

// One stored setting: its key, its default, its codec and the store's access to it, spelled in
// one place.
template <class T>
struct PreferenceKey {
    QStringView key;
    T (*fallback)();
    PreferenceCodec<T> codec;
    PreferenceAccess<T> access = {};

    QString name() const { return key.toString(); }
    // The stored value when there is a usable one.
    std::optional<T> find(const SettingsReader& reader) const
    {
        return codec.decode(reader, name());
    }
    // The stored value, or the default.
    T read(const SettingsReader& reader) const { return find(reader).value_or(fallback()); }
    void write(QSettings& settings, const T& value) const { codec.encode(settings, name(), value); }
};

}  // namespace quorlen
