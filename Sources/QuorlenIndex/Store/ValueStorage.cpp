#include "Store/ValueStorage.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>

namespace quorlen {

QString ValueStorage::dateText(const QDateTime& moment)
{
    return QLocale::c().toString(moment.toUTC(), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

SqlValue ValueStorage::date(const QDateTime& moment)
{
    return dateText(moment);
}

std::optional<QDateTime> ValueStorage::parseDate(const SqlValue& value)
{
    if (const auto* integer = std::get_if<qint64>(&value))
        return QDateTime::fromMSecsSinceEpoch(*integer * 1000, QTimeZone::utc());
    if (const auto* real = std::get_if<double>(&value)) {
        if (!std::isfinite(*real)) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(*real * 1000.0 + 0.5)),
                                              QTimeZone::utc());
    }
    const auto* text = std::get_if<QString>(&value);
    if (!text) return std::nullopt;
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("yyyy-MM-dd"),
    };
    for (const QString& format : formats) {
        QDateTime parsed = QLocale::c().toDateTime(*text, format);
        if (parsed.isValid()) {
            parsed.setTimeZone(QTimeZone::utc());
            return parsed;
        }
    }
    return std::nullopt;
}

std::expected<QString, DatabaseError> ValueStorage::json(const JsonValue& value)
{
    auto written = value.write({.escapeSlashes = true});
    if (!written) return std::unexpected(DatabaseError::encoding(written.error()));
    return QString::fromUtf8(*written);
}

std::expected<JsonValue, DatabaseError> ValueStorage::parseJson(const QString& text)
{
    auto parsed = JsonValue::parse(text.toUtf8());
    if (!parsed) return std::unexpected(DatabaseError::decoding(parsed.error()));
    return std::move(*parsed);
}

JsonValue ValueStorage::stringArray(const QStringList& texts)
{
    JsonValue::Array array;
    array.reserve(std::size_t(texts.size()));
    for (const QString& text : texts) array.emplace_back(text);
    return JsonValue(std::move(array));
}

std::expected<QStringList, DatabaseError> ValueStorage::strings(const JsonValue& value)
{
    const JsonValue::Array* array = value.array();
    if (!array)
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("Expected an array of texts")));
    QStringList texts;
    texts.reserve(qsizetype(array->size()));
    for (const JsonValue& element : *array) {
        auto text = element.toString();
        if (!text)
            return std::unexpected(DatabaseError::decoding(QStringLiteral("Expected a text")));
        texts.append(*text);
    }
    return texts;
}

JsonValue ValueStorage::numberArray(const std::vector<double>& numbers)
{
    JsonValue::Array array;
    array.reserve(numbers.size());
    for (double number : numbers) array.emplace_back(number);
    return JsonValue(std::move(array));
}

std::expected<std::vector<double>, DatabaseError> ValueStorage::numbers(const JsonValue& value)
{
    const JsonValue::Array* array = value.array();
    if (!array)
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("Expected an array of numbers")));
    std::vector<double> numbers;
    numbers.reserve(array->size());
    for (const JsonValue& element : *array) {
        auto number = element.toDouble();
        if (!number)
            return std::unexpected(DatabaseError::decoding(QStringLiteral("Expected a number")));
        numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace quorlen
