#pragma once

#include "Snapshot/IndexedItem.h"
#include "Snapshot/TaskListKey.h"
#include "Snapshot/TaskListPlace.h"
#include "Snapshot/TaskListSearchEntry.h"
#include "Store/RootPath.h"
#include "TaskList/TaskListBudget.h"
#include "TaskList/TaskListEndedBlock.h"
#include "TaskList/TaskListGroup.h"
#include "TaskList/TaskListNextRow.h"
#include "TaskList/TaskListOffer.h"
#include "TaskList/TaskListPlaced.h"
#include "TaskList/TaskListScope.h"
#include "TaskList/TaskListSection.h"
#include "TaskList/TaskListSnoozed.h"
#include "TaskList/TaskListStamp.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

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
};

}  // namespace quorlen
