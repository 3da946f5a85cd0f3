#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/HealthSignal.h"
#include "Model/TestState.h"
#include "Parsers/SectionFocusHeading.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectInfo.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/TaskListPlace.h"
#include "Snapshot/TaskListSearchEntry.h"
#include "TaskList/FailedTests.h"
#include "TaskList/FocusPrompts.h"
#include "TaskList/KeptFocus.h"
#include "TaskList/ShowFile.h"
#include "TaskList/TaskListBudget.h"
#include "TaskList/TaskListEndedBlock.h"
#include "TaskList/TaskListFocused.h"
#include "TaskList/TaskListGroup.h"
#include "TaskList/TaskListGroups.h"
#include "TaskList/TaskListKey.h"
#include "TaskList/TaskListLayout.h"
#include "TaskList/TaskListNextRow.h"
#include "TaskList/TaskListNextTasks.h"
#include "TaskList/TaskListOffer.h"
#include "TaskList/TaskListPick.h"
#include "TaskList/TaskListPlaced.h"
#include "TaskList/TaskListRequest.h"
#include "TaskList/TaskListRows.h"
#include "TaskList/TaskListScope.h"
#include "TaskList/TaskListSection.h"
#include "TaskList/TaskListSharedItem.h"
#include "TaskList/TaskListSnoozed.h"
#include "TaskList/TaskListStamp.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

struct TaskListBlockPart;

// One built task list: the Today list, all tasks, or one project's tasks, with its focus, its
// focus queue and its groups. A plain value; the operations are static, pure functions of their
// arguments and an immutable snapshot.
struct TaskList {
    using Key = TaskListKey;
    using Place = TaskListPlace;
    using SearchEntry = TaskListSearchEntry;
    using Scope = TaskListScope;
    using SharedItem = TaskListSharedItem;
    using Section = TaskListSection;
    using Group = TaskListGroup;
    using Groups = TaskListGroups;
    using Snoozed = TaskListSnoozed;
    using Offer = TaskListOffer;
    using Budget = TaskListBudget;
    using Placed = TaskListPlaced;
    using Stamp = TaskListStamp;
    using NextRow = TaskListNextRow;
    using EndedBlock = TaskListEndedBlock;

    std::optional<IndexedItem> focus;
    TaskListRows p0;  // the rows of the #p0 block, shared between copies
    qsizetype queued = 0;
    // The focus queue: on a large workspace thousands of items, so shared between copies too.
    TaskListRows queue;
    QSet<Key> skipped;
    std::optional<QDateTime> nextClear;
    QHash<Key, Stamp> stamps;
    qsizetype quietGroups = 0;
    std::optional<QString> firstQuietGroup;
    std::optional<QString> focusGroup;
    std::optional<Offer> offer;
    // Shared between copies: a copy for other #p0 rows copies no section.
    Groups groups;
    std::optional<QString> promptID;
    QStringList foldedGroups;
    std::vector<RootPath> foldedProjects;
    qsizetype foldedRows = 0;
    std::optional<QString> firstFoldedGroup;
    QSet<Key> budgeted;
    QSet<Key> heldBack;
    bool filledFromRecent = false;
    std::vector<SharedItem> foldedFinished;

