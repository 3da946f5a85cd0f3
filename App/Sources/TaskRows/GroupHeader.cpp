/*
 * Builds the top of a group's card as a column: the header row, then whichever cards are open
 * under it. What is shown is settled in the constructor from the tasks state at that moment.
 * `setGroup` exchanges only the data behind the widgets, and refuses when the new group would need
 * different ones. `m_group` points into `m_list`, so the two change together. The menu is built
 * from its arguments alone, and its actions hold the list themselves, so they do not depend on the
 * header staying as it was.
 */
#include "TaskRows/GroupHeader.h"

#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/PopupMenu.h"
#include "Rows/FocusPickTarget.h"
#include "Rows/GroupName.h"
#include "TaskRows/AddTaskButton.h"
#include "TaskRows/CardFade.h"
#include "TaskRows/NewTaskRow.h"
#include "Tasks/ListQueries.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksEditors.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksState.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// No tone gives no colour. The return after the switch covers a value outside the three cases.
std::optional<Palette::Name> healthColour(const std::optional<HealthSignal::Tone>& tone)
{
    if (!tone) return std::nullopt;
    switch (*tone) {
        case HealthSignal::Tone::healthy:
            return Palette::Name::moss;
        case HealthSignal::Tone::attention:
            return Palette::Name::amber;
        case HealthSignal::Tone::suggestion:
            return Palette::Name::sage;
    }
    return std::nullopt;
}

std::vector<IndexedItem> items(const std::vector<TaskListSharedItem>& shared)
{
    std::vector<IndexedItem> made;
    made.reserve(shared.size());
    for (const TaskListSharedItem& item : shared) made.push_back(item.get());
    return made;
}

// Wraps a card of another part in side insets, or gives null for no card.
QWidget* inset(QWidget* card, int side)
{
    if (!card) return nullptr;
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(side, 0, side, 0);
    layout->setSpacing(0);
    layout->addWidget(card);
    return box;
}

}  // namespace

GroupHeader::GroupHeader(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
                         TaskList::Scope scope, PanelState* state, TasksHandle tasks,
                         const TaskGroupPieces& pieces, QWidget* parent)
    : QWidget(parent), m_list(std::move(list)), m_group(&group), m_tasks(tasks)
{
    // The target and the link hold for the header's whole life: `setGroup` turns down a group
    // whose target or project differs, and the link is made from the project and the scope.
    m_target = tasks.state().editors().newTaskTarget(group);
    m_link = ListQueries::pageLink(group.project, scope);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    m_row = new QWidget(this);
    m_row->setObjectName(u"groupHeaderRow"_s);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(Metrics::groupHeadMargins());
    row->setSpacing(Metrics::itemGap());
    stack->addWidget(m_row);

    TaskIntents* acting = &tasks.intents();
    std::function<void()> onOpen;
    if (m_link) onOpen = [acting, link = *m_link] { acting->showPage(link); };
    m_name = new GroupName(group.title, healthColour(group.health), std::move(onOpen), m_row);
    row->addWidget(m_name, 1);
    // The actions read the group the header shows when they run: a newer list may have
    // handed it another.
    if (group.project && !tasks.state().focusQueue().kept().projects.contains(*group.project))
        m_pickAction = [acting, this] {
            // The project is there whenever this runs: the action is made only for a group that
            // has one, and `setGroup` takes no group with a different one.
            acting->focusBlock(TasksBlock::project(*m_group->project), m_group->id(),
                               m_group->focus);
        };
    FocusPickTarget* target = picksFocus(m_name, m_pickAction);
    target->setPick(pieces.pick);

    // A spacer stands in while the state has a pick name, in a project's own scope, and for a
    // group without a project. Past this test `group.project` is set, which the status factory's
    // argument relies on.
    const bool spacer = (state && state->pickName()) || scope.isProject() || !group.project;
    m_showsStatus = !spacer;
    if (!spacer && pieces.groupStatus) m_status = pieces.groupStatus(*group.project);
    if (m_status)
        row->addWidget(m_status);
    else
        row->addStretch(0);
    if (m_link && pieces.previewDeck)
        if (QWidget* deck = pieces.previewDeck(*group.project)) row->addWidget(deck);
    if (m_target) {
        const bool open = tasks.state().editors().adding() == group.id();
        m_add = new AddTaskButton(group.title, open, std::nullopt,
                                  [acting, this] { acting->toggleAdding(*m_group); });
        row->addWidget(m_add);
    }

    // The key names the place, not the card in it. A header built after the question has gone uses
    // the same key to find the card that stood here and puts it back while it fades.
    const QString placement = u"placement\n"_s + group.id();
    QWidget* asked = nullptr;
    // A question belongs here only when its section is the group's own id. One asked for a section
    // or a phase carries that id instead and is drawn under that line.
    if (const auto& asking = tasks.state().focusQueue().confirmingBlock();
        asking && asking->section == group.id() && pieces.blockPlacement)
        asked = inset(pieces.blockPlacement(asking->block, asking->current), 12);
    if (asked)
        stack->addWidget(new CardFade(placement, asked, this));
    else if (QWidget* leaving = CardFade::leaving(placement))
        stack->addWidget(leaving);

    if (m_target && tasks.state().editors().adding() == group.id()) {
        m_newTask =
            new NewTaskRow(m_list, group, *m_target, tasks, tasks.state().editors().addingHere(),
                           tasks.state().editors().addingPhase(), this);
        stack->addWidget(m_newTask);
    }

    // The rename must be marked `inGroup` as well as match the project; without the mark no card
    // opens here.
    if (const auto& renaming = tasks.state().editors().renaming();
        group.project && renaming && renaming->project == *group.project && renaming->inGroup &&
        pieces.renameCard)
        if (QWidget* card = inset(pieces.renameCard(*group.project), 8)) stack->addWidget(card);
}

