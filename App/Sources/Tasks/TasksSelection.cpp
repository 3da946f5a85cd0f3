/*
 * Keeps the selected row of a task list and turns list keys into work on it. The selection is a
 * row's identity plus its last index, so it can be found again when the list is rebuilt and can
 * fall to a neighbour when the row is gone. A key goes through press, which asks action what to
 * do, stores the row acted on, then calls the controller's parts to do it. The decision itself
 * changes nothing. Lookups and moves use the rows from keyRows, so an index has meaning only for
 * that walk.
 */
#include "Tasks/TasksSelection.h"

#include "Model/Library.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/TasksSnoozes.h"

#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Leaves the group out: a task shown in two groups matches in both, so callers compare the group's
// id as well.
bool isRowOf(const IndexedItem& item, const TasksRow& row)
{
    return item.item.line == row.line && item.item.path == row.file.path &&
           item.root == row.file.root;
}

TasksRow rowOf(const IndexedItem& item, const TaskList::Group& group)
{
    return TasksRow{group.id(), RootPath{item.root, item.item.path}, item.item.line};
}

// True for the keys that work on the selected row. Up and down choose a new row instead, and the
// peek keys leave the selection as it is.
bool acts(ListKey key)
{
    return key != ListKey::up && key != ListKey::down && key != ListKey::peekBack &&
           key != ListKey::peekForward;
}

}  // namespace

TasksSelection::TasksSelection(TasksController& owner, Library& library, QObject* parent)
    : QObject(parent), m_owner(owner), m_library(library)
{
}

void TasksSelection::onMainThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

// Gives the row that keys should act on, which may not be the stored one: when that row has left,
// a neighbour stands in. With index 5 stored and four rows left, min(5, 3) gives the last row,
// index 3. The stored selection is not changed here. Nothing is returned when nothing is selected
// or there are no rows.
std::optional<TasksSelection::Selected> TasksSelection::selectedRow(
    const std::vector<GroupRow>& rows) const
{
    const std::optional<Row>& selected = m_selected.get();
    if (!selected || rows.empty()) return std::nullopt;
    const auto isSelected = [&](const GroupRow& row) {
        return isRowOf(*row.item, *selected) && row.group->id() == selected->group;
    };
    // Mostly the row is where it was selected: looked at first, before the walk.
    const size_t hint = size_t(std::max<qsizetype>(m_selectedIndex.get(), 0));
    // The index is only a hint: the row there must also match in file, line and group. It was
    // raised to at least 0 before becoming unsigned, as a negative value would turn into a huge
    // index.
    if (hint < rows.size() && isSelected(rows[hint]))
        return Selected{qsizetype(hint), rows[hint].item, rows[hint].group};
    for (size_t index = 0; index < rows.size(); ++index) {
        const GroupRow& row = rows[index];
        if (isSelected(row)) return Selected{qsizetype(index), row.item, row.group};
    }
    // The selected row has left the list: the row now at its place, or the last one.
    const size_t index =
        std::min(size_t(std::max<qsizetype>(m_selectedIndex.get(), 0)), rows.size() - 1);
    return Selected{qsizetype(index), rows[index].item, rows[index].group};
}

std::optional<TasksSelection::Row> TasksSelection::selection(const TaskList& list) const
{
    // Without a selection there is nothing to find: the list's rows are not walked.
    if (!m_selected.get()) return std::nullopt;
    const auto found = selectedRow(*keyRows(list));
    if (!found) return std::nullopt;
    return rowOf(*found->item, *found->group);
}

std::shared_ptr<const KeyRowsIndex::Rows> TasksSelection::keyRows(const TaskList& list) const
{
    // The rows depend on what the completion side knows of this list as well as on the list, so
    // both are handed to the index.
    return m_keyRows.rows(list, m_owner.completion().known(list));
}

// Index and identity are stored together: the identity finds the row again, and the index says
// where to go once it is gone.
void TasksSelection::applySelection(qsizetype index, const GroupRow& row)
{
    assign(m_selectedIndex, index);
    assign(m_selected, std::optional<Row>(rowOf(*row.item, *row.group)));
}

