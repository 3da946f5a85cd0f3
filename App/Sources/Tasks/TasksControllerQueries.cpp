#include "Tasks/TasksController.h"

#include "Model/Disk.h"
#include "Model/FriendlyDate.h"
#include "Model/Library.h"
#include "Parsers/ChangelogEntry.h"
#include "Tasks/TasksLog.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace quorlen {

TasksController::Progress TasksController::progress(const TaskList& list) const
{
    return TasksShown::progress(list, m_clock.now(), m_calendar);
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
