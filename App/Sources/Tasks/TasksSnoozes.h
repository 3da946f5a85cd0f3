#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/SnoozeDay.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/Observed.h"

#include <QObject>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlen {

class Library;
class Preferences;
class TasksController;
class TasksWriter;

// Snoozing rows: snooze and unsnooze through the writer, the unsnoozed note whose "Snooze it
// again" takes back exactly that unsnooze, the row whose snooze date picker is open, and the
// titles the snooze entries carry. Owned by the Tasks controller; bound to the interface thread.
// Every change is told by `changed()`.
class TasksSnoozes final : public QObject {
    Q_OBJECT

public:
    struct Unsnoozed {
        QString text;
        qint64 id = 0;
        bool operator==(const Unsnoozed&) const = default;
    };

    TasksSnoozes(TasksController& owner, Library& library, TasksWriter& writer,
                 Preferences& preferences, const Clock& clock, const Calendar& calendar,
                 QObject* parent = nullptr);

    const std::optional<Unsnoozed>& unsnoozed() const { return m_unsnoozed.get(); }
    const std::optional<TaskListKey>& pickingSnoozeDate() const
    {
        return m_pickingSnoozeDate.get();
    }
    // The row whose snooze date picker is open; none when it closes.
    void setPickingSnoozeDate(const std::optional<TaskListKey>& key);

    void toggleSnooze(const IndexedItem& item);
    void snoozeAll(const std::vector<IndexedItem>& items, const std::optional<SnoozeDay>& until);
    // The unsnoozed note's "Snooze it again": takes back that unsnooze's own write.
    void undoUnsnooze();
    // Takes the unsnoozed note away, as every write and undo does.
    void clearUnsnoozed();

    std::optional<QString> snoozeTitle(const IndexedItem& item) const;
    std::optional<QString> asideTitle(const IndexedItem& item) const;
    // The day of a snooze as the snooze menu names it ("Mon, Jan 5" in English).
    QString snoozeDayText(const SnoozeDay& day) const;

signals:
    void changed();

private:
    template <class T>
    void assign(Observed<T>& field, std::type_identity_t<T> value)
    {
        if (field.set(std::move(value))) emit changed();
    }
    void onMainThread() const;

    TasksController& m_owner;
    Library& m_library;
    TasksWriter& m_writer;
    Preferences& m_preferences;
    const Clock& m_clock;
    const Calendar& m_calendar;
    Observed<std::optional<Unsnoozed>> m_unsnoozed;
    qint64 m_unsnoozes = 0;
    Observed<std::optional<TaskListKey>> m_pickingSnoozeDate;
    // The change of the last unsnooze, which "Snooze it again" takes back.
    std::optional<qint64> m_unsnoozeChange;
};

}  // namespace quorlen
