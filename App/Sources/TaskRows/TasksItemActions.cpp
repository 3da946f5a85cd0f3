/*
 * Answers questions about an item from the controller's state and sends changes through its
 * intents, so no copy of a task is kept here. Files go to the opener or the file manager instead,
 * and both may be null. Between calls a flag recalls that the shown retry was taken: `canRetry()`
 * reads it, `takeRetry()` sets it, and the controller's next row state change clears it.
 */
#include "TaskRows/TasksItemActions.h"

#include "FileManagerReveal.h"
#include "Model/Clock.h"
#include "Model/Preferences.h"
#include "Open/Opener.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksSnoozes.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksWriter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>

namespace quorlen {

TasksItemActions::TasksItemActions(TasksHandle tasks, Preferences& preferences, const Clock& clock,
                                   Opener* opener, OpenWithApps::Installed installed,
                                   FileManagerReveal* reveal, QObject* parent, Calendar calendar)
    : QObject(parent),
      m_tasks(tasks),
      m_preferences(preferences),
      m_clock(clock),
      m_opener(opener),
      m_apps(std::move(installed)),
      m_reveal(reveal),
      m_calendar(std::move(calendar))
{
    // A new row state may carry another retry, so the flag set for the previous one must not block
    // it.
    connect(&m_tasks.state(), &TasksState::rowStateChanged, this, [this] { m_retryTaken = false; });
}

std::optional<QString> TasksItemActions::snoozeTitle(const IndexedItem& item) const
{
    return m_tasks.state().snoozes().snoozeTitle(item);
}

std::optional<QString> TasksItemActions::asideTitle(const IndexedItem& item) const
{
    return m_tasks.state().snoozes().asideTitle(item);
}

std::optional<QUrl> TasksItemActions::url(const RootPath& file) const
{
    return m_tasks.state().detail().url(file);
}

SnoozeContext TasksItemActions::snoozeContext() const
{
    // The day text is worked out whenever the context asks for it, through this plain pointer, so
    // the context must not be used once the state is gone.
    const TasksState* tasks = &m_tasks.state();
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
    return !m_retryTaken && bool(m_tasks.state().writer().retryOnLine());
}

void TasksItemActions::write(const QString& title, const IndexedItem& item,
                             const Mutation& mutation)
{
    m_tasks.intents().write(title, item, mutation);
}

void TasksItemActions::toggle(const IndexedItem& item)
{
    m_tasks.intents().toggle(item);
}

void TasksItemActions::focus(const IndexedItem& item, const std::optional<IndexedItem>& behind)
{
    m_tasks.intents().focus(item, behind);
}

void TasksItemActions::unfocus(const IndexedItem& item)
{
    m_tasks.intents().unfocus(item);
}

void TasksItemActions::unsnooze(const IndexedItem& item)
{
    // The menu offers "Unsnooze" only for a task snoozed by its own tag, which the controller's
    // toggle takes away (with its unsnoozed note).
    m_tasks.intents().toggleSnooze(item);
}

void TasksItemActions::pickSnoozeDate(const TaskListKey& key)
{
    m_tasks.intents().setPickingSnoozeDate(key);
}

void TasksItemActions::open(const RootPath& file, std::optional<qsizetype> line,
                            const std::optional<Anchor>& anchor)
{
    m_tasks.intents().open(file, line, anchor);
}

void TasksItemActions::showInFileManager(const QUrl& file)
{
    // The fallback is the folder that holds the file: for /a/b/c.md it is /a/b.
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
    if (!m_reveal) {
        QDesktopServices::openUrl(folder);
        return;
    }
    // The callback takes the folder by value, so it does not depend on this call's locals when the
    // answer comes. An answer of false opens the folder, as having no reveal does.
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
    m_tasks.intents().copy(text, project);
}

std::function<void(qsizetype)> TasksItemActions::takeRetry()
{
    // A retry that is absent or already taken gives an empty function, so callers must test the
    // result before running it.
    if (!canRetry()) return {};
    m_retryTaken = true;
    // Copied out before the signal goes out: a listener may make the controller forget the retry,
    // and there would then be nothing left to return.
    std::function<void(qsizetype)> retry = m_tasks.state().writer().retryOnLine();
    emit retryTaken();
    return retry;
}

void TasksItemActions::cancelPicker()
{
    m_tasks.intents().cancelPicker();
}

}  // namespace quorlen
