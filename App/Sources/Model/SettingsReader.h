#pragma once

#include <QByteArray>
#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen {

// Reads settings values only when they hold the expected type: a Boolean stored as the string
// "false" is not a Boolean, and an integer stored as the string "30" is not an integer. Each
// reading gives none for a missing key or a value of another type, and the caller picks its
// default.
class SettingsReader {
public:
    explicit SettingsReader(const QSettings& settings) : m_settings(settings) {}

    bool contains(const QString& key) const { return m_settings.contains(key); }
    std::optional<bool> boolean(const QString& key) const;
    // A whole number; a number with a fraction is not one.
    std::optional<qint64> integer(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    // A list whose every member is a string.
    std::optional<QStringList> strings(const QString& key) const;
    // A dictionary whose every value is a string.
    std::optional<QHash<QString, QString>> stringMap(const QString& key) const;
    // A dictionary whose every value is a dictionary of Booleans.
    std::optional<QHash<QString, QHash<QString, bool>>> flagMaps(const QString& key) const;
    // Data stored as text (the UTF-8 bytes of a string value).
    std::optional<QByteArray> data(const QString& key) const;

private:
    const QSettings& m_settings;
};

}  // namespace quorlen
