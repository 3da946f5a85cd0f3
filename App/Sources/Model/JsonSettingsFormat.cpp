#include "Model/JsonSettingsFormat.h"

#include "Model/SettingsWriter.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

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

// A string's JSON text as the document encoder writes it, quotes included, in pieces of at
// most this many characters: a long value (a record kept as JSON text) is never copied whole.
constexpr qsizetype kStringPiece = 16 * 1024;

bool writeString(QIODevice& device, const QString& text)
{
    if (!device.putChar('"')) return false;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(kStringPiece, text.size() - at);
        // A pair of surrogates stays in one piece, so each piece is encoded as it is.
        if (at + length < text.size() && text[at + length - 1].isHighSurrogate()) ++length;
        const QByteArray piece =
            QJsonDocument(QJsonArray{text.sliced(at, length)}).toJson(QJsonDocument::Compact);
        // `["…"]`: the piece's escaped characters sit between the array's two brackets.
        if (device.write(piece.constData() + 2, piece.size() - 4) < 0) return false;
        at += length;
    }
    return device.putChar('"');
}

// The settings as one indented JSON object, the same text as the whole object's encoding,
// written entry by entry so that no copy of the whole file is made in memory.
bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    if (device.write("{\n") < 0) return false;
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it != map.begin() && device.write(",\n") < 0) return false;
        if (it.value().typeId() == QMetaType::QString) {
            if (device.write("    ") < 0 || !writeString(device, it.key()) ||
                device.write(": ") < 0 || !writeString(device, it.value().toString()))
                return false;
            continue;
        }
        // Any other value is small: encoded as an object of its own, whose one member reads
        // as it does in the whole object, indentation included.
        const QByteArray one =
            QJsonDocument(QJsonObject{{it.key(), QJsonValue::fromVariant(it.value())}})
                .toJson(QJsonDocument::Indented);
        // `{\n` + the member + `\n}\n`.
        if (device.write(one.constData() + 2, one.size() - 5) < 0) return false;
    }
    if (!map.isEmpty() && device.write("\n") < 0) return false;
    return device.write("}\n") >= 0;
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
