#pragma once

#include "Text/JsonValue.h"

#include <QDateTime>
#include <QString>

namespace quorlen {

// Side files of one compact JSON object per line, each stamped with its time under `at`.
// Appends and prunes are best effort: no failure reaches the caller.
namespace JSONLines {

// The stored form of a record's time: UTC, whole seconds, "2025-01-31T09:05:00Z".
QString stamp(const QDateTime& at);
// The time of a stamp in exactly that form; none for anything else (fractional seconds too).
std::optional<QDateTime> parseStamp(QStringView text);

// Appends the record (keys sorted, "/" unescaped, UTF-8) and one line feed to the file,
// creating its folder and the file when missing. A file that exists but cannot be opened is
// left as it is.
void append(const JsonValue& record, const QString& path);

// Drops the lines at least `ageSeconds` old by their `at` and every line that does not read as
// an object with such a time. A file where every line survives is left byte for byte; otherwise
// it is replaced at once by the surviving lines, each followed by one line feed. A file that
// cannot be read is left alone.
void prune(const QString& path, double ageSeconds, const QDateTime& now);

}  // namespace JSONLines

}  // namespace quorlen
