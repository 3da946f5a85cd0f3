#include "TaskRows/TasksItemActions.h"

#include "FileManagerReveal.h"
#include "Model/Clock.h"
#include "Model/Preferences.h"
#include "Open/Opener.h"
#include "Tasks/TasksController.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>

namespace quorlen {

TasksItemActions::TasksItemActions(TasksController& tasks, Preferences& preferences,
                                   const Clock& clock, Opener* opener,
                                   OpenWithApps::Installed installed, FileManagerReveal* reveal,
                                   QObject* parent, Calendar calendar)
    : QObject(parent),
      m_tasks(tasks),
      m_preferences(preferences),
      m_clock(clock),
      m_opener(opener),
      m_apps(std::move(installed)),
      m_reveal(reveal),
      m_calendar(std::move(calendar))
{
    connect(&m_tasks, &TasksController::rowStateChanged, this, [this] { m_retryTaken = false; });
}

std::optional<QString> TasksItemActions::snoozeTitle(const IndexedItem& item) const
{
    return m_tasks.snoozes().snoozeTitle(item);
}

std::optional<QString> TasksItemActions::asideTitle(const IndexedItem& item) const
{
    return m_tasks.snoozes().asideTitle(item);
}

std::optional<QUrl> TasksItemActions::url(const RootPath& file) const
{
    return m_tasks.detail().url(file);
}

SnoozeContext TasksItemActions::snoozeContext() const
{
    const TasksController* tasks = &m_tasks;
    return SnoozeContext{
        m_preferences.snoozeFor(), m_clock.now(), m_calendar,
        [tasks](const SnoozeDay& day) { return tasks->snoozes().snoozeDayText(day); }};
}

std::vector<ItemActions::App> TasksItemActions::apps(const QUrl& file)
{
    return m_apps.apps(file);
}

bool TasksItemActions::canRetry() const
{
    return !m_retryTaken && bool(m_tasks.writer().retryOnLine());
}

void TasksItemActions::write(const QString& title, const IndexedItem& item,
                             const Mutation& mutation)
{
    m_tasks.write(title, item, mutation);
}

void TasksItemActions::toggle(const IndexedItem& item)
{
    m_tasks.completion().toggle(item);
}

void TasksItemActions::focus(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    m_tasks.focusQueue().focus(item, behind);
}

void TasksItemActions::unfocus(const IndexedItem& item)
{
    m_tasks.focusQueue().unfocus(item);
}

void TasksItemActions::unsnooze(const IndexedItem& item)
{
    // The menu offers "Unsnooze" only for a task snoozed by its own tag, which the controller's
    // toggle takes away (with its unsnoozed note).
    m_tasks.snoozes().toggleSnooze(item);
}

void TasksItemActions::pickSnoozeDate(const TaskListKey& key)
{
    m_tasks.snoozes().setPickingSnoozeDate(key);
}

void TasksItemActions::open(const RootPath& file, std::optional<qsizetype> line,
                            const std::optional<Anchor>& anchor)
{
    m_tasks.requests().open(file, line, anchor);
}

void TasksItemActions::showInFileManager(const QUrl& file)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    if (!m_reveal) {
        QDesktopServices::openUrl(folder);
        return;
    }
    m_reveal->show(file, [folder](bool shown) {
        if (!shown) QDesktopServices::openUrl(folder);
    });
}

void TasksItemActions::openWith(const QUrl& file, const QUrl& app)
{
    if (m_opener) m_opener->openWith(file, app);
}

void TasksItemActions::copy(const QString& text, const std::optional<RootPath>& project)
{
    m_tasks.copy(text, project);
}

std::function<void(qsizetype)> TasksItemActions::takeRetry()
{
    if (!canRetry()) return {};
    m_retryTaken = true;
    std::function<void(qsizetype)> retry = m_tasks.writer().retryOnLine();
    emit retryTaken();
    return retry;
}

void TasksItemActions::cancelPicker()
{
    m_tasks.writer().cancelPicker();
}

}  // namespace quorlen
