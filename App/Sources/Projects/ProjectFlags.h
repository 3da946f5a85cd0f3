#pragma once

#include "Projects/HealthFlag.h"

#include <QByteArray>
#include <QDate>

#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

class IndexSnapshot;

// A project's health flags with the task that tracks each, worked out once per snapshot: the
// card and its rows redraw often, while the flags change only with a new snapshot, another
// day or another remembered task.
class ProjectFlags {
public:
    struct Entry {
        std::vector<HealthFlag> flags;
        std::vector<std::optional<IndexedItem>> tracked;  // one per flag
    };

    // `others` are compared against for the setup files' detail when `withOthers` is set: the
    // other git projects of the same watched folder. `stored` is the remembered-tasks text.
    const Entry& of(const std::shared_ptr<const IndexSnapshot>& snapshot, const RootPath& project,
                    const QByteArray& stored, const FriendlyDate& dates, const QDateTime& now,
                    bool withOthers);

    // The other git projects of the project's watched folder, as the setup detail compares.
    static std::vector<ProjectHealth> others(const IndexSnapshot& snapshot,
                                             const RootPath& project);
    // Every flag's tracking task in one pass over the located items.
    static std::vector<std::optional<IndexedItem>> tracking(const std::vector<HealthFlag>& flags,
                                                            const ItemsView& located,
                                                            const RootPath& project,
                                                            const QByteArray& stored);

private:
    std::weak_ptr<const IndexSnapshot> m_snapshot;
    const IndexSnapshot* m_snapshotAt = nullptr;
    RootPath m_project;
    QByteArray m_stored;
    QDate m_day;
    bool m_withOthers = false;
    bool m_valid = false;
    Entry m_entry;
};

}  // namespace quorlen
