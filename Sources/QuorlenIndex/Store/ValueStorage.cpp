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

namespace {

// UTC as a zone, made once: making it looks its name up and allocates, which counts with tens
// of thousands of stored times read at once. Never changed, so threads share it.
const QTimeZone& utcZone()
{
    static const QTimeZone zone = QTimeZone::utc();
    return zone;
}

// The number written by the ASCII digits at [at, at + count); -1 when one is no digit.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    int number = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        number = number * 10 + int(c - u'0');
    }
    return number;
}

// The stored forms read field by field, as the UTC moments they were written as. The locale's
// parser reads them as local times first, which looks up the time zone database for every
// value: tens of thousands per snapshot. None when the text is not one of the fixed-width
// forms (the caller then parses it in full).
std::optional<QDateTime> parseFixedDate(QStringView text)
{
    const qsizetype size = text.size();
    if (size != 10 && size != 16 && size != 19 && size != 23) return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-') return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
    if (size >= 16) {
        const QChar separator = text[10];
        // "yyyy-MM-ddTHH:mm" is no stored form.
        if (separator != u' ' && (separator != u'T' || size == 16)) return std::nullopt;
        if (text[13] != u':') return std::nullopt;
        hour = digits(text, 11, 2);
        minute = digits(text, 14, 2);
    }
    if (size >= 19) {
        if (text[16] != u':') return std::nullopt;
        second = digits(text, 17, 2);
    }
    if (size == 23) {
        if (text[19] != u'.') return std::nullopt;
        msec = digits(text, 20, 3);
    }
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0 || msec < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time, utcZone());
}

}  // namespace

std::optional<QDateTime> ValueStorage::parseDate(const SqlValue& value)
{
    if (const auto* integer = std::get_if<qint64>(&value))
        return QDateTime::fromMSecsSinceEpoch(*integer * 1000, utcZone());
    if (const auto* real = std::get_if<double>(&value)) {
        if (!std::isfinite(*real)) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(*real * 1000.0 + 0.5)), utcZone());
    }
    const auto* text = std::get_if<QString>(&value);
    if (!text) return std::nullopt;
    if (std::optional<QDateTime> fixed = parseFixedDate(*text)) return fixed;
    static const QString formats[] = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("yyyy-MM-dd"),
    };
    for (const QString& format : formats) {
        QDateTime parsed = QLocale::c().toDateTime(*text, format);
        if (parsed.isValid()) {
            parsed.setTimeZone(utcZone());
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
