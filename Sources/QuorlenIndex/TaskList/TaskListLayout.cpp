/*
 * Works out how one project's list is arranged: the phases of its plan, which of them stand open,
 * and which tagged items belong to it through a linked category tag. `make` reads the plan and the
 * tagged items from a snapshot. The phase methods then combine the plan with `headings` and
 * `phaseStates`, which `make` does not fill.
 */
#include "TaskList/TaskListLayout.h"

#include "Snapshot/IndexSnapshot.h"
#include "Tags/TagRole.h"
#include "TaskList/TaskList.h"

namespace quorlen {

namespace {

// The name of the place an item lives in: its project's name, else its watched folder's.
QString placeName(const IndexedItem& indexed, const IndexSnapshot& snapshot)
{
    const RootPath file{indexed.root, indexed.item.path};
    if (const std::optional<RootPath> ref = snapshot.projectContaining(file)) {
        if (const std::optional<ProjectInfo> info = snapshot.project(*ref)) {
            return info->project.name;
        }
    }
    // Reached for an item outside any project, or in one the snapshot has no info for. A root that
    // is not listed leaves only its raw id as the name.
    for (const RootInfo& root : snapshot.roots()) {
        if (root.id == indexed.root) return root.name();
    }
    return indexed.root;
}

// The first of the item's category tags whose link leads to exactly this project.
std::optional<QString> linkingTag(const IndexedItem& indexed, const RootPath& project,
                                  const IndexSnapshot& snapshot)
{
    for (const QString& tag : indexed.item.categoryTags()) {
        const auto link = snapshot.tagLinks().constFind(tag);
        if (link == snapshot.tagLinks().constEnd()) continue;
        if (link->project() == project) return tag;
    }
    return std::nullopt;
}

// The linking tag may be an inherited one, so the item's own tags are searched for it again.
bool carriesOwnCategoryTag(const IndexedItem& indexed, const QString& tag)
{
    for (const Tag& own : indexed.item.tags) {
        const QString name = own.name();
        if (name == tag && TagRole::make(name).kind() == TagRole::Kind::category) return true;
    }
    return false;
}

}  // namespace

TaskListLayout TaskListLayout::make(const RootPath& project, const IndexSnapshot& snapshot)
{
    TaskListLayout layout;
    // A project at the root has an empty path; joining it like the others would give a path with a
    // leading slash.
    const RootPath planFile{project.root, project.path.isEmpty()
                                              ? QStringLiteral("PLAN.md")
                                              : project.path + QStringLiteral("/PLAN.md")};
    const auto plan = snapshot.plans().find(planFile);
    // A plan without phases counts as no plan, and the file and the plan are set together or not
    // at all.
    if (plan != snapshot.plans().end() && !plan->second.phases.empty()) {
        layout.planFile = planFile;
        layout.plan = plan->second;
    }
    for (const IndexedItem& indexed : snapshot.items(project).tagged) {
        const std::optional<QString> tag = linkingTag(indexed, project, snapshot);
        if (!tag) continue;
        const TaskListKey key = TaskList::key(indexed);
        // An item with its own tag is kept under that tag; one that only inherits it is kept with
        // the name of the place it comes from.
        if (carriesOwnCategoryTag(indexed, *tag)) {
            layout.tagged.insert(key, *tag);
        } else {
            layout.claimed.insert(key, placeName(indexed, snapshot));
        }
    }
    return layout;
}

std::optional<qsizetype> TaskListLayout::phase(const IndexedItem& item) const
{
    if (!plan || !planFile) return std::nullopt;
    if (item.root != planFile->root || item.item.path != planFile->path) return std::nullopt;
    for (qsizetype i = qsizetype(plan->phases.size()) - 1; i >= 0; --i) {
        if (plan->phases[size_t(i)].line <= item.item.line) return i;
    }
    return std::nullopt;
}

std::optional<qsizetype> TaskListLayout::currentPhase() const
{
    if (!plan) return std::nullopt;
    for (size_t i = 0; i < plan->phases.size(); ++i) {
        if (!plan->phases[i].isComplete()) return qsizetype(i);
    }
    // Without a plan, or with every phase complete, no phase is current.
    return std::nullopt;
}

QSet<qsizetype> TaskListLayout::focusedPhases() const
{
    QSet<qsizetype> focused;
    if (!plan || !planFile) return focused;
    const QList<SectionFocus::Heading>* found = headings.find(*planFile);
    if (!found) return focused;
    for (size_t i = 0; i < plan->phases.size(); ++i) {
        for (const SectionFocus::Heading& heading : *found) {
            // Phases and headings are matched by line number, so both must come from the same
            // reading of the plan file.
            if (heading.focus && heading.line == plan->phases[i].line) {
                focused.insert(qsizetype(i));
                break;
            }
        }
    }
    return focused;
}

QSet<qsizetype> TaskListLayout::openPhases() const
{
    QSet<qsizetype> open;
    if (!plan) return open;
    const std::optional<qsizetype> current = currentPhase();
    const QSet<qsizetype> focused = focusedPhases();
    for (size_t i = 0; i < plan->phases.size(); ++i) {
        const qsizetype index = qsizetype(i);
        const auto stored = phaseStates.constFind(plan->phases[i].name);
        // A stored state overrides the default both ways: a current phase stored as closed stays
        // closed. States are found by phase name, so phases of the same name share one. When no
        // phase is current, the comparison with `current` is false for each index.
        const bool isOpen = stored != phaseStates.constEnd()
                                ? *stored
                                : (index == current || focused.contains(index));
        if (isOpen) open.insert(index);
    }
    return open;
}

}  // namespace quorlen
