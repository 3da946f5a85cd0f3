#include "Sites/FileIndex.h"

#include <algorithm>

namespace quorlen {

FileIndex::FileIndex(const std::vector<FileRecord>& files)
{
    for (const FileRecord& file : files) m_byRoot[file.rootID].push_back(&file);
    // The store hands a watched folder's records in path order already; others are sorted
    // once. Paths are unique within a watched folder, so no stable sort is needed.
    const auto byPath = [](const FileRecord* a, const FileRecord* b) { return a->path < b->path; };
    for (auto& records : m_byRoot)
        if (!std::is_sorted(records.begin(), records.end(), byPath))
            std::sort(records.begin(), records.end(), byPath);
}

std::span<const FileRecord* const> FileIndex::in(const QString& root) const
{
    const auto it = m_byRoot.constFind(root);
    if (it == m_byRoot.constEnd()) return {};
    return std::span<const FileRecord* const>(it->data(), it->size());
}

std::span<const FileRecord* const> FileIndex::withPrefix(const QString& root,
                                                         QStringView prefix) const
{
    const std::span<const FileRecord* const> all = in(root);
    if (prefix.isEmpty()) return all;
    // Paths that begin with the prefix sort together, right from the first one not below it.
    const auto first = std::lower_bound(
        all.begin(), all.end(), prefix,
        [](const FileRecord* file, QStringView value) { return QStringView(file->path) < value; });
    auto last = first;
    while (last != all.end() && (*last)->path.startsWith(prefix)) ++last;
    return std::span<const FileRecord* const>(first, last);
}

}  // namespace quorlen
