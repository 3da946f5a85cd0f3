/*
 * Builds the actions offered on the heading of a section and on that of a phase in a plan:
 * focusing, removing the focus, copying and squashing. An action runs some time after it is built,
 * so its closure holds copies of the values it needs and a QPointer that turns null once the
 * controller is destroyed. Block focus goes through the hooks held by m_focus, which get the block
 * together with the place it was asked from and the item that led when the actions were built.
 * Both methods read the current state and change nothing until an action is run.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Copies the items out of their shared rows, so that an action owns what it will work on even if
// the list is replaced.
std::vector<IndexedItem> itemsOf(const std::vector<TaskList::SharedItem>& rows)
{
    std::vector<IndexedItem> items;
    items.reserve(rows.size());
    for (const TaskList::SharedItem& row : rows) items.push_back(*row);
    return items;
}

}  // namespace

// Offers up to three things in order: the focus of the section's own heading, if it has one, the
// focus of its file, and a copy of its rows. The first two are independent, so a section can be
// focused while its file is not.
std::vector<HeadingAction> TasksController::blockActions(const TaskList::Section& section,
                                                         const TaskList::Group& group)
{
    onMainThread();
    QPointer<TasksController> self(this);
    // The leader is taken as it is now, so a later choice compares the block with the item that
    // led when the actions were built.
    const std::optional<IndexedItem> behind = group.focus;
    const QString from = section.id();
    const RootPath file = section.file;
    std::vector<HeadingAction> actions;

    if (section.block()) {
        const Block block = Block::section(file, *section.block());
        if (section.block()->focus)
            actions.push_back({u"Remove Focus"_s, [self, block] {
                                   // The controller is tested before m_focus is reached through
                                   // it, and the hook before it is called; if either is missing
                                   // the action does nothing.
                                   if (self && self->m_focus->focusHooks().unfocusBlock)
                                       self->m_focus->focusHooks().unfocusBlock(block);
                               }});
        else
            actions.push_back({u"Focus Section"_s, [self, block, from, behind] {
                                   if (self && self->m_focus->focusHooks().focusBlock)
                                       self->m_focus->focusHooks().focusBlock(block, from, behind);
                               }});
    }

    if (m_focus->isFocusFile(file)) {
        actions.push_back({u"Remove Focus from File"_s, [self, file] {
                               // Removing the focus needs no question about who leads, so it calls
                               // m_focus directly, while focusing the file goes through the hook.
                               if (self) self->m_focus->unfocusFile(file);
                           }});
    } else {
        const Snapshot snapshot = m_library.snapshot();
        // Without a snapshot an empty PostAt is used; it holds no post, so the file can still be
        // focused.
        const IndexSnapshot::PostAt post =
            snapshot ? snapshot->postAt(file) : IndexSnapshot::PostAt{};
        // A post that is no longer a draft gets no action to focus it. Drafts and files that
        // aren't posts do.
        if (!post.post || post.post->isDraft) {
            const Block block = Block::file(file);
            actions.push_back({u"Focus File"_s, [self, block, from, behind] {
                                   if (self && self->m_focus->focusHooks().focusBlock)
                                       self->m_focus->focusHooks().focusBlock(block, from, behind);
                               }});
        }
    }

    // Takes the section's shown rows and leaves out its folded ones, which phaseActions includes.
    const std::vector<IndexedItem> rows = itemsOf(section.rows);
    const QString title = section.title;
    const std::optional<RootPath> project = group.project;
    actions.push_back({u"Copy"_s,
                       [self, title, rows, project] {
                           if (self) self->copy(title, rows, project);
                       },
                       !actions.empty()});
    return actions;
}

// Gives no actions at all when the section has no phases, the index is out of range, there is no
// snapshot or the phase's heading can't be found in it.
std::vector<HeadingAction> TasksController::phaseActions(qsizetype index,
                                                         const TaskList::Section& section,
                                                         const TaskList::Group& group)
{
    onMainThread();
    // The index is checked while still signed: a negative one would turn into a huge number in the
    // cast to size_t below.
    if (!section.phases() || index < 0 || index >= qsizetype(section.phases()->size())) return {};
    const Snapshot snapshot = m_library.snapshot();
    if (!snapshot) return {};
    const IndexSnapshot::FileHeadings* headings = snapshot->headings().find(section.file);
    if (!headings) return {};
    const Plan::Phase& phase = (*section.phases())[size_t(index)];
    // The phase is matched to a heading by line number. If the plan and the snapshot disagree
    // about lines, it is better to offer nothing than to focus another heading.
    const auto heading = std::find_if(
        headings->cbegin(), headings->cend(),
        [&](const SectionFocus::Heading& candidate) { return candidate.line == phase.line; });
    if (heading == headings->cend()) return {};

    QPointer<TasksController> self(this);
    std::vector<HeadingAction> actions;
    const Block block = Block::section(section.file, *heading);
    if (heading->focus) {
        actions.push_back({u"Remove Focus"_s, [self, block] {
                               if (self && self->m_focus->focusHooks().unfocusBlock)
                                   self->m_focus->focusHooks().unfocusBlock(block);
                           }});
    } else {
        // The index makes the place distinct for each phase: index 2 gives the section's id
        // followed by "#phase2", so the question belongs to that phase and not to the whole
        // section.
        const QString from = section.id() + u"#phase"_s + QString::number(index);
        const std::optional<IndexedItem> behind = group.focus;
        actions.push_back({u"Focus Phase"_s, [self, block, from, behind] {
                               if (self && self->m_focus->focusHooks().focusBlock)
                                   self->m_focus->focusHooks().focusBlock(block, from, behind);
                           }});
    }

    std::vector<IndexedItem> items;
    // Both the shown and the folded rows are searched, so copying and squashing cover the whole
    // phase however much of it is folded. The loop goes over pointers, which saves copying the two
    // lists.
    for (const auto* rows : {&section.rows, &section.folded()})
        for (const TaskList::SharedItem& row : *rows)
            if (section.phase(*row) == index) items.push_back(*row);
    std::vector<IndexedItem> done;
    for (const IndexedItem& item : items)
        if (item.item.isDone()) done.push_back(item);

    const QString name = phase.name;
    const std::optional<RootPath> project = group.project;
    actions.push_back({u"Copy"_s,
                       [self, name, items, project] {
                           if (self) self->copy(name, items, project);
                       },
                       true});
    // Squashes just the done items gathered above, so it is offered even while the phase has open
    // ones.
    if (!done.empty())
        actions.push_back({u"Squash Done"_s,
                           [self, done] {
                               if (self) self->squash(done);
                           },
                           true});
    // Squashing the phase needs every task done and at least two of them: a phase with its only
    // task done has nothing to join.
    if (phase.done >= 2 && phase.isComplete()) {
        // The section is copied, because the editor is opened from it later, when the list may
        // have been replaced.
        const TaskList::Section plan = section;
        actions.push_back({u"Squash Phase\u2026"_s,
                           [self, index, plan] {
                               if (self) self->m_editors->openPhaseSquash(index, plan);
                           },
                           done.empty()});
    }
    return actions;
}

}  // namespace quorlen
