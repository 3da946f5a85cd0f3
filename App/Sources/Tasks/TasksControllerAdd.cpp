/*
 * Runs the inline row that adds a task: which group it is open on, which file the line goes to,
 * and how the line is written. Opening methods set the row's state; newTaskTarget then answers,
 * per group, from a cache of which files exist, filled by disk checks whose answers come back
 * through askTarget and targetAnswered. addTask sends the line as one write and turns its result
 * into a refusal text or nothing. A successful write updates that cache at once and stores the
 * placement in the settings, where lastPlacement finds it for the next task in the same file.
 */
#include "Tasks/TasksController.h"

#include "Model/Disk.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/Preferences.h"
#include "Model/StateKeys.h"
#include "Mutations/NewTask.h"
#include "Tasks/WhenAnswered.h"

#include <QPointer>
#include <QPromise>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString kSections = StateKeys::newTaskSections.text();
// Doubles as a marker: addTask compares a refusal's message with this constant to recognize its
// own missing-section case, so both places must keep using it.
const QString kNoSection = u"No such section."_s;

// Joins root and path into one settings key: root "/v" and path "a/x.md" give "/v/a/x.md".
// Changing the form orphans the stored entries.
QString fileKey(const RootPath& file)
{
    return file.root + u'/' + file.path;
}

// The stored dictionary; anything but a dictionary of strings reads as empty.
QVariantMap sectionsIn(const QSettings& defaults)
{
    const QVariant stored = defaults.value(kSections);
    if (stored.typeId() != QMetaType::QVariantMap) return {};
    QVariantMap map = stored.toMap();
    // One value of another type discards the whole dictionary, not just that entry.
    for (const QVariant& value : std::as_const(map))
        if (value.typeId() != QMetaType::QString) return {};
    return map;
}

}  // namespace

// Closes the row when it is open on this group, even if it was opened at a section; otherwise
// opens it here, taking it from any other group.
void TasksController::toggleAdding(const TaskList::Group& group)
{
    onMainThread();
    const QString id = group.id();
    const bool open = m_adding.get() == id;
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    assign(m_addingHere, std::optional<TaskList::Section>(), &TasksController::editorsChanged);
    assign(m_addingPhase, std::optional<QString>(), &TasksController::editorsChanged);
    assign(m_addingSeed, m_addingSeed.get() + 1, &TasksController::editorsChanged);
    // The id is set last because each assign notifies as it happens: listeners that see the row
    // open already find its section, phase and seed in place.
    assign(m_adding, open ? std::optional<QString>() : std::optional<QString>(id),
           &TasksController::editorsChanged);
}

void TasksController::startAdding(const TaskList::Group& group)
{
    onMainThread();
    const QString id = group.id();
    // A row already open on the group without a section is left alone, seed included. One opened
    // at a section goes on and loses its section and phase.
    if (m_adding.get() == id && !m_addingHere.get()) return;
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    assign(m_addingHere, std::optional<TaskList::Section>(), &TasksController::editorsChanged);
    assign(m_addingPhase, std::optional<QString>(), &TasksController::editorsChanged);
    assign(m_addingSeed, m_addingSeed.get() + 1, &TasksController::editorsChanged);
    assign(m_adding, std::optional<QString>(id), &TasksController::editorsChanged);
}

void TasksController::addHere(const TaskList::Group& group, const TaskList::Section& section,
                              const std::optional<QString>& phase)
{
    onMainThread();
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    assign(m_addingHere, std::optional<TaskList::Section>(section),
           &TasksController::editorsChanged);
    assign(m_addingPhase, phase, &TasksController::editorsChanged);
    assign(m_addingSeed, m_addingSeed.get() + 1, &TasksController::editorsChanged);
    assign(m_adding, std::optional<QString>(group.id()), &TasksController::editorsChanged);
}

void TasksController::closeAdding()
{
    onMainThread();
    assign(m_adding, std::optional<QString>(), &TasksController::editorsChanged);
    assign(m_addingHere, std::optional<TaskList::Section>(), &TasksController::editorsChanged);
    assign(m_addingPhase, std::optional<QString>(), &TasksController::editorsChanged);
}

// Gives the file a new task would go to and whether it exists. Cheap enough for redraws, since the
// disk answer arrives later and is announced by editorsChanged.
std::optional<NewTaskTarget> TasksController::newTaskTarget(const TaskList::Group& group)
{
    onMainThread();
    const std::optional<RootPath> place = group.project ? group.project : group.folder;
    if (!place) return std::nullopt;
    const QString name = m_preferences.newTasksName();
    // An empty path means the root itself, so the name stands alone without a leading slash: ""
    // and "x.md" give "x.md", while "a/b" gives "a/b/x.md".
    const RootPath file{place->root, place->path.isEmpty() ? name : place->path + u'/' + name};

    // The lines ask for every group on every redraw: the disk is asked once per file and
    // library refresh, off this thread.
    auto known = m_targetFiles.find(file);
    // Until the disk answers, the first guess is whether the snapshot's changed() holds the file;
    // without a snapshot it is taken as absent.
    if (known == m_targetFiles.end()) {
        const Snapshot snapshot = m_library.snapshot();
        known =
            m_targetFiles.insert(file, TargetFile{snapshot && snapshot->changed().contains(file)});
    }
    // One question per file is on its way at a time. If the library refreshes meanwhile, the
    // stored count is behind and the next call after the answer asks again.
    if (!known->asking && known->refresh != m_library.refreshes()) askTarget(file, *known);
    // Read after askTarget, which sets this to false at once when the file has no URL.
    const bool exists = known->exists;

    if (exists) return NewTaskTarget{file, true};
    // A file that isn't there is offered for creation only to a project's group, and not to a
    // vault-only project. A plain folder needs the file to exist.
    if (!group.project) return std::nullopt;
    if (const Snapshot snapshot = m_library.snapshot())
        if (const std::optional<ProjectInfo> project = snapshot->project(*group.project))
            if (project->project.isVaultOnly()) return std::nullopt;
    return NewTaskTarget{file, false};
}

