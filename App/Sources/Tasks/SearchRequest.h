#pragma once

#include "Model/SearchQuery.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/ClearFinished.h"
#include "TaskList/FocusPrompts.h"
#include "TaskList/KeptFocus.h"
#include "TaskList/ShowFile.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

class ShownList;

// Every input of one list build. Two requests share a build only when all their fields are
// equal (sets by members), the library's refresh count first. The Tasks controller calls it
// `TasksController::SearchRequest`.
struct SearchRequest {
    qint64 refresh = 0;
    TaskList::Scope scope;
    bool tasks = true;
    bool ideas = false;
    SearchQuery search;
    QSet<TaskListKey> finished;
    QSet<QString> opened;
    bool foldOpen = false;
    QSet<TaskListKey> heldBefore;
    QSet<TaskListKey> setToday;
    std::optional<TaskListKey> carried;
    std::vector<FocusPrompts::Placement> queue;
    std::vector<TaskListKey> skipped;
    std::optional<IndexedItem> offered;
    bool fromRow = false;
    std::optional<TaskListEndedBlock> ended;
    QSet<TaskListKey> notNow;
    ClearFinished clearFinished = ClearFinished::fiveMinutes;
    QSet<TaskListKey> rolledBack;
    QHash<RootPath, QHash<QString, bool>> phaseStates;
    std::optional<ShowFile> files;
    KeptFocus kept;
    QHash<RootPath, QDateTime> editing;
    std::optional<TaskList::Pick> pick;
    std::optional<RootPath> project;

    bool operator==(const SearchRequest&) const = default;

    // Whether both requests select the same view: the scope, the tasks and ideas switches, the
    // narrowed file, the pick and the project; the search and the rest are left out.
    bool sameView(const SearchRequest& other) const
    {
        return scope == other.scope && tasks == other.tasks && ideas == other.ideas &&
               files == other.files && pick == other.pick && project == other.project;
    }
};

// The progress of a built list (its open tasks and how many are done) on the day it was
// counted.
struct BuiltProgress {
    qsizetype done = 0;
    qsizetype total = 0;
    QDate day;
};

// The last finished build of a request. The Tasks controller calls it
// `TasksController::Built`.
struct BuiltList {
    SearchRequest request;
    // The request it was asked for, when it was built again for the rows its first build held
    // back (see `TasksBuilds::build`): it answers that request too.
    std::optional<SearchRequest> askedAs;
    TaskList list;
    std::optional<TaskList> picked;  // the list of the day's pick, when the request has one
    double took = 0;                 // milliseconds
    qint64 asked = 0;                // the request number it answered
    quint64 generation = 0;          // the generation of the snapshot it was built from
    // Counted with a build made in the pool, so the interface thread does not walk the list.
    std::optional<BuiltProgress> progress;
    // The list with its #p0 card's rows, made with a build in the pool for a view that may
    // show the card; none otherwise.
    std::shared_ptr<const ShownList> withCard;
    // About what its lists hold of their own, in bytes: counted where it was built, and what
    // the kept builds are capped by.
    size_t bytes = 0;
    // The build stopped early because a newer request of its view came: its lists are
    // unfinished and it is never shown.
    bool stopped = false;
    // What the main list's focus stage chose, for the builds of the same request with another
    // search; none when it was not kept.
    std::shared_ptr<const TaskList::Focused> focused;
};

}  // namespace quorlen
