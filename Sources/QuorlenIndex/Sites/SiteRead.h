#pragma once

#include "Text/TextFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <cmath>
#include <functional>
#include <optional>

namespace quorlen {

// The bytes of a file given by its path inside the watched folder; none when unreadable.
using ReadBytes = std::function<std::optional<QByteArray>(const QString& path)>;

// The decoded text of a file; none when it can't be read or is not text.
inline std::optional<QString> readText(const ReadBytes& read, const QString& path)
{
    const std::optional<QByteArray> bytes = read(path);
    if (!bytes) return std::nullopt;
    std::optional<TextFile> file = TextFile::decode(*bytes);
    if (!file) return std::nullopt;
    return file->text;
}

// A stored modification time (seconds since 1970) as a moment.
inline QDateTime storedMoment(double seconds)
{
    // Beyond about 292 million years the milliseconds overflow: such a time is absent.
    if (!(std::fabs(seconds) < 9.2e15)) return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), QTimeZone::utc());
}

}  // namespace quorlen
