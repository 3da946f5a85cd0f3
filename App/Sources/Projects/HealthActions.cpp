/*
 * Finds the task that tracks a health flag, adds a new one, or marks a document's front matter as
 * reviewed. Both writes answer later through a future, where an empty value means there is no
 * refusal to show. After a task is added, remember() looks it up in the snapshot and stores its
 * key under the flag's entry key; trackingTask() passes what was stored back in when it looks for
 * the task. The library, preferences and stored choices all come from the controller that owns
 * this object.
 */
#include "Projects/HealthActions.h"

#include "Model/Clock.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Mutations/FrontMatterEditor.h"
#include "Mutations/NewTask.h"
#include "Projects/HealthTasks.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksWriter.h"
#include "Tasks/WhenAnswered.h"

#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// An already finished future for the paths with nothing to write, so callers wait on the same type
// either way.
QFuture<std::optional<RefusalText>> answeredNow(std::optional<RefusalText> text = std::nullopt)
{
    QPromise<std::optional<RefusalText>> promise;
    promise.start();
    promise.addResult(std::move(text));
    promise.finish();
    return promise.future();
}

// The front matter's own sentences say what to do about the document; the writer's general
// text would hide them.
std::optional<RefusalText> ownSentence(const WriteRefusal& refusal)
{
    const QString& sentence = refusal.message;
    const bool own = sentence == FrontMatterEditor::kNoFrontMatter ||
                     (sentence.startsWith(u"Already "_s) && sentence.endsWith(u'.'));
    // An "Already" sentence is known by its first word and its full stop alone, so rewording it
    // would bring back the writer's general text.
    if (refusal.kind == WriteRefusal::Kind::notApplicable && own) {
        RefusalText text;
        text.message = sentence;
        text.open = refusal.file;
        return text;
    }
    return std::nullopt;
}

}  // namespace

HealthActions::HealthActions(TasksController& owner) : QObject(&owner), m_owner(owner) {}

QByteArray HealthActions::stored() const
{
    return m_owner.choices().healthTasks();
}

std::optional<IndexedItem> HealthActions::trackingTask(const HealthFlag& flag,
                                                       const RootPath& project) const
{
    const auto snapshot = m_owner.library().snapshot();
    if (!flag.task || !snapshot) return std::nullopt;
    return flag.tracking(snapshot->items(project).located,
                         HealthTasks::remembered(stored(), HealthFlag::entryKey(project, flag.id)));
}

RootPath HealthActions::newTasksPath(const RootPath& project, const QString& name)
{
    // A project at the root itself has an empty path, and joining with a slash would then put one
    // in front of the name.
    return RootPath{project.root, project.path.isEmpty() ? name : project.path + u'/' + name};
}

HealthActions::NewTasksFile HealthActions::newTasksFile(const RootPath& project) const
{
    NewTasksFile made{newTasksPath(project, m_owner.preferences().newTasksName()), false};
    // When the place has no URL, exists keeps its false.
    if (const auto url = m_owner.detail().url(made.file))
        made.exists = QFileInfo::exists(url->toLocalFile());
    return made;
}

void HealthActions::remember(const HealthFlag& flag, const RootPath& project, const RootPath& file)
{
    const auto snapshot = m_owner.library().snapshot();
    if (!snapshot || !flag.task) return;
    // Takes the first open task in the file that starts with the flag's text; when none does,
    // nothing is stored.
    for (const IndexedItem& item : snapshot->items()) {
        if (item.root != file.root || item.item.path != file.path || item.item.isDone()) continue;
        if (!item.item.displayText().startsWith(*flag.task)) continue;
        const QByteArray text = HealthTasks::remembering(
            stored(), HealthFlag::entryKey(project, flag.id), TaskList::key(item));
        m_owner.choices().rememberHealthTasks(text);
        return;
    }
}

QFuture<std::optional<RefusalText>> HealthActions::addHealthTask(const HealthFlag& flag,
                                                                 const RootPath& project,
                                                                 bool creating)
{
    if (!flag.task) return answeredNow();
    const auto line = NewTask::line(*flag.task, true);
    if (!line) return answeredNow();
    const RootPath file = newTasksFile(project).file;
    // Shared because a QPromise can only be moved, while the callback has to finish the same
    // promise this method took the future from.
    auto promise = std::make_shared<QPromise<std::optional<RefusalText>>>();
    QFuture<std::optional<RefusalText>> answer = promise->future();
    promise->start();
    // Turns null once this object is gone, so the callback checks it before remembering; the
    // answer itself does not need it.
    QPointer<HealthActions> self(this);
    whenAnswered(m_owner.editors().addTask(*line, file, std::nullopt, std::nullopt, creating), this,
                 [self, promise, flag, project, file](std::optional<RefusalText> refused) {
                     // The write has refreshed the snapshot: the new line can be remembered.
                     if (!refused && self) self->remember(flag, project, file);
                     // Given only after the remembering, so a caller that looks for the tracking
                     // task on this answer can already find it.
                     promise->addResult(std::move(refused));
                     promise->finish();
                 });
    return answer;
}

QFuture<std::optional<RefusalText>> HealthActions::markReviewed(const QString& doc,
                                                                const RootPath& project)
{
    // The user's local day, which around midnight can differ from the UTC one. The edit below
    // captures it by value, so it stays the day of the request.
    const QString day = m_owner.timeSource().now().toLocalTime().date().toString(Qt::ISODate);
    std::vector<FileChange> changes;
    changes.emplace_back(RootPath{project.root, doc}, FileChange::Edit{[day](const QString& text) {
                             return FrontMatterEditor::markReviewed(text, day);
                         }});
    auto promise = std::make_shared<QPromise<std::optional<RefusalText>>>();
    QFuture<std::optional<RefusalText>> answer = promise->future();
    promise->start();
    QPointer<HealthActions> self(this);
    whenAnswered(m_owner.library().performing(u"Mark Reviewed"_s, changes), this,
                 [self, promise](std::expected<qint64, WriteRefusal> result) {
                     std::optional<RefusalText> text;
                     // The document's own sentence comes first, and the writer's text fills in
                     // only where there is none.
                     if (!result) text = ownSentence(result.error());
                     if (!result && !text && self)
                         text = self->m_owner.writer().refusalText(result.error());
                     promise->addResult(std::move(text));
                     promise->finish();
                 });
    return answer;
}

}  // namespace quorlen
