/*
 * Climbs from a folder one parent at a time and returns the version from the first changelog that
 * yields an entry.
 */
#include "Tasks/TasksFiles.h"

#include "Model/Disk.h"
#include "Parsers/ChangelogEntry.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace quorlen::TasksFiles {

std::optional<QString> changelogVersion(const QString& folder, const std::optional<QString>& root)
{
    QString current = QDir::cleanPath(folder);
    const std::optional<qsizetype> rootLength =
        root ? std::optional(QDir::cleanPath(*root).size()) : std::nullopt;
    while (true) {
        if (const auto bytes = Disk::read(QDir(current).filePath(u"CHANGELOG.md"_s)))
            if (const auto entry = ChangelogEntry::latest(QString::fromUtf8(*bytes)))
                return entry->version;
        // Checked after the read, so the root's own changelog counts: from /a/b/c with root /a/b,
        // /a/b is read before 4 >= 4 stops. Without a root only the folder itself is read.
        if (!rootLength || *rootLength >= current.size()) return std::nullopt;
        const QString parent = QDir::cleanPath(current + u"/.."_s);
        if (parent == current) return std::nullopt;
        current = parent;
    }
}

}  // namespace quorlen::TasksFiles
