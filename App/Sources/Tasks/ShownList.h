#pragma once

#include "TaskList/TaskList.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace quorlen {

// One built list wrapped once for its rows, with its groups by id, the synthetic #p0 group
// first: when two groups share an id the earlier one wins. Rows find their group without
// copying the list. Made once and shared; not copied.
class ShownList {
public:
    explicit ShownList(std::shared_ptr<const TaskList> list);
    // A copy of `list` with `card` as its #p0 card's rows, wrapped, with the home of every
    // card row found in one walk of the list: made in the pool with a build, so drawing the
    // card neither copies the list nor walks it per row on the interface thread.
    static std::shared_ptr<const ShownList> withCard(const TaskList& list, TaskListRows card);
    ShownList(const ShownList&) = delete;
    ShownList& operator=(const ShownList&) = delete;

    const TaskList& list() const { return *m_list; }
    // The group of that id, or null.
    const TaskList::Group* group(const QString& id) const { return m_groups.value(id); }
    const QHash<QString, const TaskList::Group*>& groups() const { return m_groups; }
    // The group a row of `group` is ticked in, as `ListQueries::home` finds it: a #p0 row's own
    // group when the list draws one. Each row's answer is kept by its key, so a row asking again
    // (as it is drawn, ticked or given a newer build) does not walk the list again.
    const TaskList::Group& home(const IndexedItem& item, const TaskList::Group& group) const;

private:
    // Finds the home of each #p0 row at once: the rows drawn are looked up by their text, and
    // only a row whose text a card row has is compared whole.
    void findHomes();

    std::shared_ptr<const TaskList> m_list;
    TaskList::Group m_p0;
    QHash<QString, const TaskList::Group*> m_groups;
    mutable std::optional<QHash<TaskListKey, const TaskList::Group*>> m_homes;
};

}  // namespace quorlen