void TasksController::askTarget(const RootPath& file, TargetFile& known)
{
    // Stamped before the URL is looked up, so a file without one also waits for the next refresh
    // before it is tried again.
    known.refresh = m_library.refreshes();
    const std::optional<QUrl> at = m_detail->url(file);
    if (!at) {
        known.exists = false;
        return;
    }
    const qint64 ask = ++m_targetAsks;
    known.asking = ask;
    // The answer carries the file and the ask number, not the entry's reference, because the cache
    // can change before it arrives.
    OffThread::then(
        this, [path = at->toLocalFile()] { return Disk::isFile(path); },
        [this, file, ask](bool exists) { targetAnswered(file, ask, exists); });
}

void TasksController::targetAnswered(const RootPath& file, qint64 ask, bool exists)
{
    const auto known = m_targetFiles.find(file);
    // Drops an answer that is no longer awaited: if ask 3 is on its way when a write resets asking
    // to 0, answer 3 no longer matches.
    if (known == m_targetFiles.end() || known->asking != ask) return;
    known->asking = 0;
    if (known->exists == exists) return;
    known->exists = exists;
    emit editorsChanged();
}

// Lists each file once, in order of first appearance: sections from a, b and a give a, b.
std::vector<RootPath> TasksController::taskFiles(const TaskList::Group& group)
{
    std::vector<RootPath> files;
    for (const TaskList::Section& section : group.sections)
        if (std::find(files.begin(), files.end(), section.file) == files.end())
            files.push_back(section.file);
    return files;
}

NewTask::Placement TasksController::lastPlacement(const RootPath& file) const
{
    const QString name = sectionsIn(m_defaults).value(fileKey(file)).toString();
    return name.isEmpty() ? NewTask::Placement::top() : NewTask::Placement::section(name);
}

void TasksController::remember(const NewTask::Placement& placement, const RootPath& file)
{
    onMainThread();
    // A heading placement isn't stored; the file's earlier entry stays.
    if (placement.kind == NewTask::Placement::Kind::heading) return;
    // A top placement is stored as an empty name rather than removed: it reads back the same,
    // and the entry says the file was used.
    QVariantMap sections = sectionsIn(m_defaults);
    sections.insert(fileKey(file), placement.kind == NewTask::Placement::Kind::section
                                       ? placement.name
                                       : QString());
    m_defaults.setValue(kSections, sections);
}

QFuture<std::optional<RefusalText>> TasksController::addTask(
    const QString& line, const RootPath& file, const std::optional<NewTask::Placement>& placement,
    const std::optional<QString>& named, bool creating)
{
    onMainThread();
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    std::vector<FileChange> changes;
    if (creating) {
        // A new file starts from empty text, so the given placement doesn't shape it, though it is
        // still remembered on success.
        const std::optional<QString> text =
            NewTask::appending(line, QString(), NewTask::Placement::top());
        changes.emplace_back(file, FileChange::Create{text.value_or(line + u'\n')});
    } else {
        const NewTask::Placement at = placement.value_or(NewTask::Placement::top());
        changes.emplace_back(
            file,
            FileChange::Edit{[line, at](const QString& text) -> std::expected<QString, Refusal> {
                if (auto added = NewTask::appending(line, text, at)) return *added;
                return std::unexpected(Refusal::notApplicable(kNoSection));
            }});
    }
    QPointer<TasksController> self(this);
    auto answered = [self, file, placement, named](
                        std::expected<qint64, WriteRefusal> result) -> std::optional<RefusalText> {
        const QString fileName = file.path.section(u'/', -1);
        if (result) {
            if (self) {
                // The write made the file: no answer still on its way may say otherwise.
                self->m_targetFiles.insert(file, TargetFile{true, self->m_library.refreshes(), 0});
                if (placement) self->remember(*placement, file);
            }
            return std::nullopt;
        }
        const WriteRefusal& refusal = result.error();
        // Needs the section's name for its wording; without one, the refusal falls through to the
        // general texts below.
        if (refusal.kind == WriteRefusal::Kind::notApplicable && refusal.message == kNoSection &&
            refusal.file == file && named) {
            RefusalText text;
            text.message = fileName + u" has no \u201C"_s + *named +
                           u"\u201D section now. Nothing was added."_s;
            return text;
        }
        if (self)
            if (auto text = self->refusalText(refusal)) return text;
        RefusalText text;
        text.message = u"Couldn't add it to "_s + fileName + u'.';
        text.open = file;
        return text;
    };
    // Answered on this thread; when the controller is gone before the write answers, the
    // answer is cancelled.
    auto promise = std::make_shared<QPromise<std::optional<RefusalText>>>();
    QFuture<std::optional<RefusalText>> answer = promise->future();
    promise->start();
    whenAnswered(m_library.performing(u"Add Task"_s, changes), this,
                 [promise, answered](std::expected<qint64, WriteRefusal> result) {
                     promise->addResult(answered(std::move(result)));
                     promise->finish();
                 });
    return answer;
}

}  // namespace quorlen
