#pragma once

#include "Model/Calendar.h"
#include "Model/HealthSignal.h"
#include "Parsers/SectionFocusHeading.h"
#include "Snapshot/FailedTests.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/TaskListKey.h"
#include "Snapshot/TaskListPlace.h"
#include "Snapshot/TaskListSearchEntry.h"
#include "Store/RootPath.h"
#include "TaskList/ShowFile.h"
#include "TaskList/TaskListBudget.h"
#include "TaskList/TaskListEndedBlock.h"
#include "TaskList/TaskListGroup.h"
#include "TaskList/TaskListLayout.h"
#include "TaskList/TaskListNextRow.h"
#include "TaskList/TaskListNextTasks.h"
#include "TaskList/TaskListOffer.h"
#include "TaskList/TaskListPick.h"
#include "TaskList/TaskListPlaced.h"
#include "TaskList/TaskListScope.h"
#include "TaskList/TaskListSection.h"
#include "TaskList/TaskListSnoozed.h"
#include "TaskList/TaskListStamp.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

class IndexSnapshot;
struct ProjectHealth;
struct TaskListBlockPart;

// One built task list: the Today list, all tasks, or one project's tasks, with its focus, its
// focus queue and its groups. A plain value; the operations are static, pure functions of their
// arguments and an immutable snapshot.
struct TaskList {
    using Key = TaskListKey;
    using Place = TaskListPlace;
    using SearchEntry = TaskListSearchEntry;
    using Scope = TaskListScope;
    using Section = TaskListSection;
    using Group = TaskListGroup;
    using Snoozed = TaskListSnoozed;
    using Offer = TaskListOffer;
    using Budget = TaskListBudget;
    using Placed = TaskListPlaced;
    using Stamp = TaskListStamp;
    using NextRow = TaskListNextRow;
    using EndedBlock = TaskListEndedBlock;

    std::optional<IndexedItem> focus;
    std::vector<IndexedItem> p0;  // the rows of the #p0 block
    qsizetype queued = 0;
    std::vector<IndexedItem> queue;
    QSet<Key> skipped;
    std::optional<QDateTime> nextClear;
    QHash<Key, Stamp> stamps;
    qsizetype quietGroups = 0;
    std::optional<QString> firstQuietGroup;
    std::optional<QString> focusGroup;
    std::optional<Offer> offer;
    std::vector<Group> groups;
    std::optional<QString> promptID;
    QStringList foldedGroups;
    std::vector<RootPath> foldedProjects;
    qsizetype foldedRows = 0;
    std::optional<QString> firstFoldedGroup;
    QSet<Key> budgeted;
    QSet<Key> heldBack;
    bool filledFromRecent = false;
    std::vector<IndexedItem> foldedFinished;

    // Every group's finished rows in order, then the folded ones; each key once, first wins.
    std::vector<IndexedItem> finished() const;

    bool operator==(const TaskList&) const = default;

    // Identities and fixed values.
    static Key key(const IndexedItem& item);
    // The key of a focused section: the file, "#focus" and the heading's title.
    static Key sectionKey(const RootPath& file, const QString& heading);
    // The key of a focused file or project: the path and "#focus", no heading.
    static Key fileKey(const RootPath& file);
    static Key projectKey(const RootPath& project);
    // The key of a test file's block of failed tests.
    static Key testsKey(const RootPath& file) { return TaskListKey::tests(file); }
    // The key of the block of open #p0 tasks.
    static Key p0Key() { return TaskListKey::p0(); }
    // The id of a scope's focus prompt (the field `promptID`): "today", "all", or
    // "<root>/<path>" of the project.
    static QString promptIDOf(const Scope& scope);
    // U+0000 followed by "p0": no real title can equal it.
    static QString p0GroupTitle();
    static QString p0GroupID();
    static Group p0Group();

    // The file as shown within the project: its path below the project's folder, or the whole
    // path when the file lies elsewhere or there is no project.
    static QString source(const RootPath& file, const std::optional<RootPath>& project);
    // The title of the section an item stands in: its heading item's text; else the heading
    // it sits under; else (and for "Open" in a bugs file) the file's name.
    static QString sectionTitle(const IndexedItem& item, const std::optional<IndexedItem>& heading);