// Stores the row even when the walk does not find it. The index then keeps its earlier value, and
// later lookups fall back to that place.
void TasksSelection::select(const IndexedItem& item, const TaskList::Group& group,
                            const TaskList& list)
{
    const Row row = rowOf(item, group);
    const auto walked = keyRows(list);
    const std::vector<GroupRow>& rows = *walked;
    for (size_t index = 0; index < rows.size(); ++index) {
        if (!isRowOf(*rows[index].item, row) || rows[index].group->id() != row.group) continue;
        assign(m_selectedIndex, qsizetype(index));
        break;
    }
    assign(m_selected, std::optional<Row>(row));
}

bool TasksSelection::clearSelection()
{
    // The result tells whether there was anything to clear. The index is left as it was.
    if (!m_selected.get()) return false;
    assign(m_selected, std::optional<Row>());
    return true;
}

// Decides in a fixed order: moves and steps first, then an open question that Return would
// confirm, then a task tracked in another project, and last the key's own meaning for the selected
// row. An earlier answer hides the later ones.
TasksSelection::ListAction TasksSelection::action(ListKey key, const TaskList& list) const
{
    using Kind = ListAction::Kind;
    const auto act = [](Kind kind, const std::optional<IndexedItem>& item = std::nullopt) {
        ListAction action;
        action.kind = kind;
        action.item = item;
        return action;
    };
    const auto walked = keyRows(list);
    const std::vector<GroupRow>& rows = *walked;
    if (key == ListKey::up || key == ListKey::down) {
        if (rows.empty()) return {};
        const qsizetype last = qsizetype(rows.size()) - 1;
        const auto selected = selectedRow(rows);
        ListAction action = act(Kind::select);
        if (!selected)
            action.index = key == ListKey::up ? last : 0;
        else
            action.index = key == ListKey::up ? std::max<qsizetype>(selected->index - 1, 0)
                                              : std::min(selected->index + 1, last);
        return action;
    }
    if (key == ListKey::peekBack || key == ListKey::peekForward) {
        ListAction action = act(Kind::step);
        action.step = key == ListKey::peekBack ? -1 : 1;
        return action;
    }
    if (key == ListKey::open) {
        // A question about a whole block comes before one about a single item, and neither needs a
        // selected row.
        if (const auto& question = m_owner.focusQueue().confirmingBlock()) {
            ListAction action = act(Kind::focusBlockNext);
            action.block = question->block;
            action.behind = question->current;
            return action;
        }
        if (const auto& pending = m_owner.focusQueue().confirmingFocus()) {
            // Only a pending row of this list whose group shows a focus is confirmed; otherwise
            // Return acts on the selected row.
            for (const GroupRow& row : rows) {
                if (TaskList::key(*row.item) != *pending) continue;
                if (row.group->focus) {
                    ListAction action = act(Kind::focusNext, *row.item);
                    action.behind = row.group->focus;
                    return action;
                }
                break;
            }
        }
    }
    const auto selected = selectedRow(rows);
    if (!selected) return {};
    const IndexedItem& item = *selected->item;
    // From here on the group is the one home gives, which need not be the group the row was
    // selected in.
    const TaskList::Group& group = ListQueries::home(item, *selected->group, list);
    // Such a task can only be gone to from here: open leads to its project, and the other row keys
    // do nothing.
    if (const auto elsewhere = m_owner.state().trackedElsewhere(item, group)) {
        if (key != ListKey::open) return {};
        ListAction action = act(Kind::goTo, item);
        action.project = elsewhere;
        return action;
    }
    switch (key) {
        // The key's number is cast straight to a priority, so the values of p0 to p4 in ListKey
        // must stay in step with those of Priority.
        case ListKey::p0:
        case ListKey::p1:
        case ListKey::p2:
        case ListKey::p3:
        case ListKey::p4: {
            // The digit's position is the priority's number.
            const Priority asked = Priority::Value(int(key));
            ListAction action = act(Kind::setPriority, item);
            // Asking for the priority the item already has leaves the field empty: p2 on a p2 item
            // passes no priority on to the write.
            if (item.item.priority() != asked) action.priority = asked;
            return action;
        }
        case ListKey::complete: {
            ListAction action = act(Kind::finish, item);
            // A borrowed pointer, which press hands on at once; do not keep the action beyond the
            // list.
            action.group = &group;
            return action;
        }
        case ListKey::focus: {
            // The order matters: ideas are never focused, an item set aside has its snooze
            // toggled, a focused one is unfocused, and only what is left gets a new focus.
            if (item.item.kind == ItemKind::idea) return {};
            if (m_owner.snoozes().asideTitle(item)) return act(Kind::toggleSnooze, item);
            if (item.item.isFocus()) return act(Kind::unfocus, item);
            ListAction action = act(Kind::focus, item);
            action.behind = group.focus;
            return action;
        }
        case ListKey::snooze:
            if (!m_owner.snoozes().snoozeTitle(item)) return {};
            return act(Kind::toggleSnooze, item);
        case ListKey::open:
            // While a focus is being picked, open chooses the item instead of opening it. Ideas
            // and done items cannot be picked, so they still open.
            if (m_owner.focusQueue().picking() && item.item.kind != ItemKind::idea &&
                !item.item.isDone()) {
                ListAction action = act(Kind::pickFocus, item);
                action.prompt = *m_owner.focusQueue().picking();
                return action;
            }
            return act(Kind::open, item);
        default:
            return {};
    }
}

