#pragma once

#include "Store/FileRecord.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace quorlen {

// The file records of one snapshot build, grouped by watched folder and sorted by path once,
// so each site and blog takes only the records under its own folder instead of scanning all.
// It points into the given records, which must outlive it.
class FileIndex {
public:
    explicit FileIndex(const std::vector<FileRecord>& files);

    // Every record of the watched folder, in path order.
    std::span<const FileRecord* const> in(const QString& root) const;
    // The records of the watched folder whose path begins with `prefix` (plain text prefix),
    // in path order.
    std::span<const FileRecord* const> withPrefix(const QString& root, QStringView prefix) const;

private:
    QHash<QString, std::vector<const FileRecord*>> m_byRoot;
};

}  // namespace quorlen
