/*
 * Looks each value up in the `QSettings` on every call and checks its stored type before
 * converting it, because `QVariant` would otherwise convert between types without complaint. The
 * collection readers apply the same check to their members and give up on the first wrong one, so
 * a caller gets a complete collection or none. Nothing is cached, and the settings object is held
 * by reference, so it must outlive the reader.
 */
#include "Model/SettingsReader.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>

namespace quorlen {

std::optional<bool> SettingsReader::boolean(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    // A missing key yields an invalid variant, whose type matches nothing, so the type checks here
    // and below cover absence as well.
    if (value.typeId() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

std::optional<qint64> SettingsReader::integer(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double: {
            // JSON has one number type: a whole number read back as a double is still an integer.
            const double number = value.toDouble();
            // 30.0 reads as 30, while 30.5 gives none. The bound lies just under 2^53, so whole
            // numbers within it are held exactly by a double and the cast cannot overflow.
            if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15)
                return std::nullopt;
            return static_cast<qint64>(number);
        }
        default:
            return std::nullopt;
    }
}

std::optional<QString> SettingsReader::string(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<QStringList> SettingsReader::strings(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    if (value.typeId() == QMetaType::QStringList) return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList) return std::nullopt;
    QStringList list;
    for (const QVariant& member : value.toList()) {
        // One foreign member refuses the whole list: ["a", 3] gives none, not ["a"]. An empty list
        // is still a value and reads as empty.
        if (member.typeId() != QMetaType::QString) return std::nullopt;
        list.append(member.toString());
    }
    return list;
}

std::optional<QHash<QString, QString>> SettingsReader::stringMap(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    if (value.typeId() != QMetaType::QVariantMap && value.typeId() != QMetaType::QVariantHash)
        return std::nullopt;
    QHash<QString, QString> map;
    // Kept in a local because `toMap` returns a new map by value, and both ends of the loop must
    // come from the same one. It also turns a stored hash into a map.
    const QVariantMap members = value.toMap();
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->typeId() != QMetaType::QString) return std::nullopt;
        map.insert(it.key(), it->toString());
    }
    return map;
}

std::optional<QHash<QString, QHash<QString, bool>>> SettingsReader::flagMaps(
    const QString& key) const
{
    const auto isMap = [](const QVariant& value) {
        return value.typeId() == QMetaType::QVariantMap ||
               value.typeId() == QMetaType::QVariantHash;
    };
    const QVariant value = m_settings.value(key);
    if (!isMap(value)) return std::nullopt;
    QHash<QString, QHash<QString, bool>> maps;
    const QVariantMap outer = value.toMap();
    for (auto it = outer.begin(); it != outer.end(); ++it) {
        // A wrong type at either level discards everything read so far: {"a": {"x": true}, "b":
        // {"y": 1}} gives none. An empty inner map is kept under its key.
        if (!isMap(*it)) return std::nullopt;
        QHash<QString, bool> flags;
        const QVariantMap inner = it->toMap();
        for (auto flag = inner.begin(); flag != inner.end(); ++flag) {
            if (flag->typeId() != QMetaType::Bool) return std::nullopt;
            flags.insert(flag.key(), flag->toBool());
        }
        maps.insert(it.key(), flags);
    }
    return maps;
}

std::optional<QByteArray> SettingsReader::data(const QString& key) const
{
    const QVariant value = m_settings.value(key);
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray();
    if (value.typeId() == QMetaType::QString) return value.toString().toUtf8();
    return std::nullopt;
}

}  // namespace quorlen
