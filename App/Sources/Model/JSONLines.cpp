/*
 * Keeps files of one JSON record per line: `append` adds a line in place, and `prune` reads the
 * whole file and swaps in a shorter one. The two must not overlap on one file, since a line
 * appended between the read and the swap would be lost.
 */
#include "Model/JSONLines.h"

#include "Model/Disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace quorlen::JSONLines {

QString stamp(const QDateTime& at)
{
    return at.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s);
}

std::optional<QDateTime> parseStamp(QStringView text)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(u"\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z"_s));
    if (!form.match(text).hasMatch()) return std::nullopt;
    // The pattern settles the shape and this the calendar: 2025-02-30T10:00:00Z fits the pattern
    // but is no valid date.
    QDateTime at = QDateTime::fromString(text.toString(), u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s);
    if (!at.isValid()) return std::nullopt;
    // The quoted Z is plain text to the format, so the time was read as local; this relabels the
    // same clock reading as UTC without shifting it.
    at.setTimeSpec(Qt::UTC);
    return at;
}

void append(const JsonValue& record, const QString& path)
{
    auto encoded = record.write();
    if (!encoded) return;
    encoded->append('\n');
    Disk::writing(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Append mode opens without truncating and writes at the end; a missing file is created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    file.write(*encoded);
}

namespace {

std::optional<QDateTime> lineTime(const QByteArray& line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject()) return std::nullopt;
    const QJsonValue at = document.object().value(u"at"_s);
    if (!at.isString()) return std::nullopt;
    return parseStamp(at.toString());
}

}  // namespace

void prune(const QString& path, double ageSeconds, const QDateTime& now)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    // After a read that broke off, the rewrite would throw away the part that was not read.
    if (file.error() != QFileDevice::NoError) return;
    file.close();

    QByteArray kept;
    bool dropped = false;
    for (const QByteArray& line : bytes.split('\n')) {
        // Splitting after the final line feed leaves an empty last piece, which must not count as
        // a dropped line.
        if (line.isEmpty()) continue;
        const auto at = lineTime(line);
        // Only a line strictly younger than the age survives; one from the future does too.
        if (!at || double(at->msecsTo(now)) / 1000.0 >= ageSeconds) {
            dropped = true;
            continue;
        }
        kept.append(line);
        kept.append('\n');
    }
    if (!dropped) return;
    QSaveFile replacement(path);
    if (!replacement.open(QIODevice::WriteOnly)) return;
    replacement.write(kept);
    // The new text takes the old file's place only here; if a write failed, the commit fails and
    // the old file stays.
    replacement.commit();
}

}  // namespace quorlen::JSONLines