    // Sections and plan layout.
    using Layout = TaskListLayout;
    using Shown = std::function<bool(const IndexedItem&)>;
    // A group's sections in shown order. `all` is every item of the group (null: the
    // candidates); `project` the group's folder; the section of `raising` goes first.
    static std::vector<Section> sections(const std::vector<IndexedItem>& candidates,
                                         const std::vector<IndexedItem>* all,
                                         const std::optional<RootPath>& project,
                                         const std::optional<IndexedItem>& raising,
                                         const Layout& layout, const Shown& shown);
    // The same cut in first-seen order, before ranking; `headings` are the tagged headings
    // among the candidates.
    static std::vector<Section> sections(const std::vector<IndexedItem>& candidates,
                                         const std::vector<IndexedItem>* all,
                                         const std::vector<IndexedItem>& headings,
                                         const std::optional<RootPath>& project,
                                         const Layout& layout, const Shown& shown);
    // The id of the section an item belongs to (the same text as its `Section::id`).
    static QString sectionID(const IndexedItem& item, const std::vector<IndexedItem>& headings,
                             const Layout& layout);
    // The first tagged heading of the same file whose child lines hold the item's line; only a
    // section child has one.
    static std::optional<IndexedItem> heading(const IndexedItem& item,
                                              const std::vector<IndexedItem>& among);
    // Tasks before ideas, then by priority, then by place.
    static bool rowOrder(const IndexedItem& a, const IndexedItem& b);
    // Attention for a stale project or a drifted document; healthy otherwise.
    static HealthSignal::Tone tone(const ProjectHealth& health);

    // Snoozed summary and file kinds.
    // The files and sections an inherited #snooze puts away at `now`, with their task counts.
    static std::vector<Snoozed> snoozed(const std::vector<IndexedItem>& items, const QDateTime& now,
                                        const Calendar& calendar);
    // Whether the scope holds an item in a file of that kind.
    static bool has(ShowFile kind, const IndexSnapshot& snapshot, const Scope& scope);

    // Next tasks.
    using NextTasks = TaskListNextTasks;
    static constexpr qsizetype nextCount = 5;
    // At most `limit` open next tasks by priority, list order breaking ties, and the done rows
    // of `keep`; focus items are never rows but count as open.
    NextTasks nextTasks(qsizetype limit, const QSet<Key>& keep, const QDateTime& now,
                        const Calendar& calendar) const;
    // A copy whose groups hold only their next tasks, in one section; and the open count.
    std::pair<TaskList, qsizetype> narrowedToNext(qsizetype limit, const QSet<Key>& keep,
                                                  const QDateTime& now,
                                                  const Calendar& calendar) const;

    // Today choices.
    using Pick = TaskListPick;
    // The list as the pick shows it: rows in the pick's order with their stamps, only the
    // `within` project's groups when given, no folds, and no group focus except for `top`.
    TaskList picking(const Pick& pick, const std::optional<RootPath>& within,
                     const IndexSnapshot& snapshot, const QDateTime& now) const;
    // When the row last changed, as far as the index knows.
    static std::optional<QDateTime> lineChanged(const IndexedItem& row,
                                                const IndexSnapshot& snapshot);

    // Today blocks.
    using BlockPart = TaskListBlockPart;
    // The lists joined into one, each part's groups marked with its block; none without a
    // part that has groups.
    static std::optional<TaskList> blocks(const std::vector<BlockPart>& parts);
    // The groups of one block (none: the unmarked ones); none when no group is left.
    std::optional<TaskList> block(const std::optional<QString>& name) const;

    // Orderings and selection rules of the list build.
    // By root id, then path (plain order), then line.
    static bool documentOrder(const IndexedItem& a, const IndexedItem& b);
    // Tag groups ("#tag") in the Finder's order of their tags; stable.
    static void orderTagGroups(std::vector<Placed>& groups);
    // The open tasks left in an ended block's file that may be offered next.
    static std::vector<IndexedItem> offerCandidates(const EndedBlock& ended,
                                                    const QSet<Key>& notNow,
                                                    const IndexSnapshot& snapshot,
                                                    const QDateTime& now, const Calendar& calendar);
    // The done rows of the section's counterpart in `regrouped` that it does not show.
    static std::vector<IndexedItem> heldFinished(const Section& section,
                                                 const std::vector<Section>& regrouped);
    // The done rows of the sections of `regrouped` that have left the group (`own`).
    static std::vector<IndexedItem> heldFinished(const std::vector<Section>& own,
                                                 const std::vector<Section>& regrouped);
    // The first placed group holding an item strictly inside the focused heading's section.
    static std::optional<size_t> groupTaking(const SectionFocus::Heading& heading,
                                             const RootPath& file,
                                             const std::vector<Placed>& placed);
    // The group of the tests' project; without one, the first project-less group holding an
    // item of the tests' file.
    static std::optional<size_t> groupTaking(const FailedTests& failed,
                                             const std::vector<Placed>& placed,
                                             const IndexSnapshot& snapshot);
    // Focus candidates by group position; the first of a position stays.
    static QHash<qsizetype, IndexedItem> firstByPosition(
        const std::vector<std::pair<qsizetype, IndexedItem>>& candidates);
    // Each skipped key's position; a key listed twice keeps its first.
    static QHash<Key, qsizetype> skipPositions(const std::vector<Key>& skipped);
};

// One part of a joined list of blocks: the block's name (none leaves the groups' own marks) and
// its list (none when the caller has no list for it). The task lists call it
// `TaskList::BlockPart`.
struct TaskListBlockPart {
    std::optional<QString> block;
    std::optional<TaskList> list;
};

}  // namespace quorlen
