/*
 * Turns snooze requests into mutations and keeps what the interface shows about them. A single row
 * goes through the controller's write, a batch straight to the writer. Once an unsnooze is
 * answered, its change number and a note are stored; undoing it uses up that number and hands it
 * to the library. The titles test for a snooze just as the toggle does.
 */
#include "Tasks/TasksSnoozes.h"

#include "Model/FriendlyDate.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "TaskList/SnoozeLength.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/TasksWriter.h"
#include "Tasks/WhenAnswered.h"

#include <QLocale>
#include <QPointer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace quorlen {

TasksSnoozes::TasksSnoozes(TasksController& owner, Library& library, TasksWriter& writer,
                           Preferences& preferences, const Clock& clock, const Calendar& calendar,
                           QObject* parent)
    : QObject(parent),
      m_owner(owner),
      m_library(library),
      m_writer(writer),
      m_preferences(preferences),
      m_clock(clock),
      m_calendar(calendar)
{
}

void TasksSnoozes::onMainThread() const
{
    // Checked in debug builds only; a release build of Qt normally compiles the assertion out.
    Q_ASSERT(QThread::currentThread() == thread());
}

void TasksSnoozes::setPickingSnoozeDate(const std::optional<TaskListKey>& key)
{
    assign(m_pickingSnoozeDate, key);
}

void TasksSnoozes::clearUnsnoozed()
{
    // Only the note goes; the stored change number stays, which lets undoUnsnooze clear the note
    // first and still read it.
    assign(m_unsnoozed, std::optional<Unsnoozed>());
}

void TasksSnoozes::toggleSnooze(const IndexedItem& item)
{
    const QDateTime now = m_clock.now();
    if (item.item.isSnoozed(now, m_calendar)) {
        // The callback may run after this object is destroyed, so it holds a guarded pointer and
        // its own copy of the text.
        QPointer<TasksSnoozes> self(this);
        const QString text = item.item.anchor.text;
        m_owner.write(u"Unsnooze"_s, item, Mutation::unsnooze(), {}, [self, text] {
            if (!self) return;
            // Stored before the note is set, because setting it can emit the change signal, and a
            // listener must find the number in place.
            self->m_unsnoozeChange = self->m_writer.performed();
            // The running number keeps two notes with the same text unequal: unsnoozing the same
            // row twice gives ids 1 and 2.
            ++self->m_unsnoozes;
            self->assign(self->m_unsnoozed,
                         std::optional<Unsnoozed>(Unsnoozed{text, self->m_unsnoozes}));
        });
        return;
    }
    m_owner.write(u"Snooze"_s, item,
                  Mutation::snooze(day(m_preferences.snoozeFor(), now, m_calendar)));
}

void TasksSnoozes::snoozeAll(const std::vector<IndexedItem>& items,
                             const std::optional<SnoozeDay>& until)
{
    onMainThread();
    // The first item's key goes along with the batch, so an empty list must stop here.
    if (items.empty()) return;
    std::vector<FileChange> changes;
    changes.reserve(items.size());
    for (const IndexedItem& item : items)
        changes.push_back(FileChange::item(item.item, item.root, Mutation::snooze(until)));
    m_writer.perform(u"Snooze All"_s, TaskList::key(items.front()), std::move(changes));
}

void TasksSnoozes::undoUnsnooze()
{
    onMainThread();
    clearUnsnoozed();
    // Exactly the unsnooze's own write is taken back, never whatever was written after it.
    const std::optional<qint64> change = std::exchange(m_unsnoozeChange, std::nullopt);
    auto beep = [owner = QPointer<TasksController>(&m_owner)] {
        if (owner) owner->requests().beep();
    };
    if (!change) return beep();
    whenAnswered(m_library.undo(*change, std::nullopt), this,
                 [owner = QPointer<TasksController>(&m_owner),
                  beep](const std::optional<WriteRefusal>& refused) {
                     // A value here is a refusal; no value means the undo went through.
                     if (refused) return beep();
                     if (owner) owner->undid();
                 });
}

std::optional<QString> TasksSnoozes::snoozeTitle(const IndexedItem& item) const
{
    if (!item.item.isSnoozed(m_clock.now(), m_calendar)) return u"Snooze"_s;
    // An item that counts as snoozed without a snooze tag among its own tags gets no title.
    for (const Tag& tag : item.item.tags)
        if (tag.role().kind() == TagRole::Kind::snooze) return u"Unsnooze"_s;
    return std::nullopt;
}

std::optional<QString> TasksSnoozes::asideTitle(const IndexedItem& item) const
{
    if (!item.item.isFocus()) return std::nullopt;
    // A title is given only to a focus item that carries no focus tag itself.
    for (const Tag& tag : item.item.tags)
        if (tag.role().kind() == TagRole::Kind::focus) return std::nullopt;
    return snoozeTitle(item);
}

QString TasksSnoozes::snoozeDayText(const SnoozeDay& day) const
{
    const FriendlyDate dates(FriendlyDate::Style::system, std::nullopt, m_calendar, QLocale());
    // The same calendar gives the start of the day and formats it, so both agree on which day it
    // is.
    return dates.formatted(day.start(m_calendar), u"EEEMMMd", false);
}

}  // namespace quorlen
