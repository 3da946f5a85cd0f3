#pragma once

#include "Text/JsonValue.h"

#include <QSettings>
#include <QString>

#include <optional>

namespace quorlen {

// JSON's text as it is stored, or none when the value cannot be encoded.
inline std::optional<QString> storedJsonText(const JsonValue& json)
{
    const auto text = json.write();
    if (!text) return std::nullopt;
    return QString::fromUtf8(*text);
}

// Stores the text under `key`, or removes the key when there is none, so a value that would
// not read back whole is never kept.
inline void storeJsonText(QSettings& settings, const QString& key,
                          const std::optional<QString>& text)
{
    if (text)
        settings.setValue(key, *text);
    else
        settings.remove(key);
}

// Stores JSON under `key` as its text, or removes the key when the value cannot be encoded.
inline void storeJson(QSettings& settings, const QString& key, const JsonValue& json)
{
    storeJsonText(settings, key, storedJsonText(json));
}

}  // namespace quorlen
