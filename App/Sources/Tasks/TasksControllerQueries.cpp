#include "Tasks/TasksController.h"

#include "Model/Disk.h"
#include "Model/FriendlyDate.h"
#include "Model/Library.h"
#include "Parsers/ChangelogEntry.h"
#include "TaskList/ShowFile.h"
#include "Tasks/TasksLog.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

template <class Visit>
void eachGroupRow(const TaskList& list, Visit visit)
{
    for (const TaskList::Group& group : list.groups)
        for (const TaskList::Section& section : group.sections)
            for (const TaskList::SharedItem& row : section.rows) visit(row.get());
}

bool sameRow(const TasksHold::Row& row, const IndexedItem& item)
{
    return row.text == item.item.anchor.text && row.file.path == item.item.path &&
           row.file.root == item.root;
}

QString linePlace(const IndexedItem& item)
{
    return item.root + u'/' + item.item.path + u'#' + QString::number(item.item.line);
}

}  // namespace

std::vector<IndexedItem> TasksController::allRows(const TaskList& list)
{
    std::vector<IndexedItem> rows;
    if (list.focus) rows.push_back(*list.focus);
    rows.insert(rows.end(), list.p0.begin(), list.p0.end());
    eachGroupRow(list, [&](const IndexedItem& item) { rows.push_back(item); });
    return rows;
}

std::vector<IndexedItem> TasksController::groupRows(const TaskList& list)
{
    std::vector<IndexedItem> rows;
    eachGroupRow(list, [&](const IndexedItem& item) { rows.push_back(item); });
    return rows;
}

std::vector<IndexedItem> TasksController::listRows(const TaskList& list)
{
    std::vector<IndexedItem> rows;
    QSet<Key> seen;
    eachGroupRow(list, [&](const IndexedItem& item) {
        const Key key = TaskList::key(item);
        if (seen.contains(key)) return;
        seen.insert(key);
        rows.push_back(item);
    });
    return rows;
}

QSet<TaskListKey> TasksController::newRows(const std::vector<IndexedItem>& items,
                                           const std::vector<IndexedItem>& previous)
{
    QSet<Key> before;
    QHash<QString, Key> byPlace;
    for (const IndexedItem& item : previous) {
        const Key key = TaskList::key(item);
        before.insert(key);
        const QString place = linePlace(item);
        if (!byPlace.contains(place)) byPlace.insert(place, key);
    }
    QSet<Key> now;
    for (const IndexedItem& item : items) now.insert(TaskList::key(item));
    QSet<Key> arrived;
    for (const IndexedItem& item : items) {
        const Key key = TaskList::key(item);
        if (before.contains(key)) continue;
        // The same line with its text changed: the earlier row at that place is gone.
        const auto earlier = byPlace.constFind(linePlace(item));
        if (earlier != byPlace.cend() && !now.contains(*earlier)) continue;
        arrived.insert(key);
    }
    return arrived;
}

std::optional<QString> TasksController::place(const Hold::Row& row, const TaskList& list)
{
    if (list.focus && sameRow(row, *list.focus)) return u"card"_s;
    for (const TaskList::Group& group : list.groups) {
        for (const TaskList::Section& section : group.sections) {
            for (size_t index = 0; index < section.rows.size(); ++index)
                if (sameRow(row, section.rows[index].get()))
                    return group.id() + u'|' + section.id() + u'|' + QString::number(index);
        }
    }
    return std::nullopt;
}

TasksController::Moves TasksController::moves(const Hold& hold, const TaskList& list)
{
    Moves moves;
    for (const Hold::Row& row : hold.items) {
        if (place(row, hold.list) != place(row, list)) moves.rows.push_back(row);
        const auto inP0 = [&](const std::vector<IndexedItem>& p0) {
            return std::any_of(p0.begin(), p0.end(),
                               [&](const IndexedItem& item) { return sameRow(row, item); });
        };
        if (inP0(hold.list.p0) && !inP0(list.p0)) moves.card.push_back(row);
    }
    return moves;
}