GroupHeader::~GroupHeader()
{
    // The last hold of a list from the snapshot before is let go of on the pool.
    releaseOnPool(std::move(m_list));
}

bool GroupHeader::setGroup(std::shared_ptr<const TaskList> list, const TaskList::Group& group)
{
    // The add-task row edits in the group it was made for: a header showing it is made anew.
    if (m_newTask || !list) return false;
    // Compared while `m_list` still holds the old list, as `was` refers into it. After the
    // exchange below that list may be gone.
    const TaskList::Group& was = *m_group;
    if (group.id() != was.id() || group.title != was.title || group.project != was.project ||
        group.health != was.health || m_tasks.state().editors().newTaskTarget(group) != m_target)
        return false;
    // `group` has to point into the list handed in, since that is the one kept alive from here on.
    // Nothing may read `m_group` between these two lines.
    releaseOnPool(std::exchange(m_list, std::move(list)));
    m_group = &group;
    return true;
}

void GroupHeader::contextMenuEvent(QContextMenuEvent* event)
{
    // A click on the cards under the row is left to the base handler, which ignores the event, so
    // it passes on to the parent widget.
    if (!m_row->geometry().contains(event->pos())) {
        QWidget::contextMenuEvent(event);
        return;
    }
    PopupMenu::show(menu(m_tasks, m_list, *m_group, m_target, m_link), event->globalPos());
    event->accept();
}

std::unique_ptr<QMenu> GroupHeader::menu(TasksHandle tasks, std::shared_ptr<const TaskList> list,
                                         const TaskList::Group& group,
                                         const std::optional<NewTaskTarget>& target,
                                         const std::optional<RootPath>& link)
{
    auto menu = std::make_unique<QMenu>();
    TaskIntents* acting = &tasks.intents();
    const TaskList::Group* g = &group;
    auto add = [&](const QString& title, std::function<void(TaskIntents&)> act) {
        // Each action captures `list` even though its own function may not use it: `g` points into
        // that list, and the header may have moved on to a newer one before the action runs. The
        // menu is the connection's context, so the hold ends with the menu.
        QObject::connect(menu->addAction(title), &QAction::triggered, menu.get(),
                         [acting, list, act = std::move(act)] { act(*acting); });
    };
    if (group.project) {
        const RootPath project = *group.project;
        // The same test decides in the constructor whether the name gets a pick action, so a
        // project offered for removal here has no pick on its name.
        if (tasks.state().focusQueue().kept().projects.contains(project))
            add(u"Remove Focus"_s, [project](TaskIntents& c) { c.unfocusProject(project); });
        else
            add(u"Focus Project"_s, [project, g](TaskIntents& c) {
                c.focusBlock(TasksBlock::project(project), g->id(), g->focus);
            });
        menu->addSeparator();
    }
    if (link) {
        add(u"Go to Project"_s, [link = *link](TaskIntents& c) { c.showPage(link); });
        menu->addSeparator();
    }
    if (group.project) {
        add(u"Rename\u2026"_s, [project = *group.project](TaskIntents& c) { c.rename(project); });
        menu->addSeparator();
    }
    add(u"Copy"_s, [g](TaskIntents& c) {
        // Gathers the rows of all sections in order, finished ones included; nothing is filtered
        // here.
        std::vector<IndexedItem> rows;
        for (const TaskList::Section& section : g->sections)
            for (const TaskListSharedItem& row : section.rows) rows.push_back(row.get());
        c.copyOpen(g->title, rows, g->project);
    });
    const std::vector<TaskListSharedItem> finished = group.finished();
    // Added only when at least one of the two actions follows, so that otherwise the menu ends
    // with the copy action.
    if (target || !finished.empty()) menu->addSeparator();
    if (target) add(u"Add Task Here"_s, [g](TaskIntents& c) { c.startAdding(*g); });
    // The finished rows are those of the moment the menu was built, carried in the action as its
    // own vector.
    if (!finished.empty())
        add(u"Squash Done"_s, [done = items(finished)](TaskIntents& c) { c.squash(done); });
    return menu;
}

}  // namespace quorlen
