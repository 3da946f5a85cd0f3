#pragma once

#include "Model/Calendar.h"
#include "TaskRows/ItemActions.h"
#include "TaskRows/OpenWithApps.h"
#include "Tasks/TasksHandle.h"

#include <QObject>

namespace quorlen {

class Clock;
class FileManagerReveal;
class Opener;
class Preferences;

// The item menu's and refusal line's actions as the app answers them: from the Tasks
// controller, the settings, the opener and the file manager.
class TasksItemActions final : public QObject, public ItemActions {
    Q_OBJECT

public:
    TasksItemActions(TasksHandle tasks, Preferences& preferences, const Clock& clock,
                     Opener* opener, OpenWithApps::Installed installed, FileManagerReveal* reveal,
                     QObject* parent = nullptr, Calendar calendar = Calendar::current());

    std::optional<QString> snoozeTitle(const IndexedItem& item) const override;
    std::optional<QString> asideTitle(const IndexedItem& item) const override;
    std::optional<QUrl> url(const RootPath& file) const override;
    SnoozeContext snoozeContext() const override;
    std::vector<App> apps(const QUrl& file) override;
    bool canRetry() const override;

    void write(const QString& title, const IndexedItem& item, const Mutation& mutation) override;
    void toggle(const IndexedItem& item) override;
    void focus(const IndexedItem& item, const std::optional<IndexedItem>& behind) override;
    void unfocus(const IndexedItem& item) override;
    void unsnooze(const IndexedItem& item) override;
    void pickSnoozeDate(const TaskListKey& key) override;
    void open(const RootPath& file, std::optional<qsizetype> line,
              const std::optional<Anchor>& anchor) override;
    void showInFileManager(const QUrl& file) override;
    void openWith(const QUrl& file, const QUrl& app) override;
    void copy(const QString& text, const std::optional<RootPath>& project) override;
    std::function<void(qsizetype line)> takeRetry() override;
    void cancelPicker() override;

signals:
    // The shown retry was taken; the controller should forget it.
    void retryTaken();

private:
    TasksHandle m_tasks;
    Preferences& m_preferences;
    const Clock& m_clock;
    Opener* m_opener;
    OpenWithApps m_apps;
    FileManagerReveal* m_reveal;
    Calendar m_calendar;
    // Set when the shown retry was taken, until the controller's row state changes: a retry is
    // run at most once even before the controller forgets it.
    bool m_retryTaken = false;
};

}  // namespace quorlen
