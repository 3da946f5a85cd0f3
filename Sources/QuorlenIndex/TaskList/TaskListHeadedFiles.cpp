/*
 * Turns a table of headings into one flag per file number of the index, and keeps the first result
 * so that later calls with the same table skip the walk.
 */
#include "TaskList/TaskListHeadedFiles.h"

#include "TaskList/TaskListFileIndex.h"

namespace quorlen {

std::vector<bool> TaskListHeadedFiles::make(const TaskListFileIndex& index,
                                            const Headings& headings)
{
    std::vector<bool> headed(index.files.size(), false);
    headings.forEach([&](const RootPath& file, const QList<SectionFocus::Heading>&) {
        // Headings of a file without positions in the index set no flag.
        if (const std::span<const qsizetype> at = index.positions(file); !at.empty())
            headed[size_t(index.file(at.front()))] = true;
    });
    return headed;
}

std::vector<bool> TaskListHeadedFiles::of(const TaskListFileIndex& index,
                                          const Headings& headings) const
{
    const Made& made = *m_made.value([&] {
        return std::make_shared<const Made>(Made{headings, make(index, headings)});
    });
    // Only the table is compared, not the index, so one holder must serve one index.
    if (made.headings.isSharedWith(headings)) return made.headed;
    return make(index, headings);
}

}  // namespace quorlen
