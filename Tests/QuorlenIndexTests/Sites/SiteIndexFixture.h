/*
 * Supplies the site index tests with records, post facts, UTC days and an in-memory file reader,
 * so that expected posts don't depend on the disk or the local time zone. The helpers are inline
 * because several test sources may include them.
 */
#pragma once

#include "Model/Calendar.h"
#include "Parsers/PostFacts.h"
#include "Store/FileRecord.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>
#include <optional>

namespace quorlen::site_fixture {

inline const Calendar utc{QTimeZone::utc()};

// The default time is three days and 500 seconds after 1970 began, which is 00:08:20 on 4 January.
// A date cut to the start of its day can thus be told from the raw time.
inline FileRecord record(const QString& path, std::optional<PostFacts> post = {},
                         double mtime = 86'400 * 3 + 500, const QString& root = "R")
{
    FileRecord file;
    file.rootID = root;
    file.path = path;
    file.mtime = mtime;
    file.post = std::move(post);
    return file;
}

inline PostFacts facts(std::optional<QString> title, std::optional<QString> date = {},
                       std::map<QString, QString> fields = {}, bool draft = false,
                       std::optional<QString> note = {})
{
    PostFacts result(std::move(title), std::move(date), draft, std::move(note), std::nullopt);
    // Fields stay absent, not empty, when none are given.
    if (!fields.empty()) result.fields = std::move(fields);
    return result;
}

inline QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

// A reader over a fixed set of files that counts its reads.
struct Files {
    QHash<QString, QByteArray> bytes;
    mutable int reads = 0;

    std::optional<QByteArray> operator()(const QString& path) const
    {
        // Counted before the lookup, so asking for an unknown path counts as a read too, as does
        // each call of text().
        ++reads;
        const auto it = bytes.constFind(path);
        if (it == bytes.constEnd()) return std::nullopt;
        return *it;
    }
    std::optional<QString> text(const QString& path) const
    {
        auto found = (*this)(path);
        if (!found) return std::nullopt;
        return QString::fromUtf8(*found);
    }
};

}  // namespace quorlen::site_fixture
