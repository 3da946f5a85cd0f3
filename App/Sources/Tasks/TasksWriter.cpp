/*
 * Sends writes, undos and resolutions to the library and turns the answers into state that views
 * can show. Each request first clears what the previous one left, then waits for a future whose
 * handler runs on the interface thread. Refusals become text through refusalText() and are stored
 * with assign(), which emits changed() when the value differs. Handlers hold a guarded pointer and
 * test it again after emitting a signal or running a callback, because either may delete the
 * writer.
 */
#include "Tasks/TasksWriter.h"

#include "Model/Library.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/WhenAnswered.h"
#include "Writer/Writer.h"

#include <QDir>
#include <QPointer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace quorlen {

TasksWriter::TasksWriter(Library& library, TasksRequests& requests, QObject* parent)
    : QObject(parent), m_library(library), m_requests(requests)
{
}

void TasksWriter::onMainThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

std::optional<QUrl> TasksWriter::rootURL(const QString& root) const
{
    return m_library.url(root);
}

// Shortens paths under the home folder: with home "/home/u", "/home/u/notes" becomes "~/notes".
// The slash in the comparison keeps "/home/u2" from matching. A root the library has no address
// for gives nothing.
std::optional<QString> TasksWriter::rootName(const QString& root) const
{
    const std::optional<QUrl> url = rootURL(root);
    if (!url) return std::nullopt;
    const QString path = QDir::cleanPath(url->toLocalFile());
    const QString home = QDir::cleanPath(QDir::homePath());
    if (path == home) return u"~"_s;
    // With "/" as the home folder, paths below it stay whole, since cutting the home's length
    // would eat their leading slash.
    if (home != u"/"_s && path.startsWith(home + u'/')) return u"~"_s + path.mid(home.size());
    return path;
}

std::optional<RefusalText> TasksWriter::refusalText(const WriteRefusal& refusal) const
{
    // The lookups go through a guarded pointer, so one called after the writer is gone answers
    // nothing.
    QPointer<const TasksWriter> self(this);
    return RefusalText::make(
        refusal, [self](const QString& root) { return self ? self->rootName(root) : std::nullopt; },
        [self](const QString& root) { return self ? self->rootURL(root) : std::nullopt; });
}

void TasksWriter::perform(const QString& title, const TaskListKey& key,
                          std::vector<FileChange> changes, std::function<void()> onRefusal,
                          std::function<void()> onDone, std::function<void(qsizetype)> onLine)
{
    onMainThread();
    // Every write dismisses the refusal and its retry, and the other parts' passing marks.
    cancelPicker();
    // Emitted before the request goes out, so marks cleared by listeners can't be ones that this
    // write's answer sets.
    emit writing();
    QPointer<TasksWriter> self(this);
    whenAnswered(
        m_library.performing(title, changes), this,
        [self, key, onRefusal = std::move(onRefusal), onDone = std::move(onDone),
         onLine = std::move(onLine)](std::expected<qint64, WriteRefusal> result) {
            if (!self) return;
            if (result) {
                // Stored before `onDone` runs, so the callback can read its own write's number
                // from performed().
                self->m_performed = *result;
                if (onDone) onDone();
                return;
            }
            // Listeners hear of the refusal before `onRefusal` runs and before the row's text is
            // set.
            emit self->refused();
            if (!self) return;
            if (onRefusal) onRefusal();
            if (!self) return;
            const std::optional<RefusalText> text = self->refusalText(result.error());
            // A refusal that yields no text leaves the row without one, though the signal and the
            // callback have already gone out.
            if (!text) return;
            self->assign(self->m_refusal, std::optional<RowRefusal>(RowRefusal{key, *text}));
            if (!text->candidates.empty() && onLine) {
                // Kept just when the refusal names candidate lines and the caller gave a way to
                // retry. A plain function isn't observed, so changed() is emitted by hand.
                self->m_retryOnLine = onLine;
                emit self->changed();
            }
        });
}

// Clears the refusal and its retry as perform() does, but doesn't emit writing(). The outcome is
// told by undone() or refused().
void TasksWriter::undo(const std::vector<IndexedItem>& visible, Elsewhere elsewhere)
{
    onMainThread();
    cancelPicker();
    QPointer<TasksWriter> self(this);
    whenAnswered(
        m_library.undoLast(), this,
        [self, visible,
         elsewhere = std::move(elsewhere)](const std::optional<WriteRefusal>& refused) {
            if (!self) return;
            if (!refused) {
                emit self->undone();
                return;
            }
            emit self->refused();
            if (!self) return;
            const std::optional<RefusalText> text = self->refusalText(*refused);
            const std::optional<RootPath> file = RefusalText::file(*refused);
            if (!text || !file) {
                self->m_requests.beep();
                return;
            }
            for (const IndexedItem& item : visible) {
                // Root and path must both match, as two roots can hold files with the same
                // relative path. The first visible row of the file takes the refusal, even if the
                // undone change was on another line.
                if (item.root != file->root || item.item.path != file->path) continue;
                const TaskListKey key{*file, item.item.anchor.text, item.item.anchor.heading};
                self->assign(self->m_refusal, std::optional<RowRefusal>(RowRefusal{key, *text}));
                return;
            }
            if (elsewhere) elsewhere(*file, *text);
        });
}

// Lets another part put up a refusal of its own without a write; triage does so for an idea
// outside any project.
void TasksWriter::show(const RefusalText& text, const IndexedItem& item)
{
    onMainThread();
    assign(m_refusal, std::optional<RowRefusal>(RowRefusal{TaskList::key(item), text}));
}

// Leaves the retry in place, which cancelPicker() also drops.
void TasksWriter::clearRefusal()
{
    assign(m_refusal, std::optional<RowRefusal>());
}

void TasksWriter::cancelPicker()
{
    onMainThread();
    assign(m_refusal, std::optional<RowRefusal>());
    // When both a refusal and a retry were set, changed() goes out twice, once from assign() and
    // once from here.
    if (m_retryOnLine) {
        m_retryOnLine = {};
        emit changed();
    }
}

void TasksWriter::resolveInterrupted(const InterruptedWrite& write, bool restore,
                                     bool overwriteLaterEdits)
{
    onMainThread();
    // The library refreshes its list of interrupted writes after a resolution, and that list
    // drives the card. A refused restore keeps the card, so its sentence is shown there.
    assign(m_interruptedRefusal, std::optional<RefusalText>());
    // The question and its text are cleared together, so a second attempt doesn't start with the
    // first one's question still on the card.
    assign(m_restoreAsks, std::optional<qint64>());
    QPointer<TasksWriter> self(this);
    whenAnswered(m_library.resolveInterrupted(write.id, restore, overwriteLaterEdits), this,
                 [self, id = write.id](const std::optional<WriteRefusal>& refused) {
                     // Success needs nothing more, because the marks were cleared before the
                     // request.
                     if (!self || !refused) return;
                     // Bytes that are neither version may be the user's later edits, and the
                     // writer says so in its own sentence: the card shows it and asks before
                     // restoring over them.
                     if (refused->kind == WriteRefusal::Kind::failed &&
                         refused->message == Writer::restoreWouldOverwrite()) {
                         // This text is built by hand from the writer's sentence and the file to
                         // open, and the write's number marks which card must ask.
                         RefusalText text;
                         text.message = refused->message;
                         text.open = refused->file;
                         self->assign(self->m_restoreAsks, std::optional<qint64>(id));
                         self->assign(self->m_interruptedRefusal, std::optional(text));
                         return;
                     }
                     self->assign(self->m_interruptedRefusal, self->refusalText(*refused));
                 });
}

}  // namespace quorlen