TasksController::Progress TasksController::progress(const TaskList& list) const
{
    const QDateTime now = m_clock.now();
    QSet<Key> counted;
    Progress progress;
    const auto count = [&](const IndexedItem& item) {
        if (item.item.kind == ItemKind::idea || item.item.isSnoozed(now, m_calendar) ||
            matches(ShowFile::tests, item.item.path))
            return;
        const Key key = TaskList::key(item);
        if (counted.contains(key)) return;
        counted.insert(key);
        ++progress.total;
        if (item.item.isDone()) ++progress.done;
    };
    if (list.focus) count(*list.focus);
    for (const TaskList::Group& group : list.groups)
        if (group.focus) count(*group.focus);
    for (const TaskList::Group& group : list.groups) {
        for (const TaskList::Section& section : group.sections) {
            for (const TaskList::SharedItem& row : section.rows) count(row.get());
            for (const TaskList::SharedItem& row : section.folded) count(row.get());
        }
    }
    return progress;
}

std::optional<RootPath> TasksController::pageLink(const std::optional<RootPath>& project,
                                                  const TaskList::Scope& scope)
{
    if (!project) return std::nullopt;
    if (scope.isProject() && scope.project == *project) return std::nullopt;
    return project;
}

std::optional<QString> TasksController::snoozeTitle(const IndexedItem& item) const
{
    if (!item.item.isSnoozed(m_clock.now(), m_calendar)) return u"Snooze"_s;
    for (const Tag& tag : item.item.tags)
        if (tag.role().kind() == TagRole::Kind::snooze) return u"Unsnooze"_s;
    return std::nullopt;
}

std::optional<QString> TasksController::asideTitle(const IndexedItem& item) const
{
    if (!item.item.isFocus()) return std::nullopt;
    for (const Tag& tag : item.item.tags)
        if (tag.role().kind() == TagRole::Kind::focus) return std::nullopt;
    return snoozeTitle(item);
}

const TaskList::Group& TasksController::home(const IndexedItem& item, const TaskList::Group& group,
                                             const TaskList& list)
{
    if (group.id() != TaskList::p0GroupID()) return group;
    const Key key = TaskList::key(item);
    for (const TaskList::Group& candidate : list.groups)
        for (const TaskList::Section& section : candidate.sections)
            for (const TaskList::SharedItem& row : section.rows)
                if (TaskList::key(row.get()) == key) return candidate;
    return group;
}

std::optional<RootPath> TasksController::trackedElsewhere(const IndexedItem& item,
                                                          const TaskList::Group& group) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    std::vector<RootPath> projects;
    for (const QString& tag : item.item.categoryTags()) {
        const auto link = snapshot->tagLinks().constFind(tag);
        if (link == snapshot->tagLinks().cend()) continue;
        if (const auto project = link->project()) projects.push_back(*project);
    }
    if (projects.empty()) return std::nullopt;
    if (group.project &&
        std::find(projects.begin(), projects.end(), *group.project) != projects.end())
        return std::nullopt;
    return projects.front();
}

QString TasksController::snoozeDayText(const SnoozeDay& day) const
{
    const FriendlyDate dates(FriendlyDate::Style::system, std::nullopt, m_calendar, QLocale());
    return dates.formatted(day.start(m_calendar), u"EEEMMMd", false);
}

std::optional<QString> TasksController::changelogVersion(const QString& folder,
                                                         const std::optional<QString>& root)
{
    QString current = QDir::cleanPath(folder);
    const std::optional<qsizetype> rootLength =
        root ? std::optional(QDir::cleanPath(*root).size()) : std::nullopt;
    while (true) {
        if (const auto bytes = Disk::read(QDir(current).filePath(u"CHANGELOG.md"_s)))
            if (const auto entry = ChangelogEntry::latest(QString::fromUtf8(*bytes)))
                return entry->version;
        if (!rootLength || *rootLength >= current.size()) return std::nullopt;
        const QString parent = QDir::cleanPath(current + u"/.."_s);
        if (parent == current) return std::nullopt;
        current = parent;
    }
}

void TasksController::traceHold(qint64 id, const QString& message)
{
    if (!QCoreApplication::arguments().contains(u"--trace-windows"_s)) return;
    // Streamed, never a format: the message may hold anything.
    qCInfo(lcTasks).noquote() << u"[windows] hold "_s + QString::number(id) + u": "_s + message;
}

}  // namespace quorlen
