#pragma once

#include "Text/JsonValue.h"

#include <QSettings>
#include <QString>

namespace quorlen {

// Stores JSON under `key` as its text, or removes the key when the value cannot be encoded, so
// a value that would not read back whole is never kept.
inline void storeJson(QSettings& settings, const QString& key, const JsonValue& json)
{
    const auto text = json.write();
    if (text)
        settings.setValue(key, QString::fromUtf8(*text));
    else
        settings.remove(key);
}

}  // namespace quorlen
