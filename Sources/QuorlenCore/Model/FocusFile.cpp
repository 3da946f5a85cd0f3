/*
 * Writes a focus record as JSON bytes and reads such bytes back. `encoded` formats the moment
 * first and gives up before building any JSON if that fails; `decoded` refuses the whole record as
 * soon as one known member has the wrong form. Writing drops fractions of a second, so a record
 * whose moment has them does not compare equal to itself after a round trip. Reading also takes
 * moments with an offset and turns them into UTC.
 */
#include "FocusFile.h"

#include "Text/CoreLog.h"
#include "Text/JsonValue.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace quorlen {

namespace {

// yyyy-MM-ddTHH:mm:ssZ in UTC; the fraction of a second is dropped.
std::optional<QString> internetDateTime(const QDateTime& moment)
{
    if (!moment.isValid()) return std::nullopt;
    const QDateTime utc = moment.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    // The year is checked after the change to UTC, which can move it: the last half hour of year
    // 9999 in a zone one hour behind UTC falls in year 10000 and is refused.
    if (date.year() < 0 || date.year() > 9999) return std::nullopt;
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    // `arg` fills the lowest-numbered marker left, so the year, padded to four digits, must go in
    // first; the second call then fills %2 to %6 in order.
    return QStringLiteral("%1-%2-%3T%4:%5:%6Z")
        .arg(date.year(), 4, 10, QChar(u'0'))
        .arg(two(date.month()), two(date.day()), two(time.hour()), two(time.minute()),
             two(time.second()));
}

// An ISO 8601 internet date-time with whole seconds and a zone designator (Z or +HH:MM).
std::optional<QDateTime> parseInternetDateTime(const QString& text)
{
    // The anchored pattern must match the whole text, so anything before or after the moment
    // fails. Digits are spelled [0-9] because with Unicode properties on, \d would also match
    // digits of other scripts.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(
            QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})"
                           "(?:(Z)|([+-])([0-9]{2}):([0-9]{2}))")),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto number = [&](int group) { return m.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // The pattern checks only the count of digits; this turns away values such as month 13, 30
    // February or second 60.
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    int offsetSeconds = 0;
    // Group 7 is the "Z"; without it, groups 8 to 10 hold the sign, hours and minutes of the
    // offset.
    if (!m.hasCaptured(7)) {
        const int hours = number(9);
        const int minutes = number(10);
        if (hours > 23 || minutes > 59) return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60;
        if (m.capturedView(8) == u"-") offsetSeconds = -offsetSeconds;
    }
    // The fields are first taken as UTC and the offset is then subtracted: 12:00:00+02:00 has an
    // offset of 7200 seconds and becomes 10:00:00 UTC.
    const QDateTime moment = QDateTime(date, time, QTimeZone::utc()).addSecs(-offsetSeconds);
    if (!moment.isValid()) return std::nullopt;
    return moment;
}

// An optional string member: absent or null is none; anything but a string is an error.
std::expected<std::optional<QString>, bool> optionalString(const JsonValue& object,
                                                           const QString& key)
{
    const JsonValue& value = object[key];
    if (value.isNull()) return std::optional<QString>();
    if (auto text = value.toString()) return std::optional<QString>(*text);
    // The `false` carries no meaning; `decoded` only tests whether there is a result.
    return std::unexpected(false);
}

}  // namespace

FocusFile::Focus::Focus(QString title, std::optional<QString> project,
                        std::optional<QString> folder, std::optional<QString> file,
                        std::optional<qint64> line)
    : title(std::move(title)),
      project(std::move(project)),
      folder(std::move(folder)),
      file(std::move(file)),
      line(line)
{
}

FocusFile::FocusFile(QDateTime at, std::optional<Focus> focus)
    : at(std::move(at)), focus(std::move(focus))
{
}

std::expected<QByteArray, QString> FocusFile::encoded() const
{
    const auto atText = internetDateTime(at);
    if (!atText)
        return std::unexpected(QStringLiteral("The moment can't be written as a date-time."));
    JsonValue::Object record{{QStringLiteral("at"), *atText}};
    if (focus) {
        // The title is written even when empty, since `decoded` refuses a focus without one.
        JsonValue::Object inner{{QStringLiteral("title"), focus->title}};
        if (focus->project) inner.emplace(QStringLiteral("project"), *focus->project);
        if (focus->folder) inner.emplace(QStringLiteral("folder"), *focus->folder);
        if (focus->file) inner.emplace(QStringLiteral("file"), *focus->file);
        if (focus->line) inner.emplace(QStringLiteral("line"), *focus->line);
        record.emplace(QStringLiteral("focus"), std::move(inner));
    }
    return JsonValue(std::move(record)).write({.escapeSlashes = false});
}

std::optional<FocusFile> FocusFile::decoded(QByteArrayView bytes)
{
    // Wrapping the steps in a lambda lets each of them return early and still pass through the one
    // log message below.
    const auto read = [&]() -> std::optional<FocusFile> {
        const auto json = JsonValue::parse(bytes);
        if (!json || !json->isObject()) return std::nullopt;

        const auto atText = (*json)[QStringLiteral("at")].toString();
        if (!atText) return std::nullopt;
        const auto at = parseInternetDateTime(*atText);
        if (!at) return std::nullopt;

        const JsonValue& focusValue = (*json)[QStringLiteral("focus")];
        // A missing or null focus is a complete record, meaning nothing is in focus; any other
        // value that is not an object makes the record unreadable.
        if (focusValue.isNull()) return FocusFile(*at);
        if (!focusValue.isObject()) return std::nullopt;

        const auto title = focusValue[QStringLiteral("title")].toString();
        if (!title) return std::nullopt;
        const auto project = optionalString(focusValue, QStringLiteral("project"));
        const auto folder = optionalString(focusValue, QStringLiteral("folder"));
        const auto file = optionalString(focusValue, QStringLiteral("file"));
        // These test whether the read succeeded, not whether a value is there: an absent member
        // passes, while one such as "file": 5 refuses the record.
        if (!project || !folder || !file) return std::nullopt;
        std::optional<qint64> line;
        const JsonValue& lineValue = focusValue[QStringLiteral("line")];
        if (!lineValue.isNull()) {
            // A value that does not read as a signed 64-bit integer refuses the record instead of
            // just losing the line.
            line = lineValue.toInt64();
            if (!line) return std::nullopt;
        }
        return FocusFile(*at, Focus(*title, *project, *folder, *file, line));
    };
    std::optional<FocusFile> record = read();
    if (!record) qCDebug(lcCore) << "focus file: passing over a record that does not read";
    return record;
}

}  // namespace quorlen
