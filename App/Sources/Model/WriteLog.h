#pragma once

#include "Writer/WriteReceipt.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The record of every write and undo of the user's files: one JSON line each in `writes.jsonl`
// beside the index. Nothing reads it back except the prune at launch.
namespace WriteLog {

struct Entry {
    struct File {
        QString path;               // absolute, plain
        std::vector<qint64> lines;  // counted from 1
        bool operator==(const File&) const = default;
    };
    QDateTime at;
    QString label;
    std::vector<File> files;

    JsonValue toJson() const;
    bool operator==(const Entry&) const = default;
};

// The entry for a receipt: each written file whose watched folder `folder` still knows, with
// its lines counted from 1. None when no file is left.
std::optional<Entry> entry(const WriteReceipt& receipt,
                           const std::function<std::optional<QUrl>(const QString&)>& folder,
                           const QDateTime& at);

// Appends the receipt's entry to the log at `path`, or nothing when it has no file.
void record(const WriteReceipt& receipt,
            const std::function<std::optional<QUrl>(const QString&)>& folder, const QDateTime& at,
            const QString& path);

}  // namespace WriteLog

}  // namespace quorlen
