#include "Tasks/RowMatch.h"

#include <QHash>

#include <optional>

namespace quorlen {

std::vector<qsizetype> RowMatch::match(const std::vector<TasksRow>& before, qsizetype count,
                                       const std::function<const IndexedItem&(qsizetype)>& at)
{
    const qsizetype drawn = qsizetype(before.size());
    std::vector<qsizetype> found(size_t(count), -1);
    std::vector<bool> taken(before.size(), false);
    // The rows before by their file and line, made only once a row is found out of step.
    std::optional<QHash<TasksRow, qsizetype>> byKey;
    const auto free = [&](qsizetype index) {
        return index >= 0 && index < drawn && !taken[size_t(index)];
    };
    qsizetype next = 0;  // the row before expected next
    for (qsizetype index = 0; index < count; ++index) {
        const IndexedItem& item = at(index);
        qsizetype from = -1;
        if (free(next) && same(before[size_t(next)], item)) {
            from = next;
        } else if (free(next + 1) && same(before[size_t(next + 1)], item)) {
            // The row expected was taken out.
            from = next + 1;
        } else if (index + 1 < count && free(next) && same(before[size_t(next)], at(index + 1))) {
            // A row put in before the one expected.
            continue;
        } else {
            if (!byKey) {
                byKey.emplace();
                byKey->reserve(drawn);
                // The first of rows with the same key is found first, as the walk would.
                for (qsizetype k = drawn - 1; k >= 0; --k) byKey->insert(before[size_t(k)], k);
            }
            const QString& group = drawn > 0 ? before.front().group : QString();
            const auto hit = byKey->constFind(
                TasksRow{group, RootPath{item.root, item.item.path}, item.item.line});
            if (hit != byKey->cend() && free(*hit)) from = *hit;
        }
        if (from < 0) continue;
        found[size_t(index)] = from;
        taken[size_t(from)] = true;
        next = from + 1;
    }
    return found;
}

}  // namespace quorlen
