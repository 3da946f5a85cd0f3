#include "Model/JsonSettingsFormat.h"

#include "Model/SettingsWriter.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorlen::JsonSettingsFormat {

namespace {

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty()) return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // A file that is not a JSON object reads as empty settings rather than failing every read.
    if (error.error != QJsonParseError::NoError || !document.isObject()) return true;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) map.insert(it.key(), it->toVariant());
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

}  // namespace

QSettings::Format format()
{
    static const QSettings::Format registered =
        QSettings::registerFormat(u"json"_s, readJson, writeJson);
    return registered;
}

QSettings* open(const QString& path)
{
    return open(path, SettingsWriter::shared());
}

QSettings* open(const QString& path, SettingsWriter& writer)
{
    return writer.open(path, format()).release();
}

}  // namespace quorlen::JsonSettingsFormat