// Returns whether the key was used. Deciding comes before storing the selection, and the work
// comes last, as it may change the list's state.
bool TasksSelection::press(ListKey key, const TaskList& list)
{
    onMainThread();
    using Kind = ListAction::Kind;
    const ListAction decided = action(key, list);
    const bool confirms = decided.kind == Kind::focusBlockNext || decided.kind == Kind::focusNext;
    if (acts(key) && !confirms) {
        // Every row key first stores the row it acts on as the selection.
        const auto rows = keyRows(list);
        if (const auto selected = selectedRow(*rows))
            applySelection(selected->index, (*rows)[size_t(selected->index)]);
    }
    switch (decided.kind) {
        case Kind::none:
            return false;
        case Kind::select: {
            const auto rows = keyRows(list);
            applySelection(decided.index, (*rows)[size_t(decided.index)]);
            return true;
        }
        case Kind::setPriority:
            m_owner.write(u"Set Priority"_s, *decided.item,
                          Mutation::setPriority(decided.priority));
            return true;
        case Kind::toggleSnooze:
            m_owner.snoozes().toggleSnooze(*decided.item);
            return true;
        case Kind::pickFocus:
            // Picking ends before the focus is written; the prompt to put away was copied into the
            // action, so clearing it here does not lose it.
            m_owner.focusQueue().setPicking(std::nullopt);
            m_owner.focusQueue().putAway(decided.prompt);
            m_owner.write(u"Focus"_s, *decided.item, Mutation::focus());
            return true;
        case Kind::open:
            m_owner.requests().open(RootPath{decided.item->root, decided.item->item.path},
                                    decided.item->item.line + 1, decided.item->item.anchor);
            return true;
        case Kind::goTo:
            goTo(*decided.item, *decided.project);
            return true;
        case Kind::step:
            // A step that does not move leaves the key to the rest of the window.
            return m_owner.focusQueue().step(decided.step, list);
        case Kind::finish:
            m_owner.completion().finishRow(*decided.item, *decided.group, list);
            return true;
        case Kind::focus:
            m_owner.focusQueue().focus(*decided.item, decided.behind);
            return true;
        case Kind::focusNext:
            m_owner.focusQueue().focusNext(*decided.item, decided.behind);
            return true;
        case Kind::focusBlockNext:
            m_owner.focusQueue().focusBlockNext(*decided.block, decided.behind);
            return true;
        case Kind::unfocus:
            m_owner.focusQueue().unfocus(*decided.item);
            return true;
    }
    return false;
}

// Shows the project's scope and selects the item's row there. Without a snapshot or a scope for
// the project, nothing changes.
void TasksSelection::goTo(const IndexedItem& item, const RootPath& project)
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return;
    for (const auto& [name, scope] : TaskList::scopes(*snapshot)) {
        if (!scope.isProject() || scope.project != project) continue;
        m_owner.requests().showScope(name);
        // The group id is put together by hand, as the other scope's list is not at hand: root r1
        // and path docs/site give r1/docs/site. It must equal that group's id or the row will not
        // be found. Setting it after the request lets it replace a selection changed while the
        // request ran.
        assign(m_selected,
               std::optional<Row>(Row{project.root + u'/' + project.path,
                                      RootPath{item.root, item.item.path}, item.item.line}));
        return;
    }
}

}  // namespace quorlen