    // Every group's finished rows in order, then the folded ones; each key once, first wins.
    std::vector<SharedItem> finished() const;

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
    // One flag per item of the snapshot: whether it matches the query.
    static std::vector<bool> matching(const IndexSnapshot& snapshot, const SearchQuery& query);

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
                     const IndexSnapshot& snapshot, const QDateTime& now) const&;
    TaskList picking(const Pick& pick, const std::optional<RootPath>& within,
                     const IndexSnapshot& snapshot, const QDateTime& now) &&;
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

    // Selection rules of the list build.
    // The open tasks left in an ended block's file that may be offered next.
    static std::vector<IndexedItem> offerCandidates(const EndedBlock& ended,
                                                    const QSet<Key>& notNow,
                                                    const IndexSnapshot& snapshot,
                                                    const QDateTime& now, const Calendar& calendar);
    // The done rows of the section's counterpart in `regrouped` that it does not show.
    static std::vector<SharedItem> heldFinished(const Section& section,
                                                const std::vector<Section>& regrouped);
    // The done rows of the sections of `regrouped` that have left the group (`own`).
    static std::vector<SharedItem> heldFinished(const std::vector<Section>& own,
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

    // Scopes.
    // A project scope offered by name.
    using NamedScope = std::pair<QString, Scope>;
    // The projects offered as scopes, in board order: the user's own and those with items in
    // them, named by their (nested) names; clashing names get " (vault)" or their folder.
    static std::vector<NamedScope> scopes(const IndexSnapshot& snapshot);
    // The one project that was known by `name` before (letter case ignored); none when no
    // project or several were.
    static std::optional<RootPath> formerScope(const QString& name, const IndexSnapshot& snapshot);
    // The latest change date of the items' files; none when no file has one.
    static std::optional<QDateTime> activity(const std::vector<IndexedItem>& items,
                                             const IndexSnapshot& snapshot);

    // Placement.
    using Placement = std::shared_ptr<const std::vector<Placed>>;
    // The shares of a scope: for a project scope its own; for today and all every project's
    // share in board order, then the unlinked tags' shares, then the watched folders' rest.
    // Today and all are placed once per snapshot, with the moment of that first call.
    static Placement placed(const IndexSnapshot& snapshot, const Scope& scope, const Clock& clock,
                            const Calendar& calendar);
    // The same at `now`: the snapshot's placement when it is of that moment, else one of the
    // moment's own (a list built later in the day sees the snoozes that ended since).
    static Placement placed(const IndexSnapshot& snapshot, const Scope& scope, const QDateTime& now,
                            const Calendar& calendar);
    // Projects by name (the Finder's order), each followed by its nested projects. A project
    // whose parent is not listed stands among the top-level ones.
    static std::vector<ProjectInfo> ordered(const std::vector<ProjectInfo>& projects);
    // The snapshot's projects in board order, worked out once per snapshot.
    static const std::vector<ProjectInfo>& projects(const IndexSnapshot& snapshot);

    // Search.
    // The searchable text of each item that is not a tagged heading.
    static std::vector<SearchEntry> searchFields(const SnapshotItems& items);

    // Focus queue.
    // The focus queue (the field `queue`) of the candidates: ranked (project focus, set for today,
    // priority, recently changed file, then by file), the day's placements applied one after
    // the other, skipped keys moved to the end. Every candidate stays.
    static std::vector<IndexedItem> queueOf(const std::vector<IndexedItem>& candidates,
                                            const QSet<Key>& setToday,
                                            const std::vector<FocusPrompts::Placement>& placements,
                                            const std::vector<Key>& skipped,
                                            const IndexSnapshot& snapshot);
    // The same over rows shared with the snapshot: the queue shares them too.
    static std::vector<SharedItem> queueOfRows(
        const std::vector<SharedItem>& candidates, const QSet<Key>& setToday,
        const std::vector<FocusPrompts::Placement>& placements, const std::vector<Key>& skipped,
        const IndexSnapshot& snapshot);
    // The order of `keys` once the placements are applied one after the other, as a queue
    // applies them: a placed key moves right behind the key it names when that one stands in
    // the order, else to the front; the others keep their order. Positions into `keys`.
    static std::vector<size_t> placedOrder(const std::vector<Key>& keys,
                                           const std::vector<FocusPrompts::Placement>& placements);
    // The list with the first entry of each skipped key moved to the end, in skip order.
    static std::vector<IndexedItem> skipping(const std::vector<IndexedItem>& items,
                                             const std::vector<Key>& skipped);
    static std::vector<SharedItem> skippingRows(const std::vector<SharedItem>& items,
                                                const std::vector<Key>& skipped);

    // The #p0 block.
    // An open, unsnoozed task or bug whose own priority (else its inherited one) is p0; no
    // tagged heading, no test.
    static bool isOpenP0(const Item& item, const Clock& clock, const Calendar& calendar);
    // The open #p0 tasks by folder, path and line.
    static std::vector<IndexedItem> p0s(const IndexSnapshot& snapshot, const Clock& clock,
                                        const Calendar& calendar);
    // The one focus item that stands for every open #p0 task; none when there is none.
    static std::optional<IndexedItem> p0sFocus(const IndexSnapshot& snapshot, const Clock& clock,
                                               const Calendar& calendar);
    // The open #p0 tasks and, with a date, the #p0 tasks done since then.
    static std::vector<IndexedItem> p0Tasks(const IndexSnapshot& snapshot,
                                            const std::optional<QDateTime>& since,
                                            const Clock& clock, const Calendar& calendar);
    // The ended #p0 block when the kept block's last open task is the item; none otherwise.
    static std::optional<EndedBlock> endingP0s(const IndexedItem& item, const KeptFocus& kept,
                                               const IndexSnapshot& snapshot, const Clock& clock,
                                               const Calendar& calendar);

    // Failed tests.
    // A file's test items by line.
    static std::vector<IndexedItem> tests(const RootPath& file, const IndexSnapshot& snapshot);
    // The labels of a file's failing tests by line.
    static QStringList failedTests(const RootPath& file, const IndexSnapshot& snapshot);
    // The one focus item that stands for the kept tests of a file that do not pass yet; none
    // when all pass or none is found.
    static std::optional<IndexedItem> testsFocus(const FailedTests& kept,
                                                 const IndexSnapshot& snapshot);

    // Ended blocks.
    // The focus block (#p0 tasks, kept failed tests, a focused file or heading) that completing
    // the item (no test state) or setting its test result ends; none when none ends. Judged
    // on the snapshot from before the change.
    static std::optional<EndedBlock> ending(const IndexedItem& item,
                                            const std::optional<TestState>& test,
                                            const KeptFocus& kept, const IndexSnapshot& snapshot,
                                            const Clock& clock, const Calendar& calendar);

    // Focus finders. Open tasks are judged at the clock's moment.
    // The focus item of a file: its open tasks, or a draft post; none for a published post or
    // a file with nothing open.
    static std::optional<IndexedItem> fileFocus(const RootPath& file, qsizetype line,
                                                const IndexSnapshot& snapshot, const Clock& clock,
                                                const Calendar& calendar);
    // The focus item of a focused heading's section; none when no open task lies inside it.
    static std::optional<IndexedItem> sectionFocus(const RootPath& file,
                                                   const SectionFocus::Heading& heading,
                                                   const IndexSnapshot& snapshot,
                                                   const Clock& clock, const Calendar& calendar);
    // The focus item of a known project: its open tasks (not those of test files) and the next
    // one, taken from the project's other candidates first.
    static std::optional<IndexedItem> projectFocus(
        const RootPath& project, const std::vector<IndexedItem>& others, const QSet<Key>& setToday,
        const std::vector<FocusPrompts::Placement>& queue, const IndexSnapshot& snapshot,
        const Clock& clock, const Calendar& calendar);
    // The tasks a focus covers, done ones included, by place; a real task gives its own items.
    static std::vector<IndexedItem> blockTasks(const IndexedItem& focus,
                                               const std::optional<QDateTime>& since,
                                               const IndexSnapshot& snapshot, const Clock& clock,
                                               const Calendar& calendar);
    // Any item outside a well-known tests file.
    static bool isProjectTask(const Item& item);

    // The build.
    using Request = TaskListRequest;
    // How long after its last change a file counts as being edited.
    static constexpr qint64 settlingTime = 3600;
    // The files being edited at `now`: changed less than an hour before, and at most a minute
    // after it.
    static QHash<RootPath, QDateTime> editing(const IndexSnapshot& snapshot, const QDateTime& now);
    // The list the request asks for: Today, all tasks, one project, a search, or one of the
    // day's picks.
    static TaskList build(const IndexSnapshot& snapshot, const Request& request);
    // The same list, its focus stage taken over from `focused` when that was chosen by a build
    // of a request equal but for its search, over the same snapshot on the same day (one over
    // another snapshot or day is ignored); `focused` then holds what this build chose, or null
    // when it stopped early or the request has a pick (a pick's choice is never taken over).
    using Focused = TaskListFocused;
    static TaskList build(const IndexSnapshot& snapshot, const Request& request,
                          std::shared_ptr<const Focused>& focused);

    // The builders of the snapshot caches that belong to the task lists, for `warm()`.
    static IndexSnapshot::TaskListBuilders builders();
};

// One part of a joined list of blocks: the block's name (none leaves the groups' own marks) and
// its list (none when the caller has no list for it). The task lists call it
// `TaskList::BlockPart`.
struct TaskListBlockPart {
    std::optional<QString> block;
    std::optional<TaskList> list;
};

}  // namespace quorlen
