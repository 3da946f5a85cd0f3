/*
 * Runs the small editors of the Tasks view: the add-task row, the new test round, the phase squash
 * and the project rename. For a round or a squash, opening reads the file on the pool into a
 * draft, setting replaces that draft, and confirming turns it into file changes handed to the
 * library. Success closes the editor, while a refusal is put into the draft that is still open.
 * Each of these two has a counter that goes up whenever it is opened or set, and a read that comes
 * back with an old number is dropped. Members are used on the object's own thread, and pool jobs
 * get copies.
 */
#include "Tasks/TasksEditors.h"

#include "Model/Disk.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/Preferences.h"
#include "Model/StateKeys.h"
#include "Model/WellKnownFile.h"
#include "Mutations/NewTask.h"
#include "Mutations/PhaseSquash.h"
#include "Mutations/TestRound.h"
#include "Rows/SquashNotices.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksFiles.h"
#include "Tasks/TasksWriter.h"
#include "Tasks/WhenAnswered.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Kind = SquashNotices::Kind;

const QString kSections = StateKeys::newTaskSections.text();
// Serves as a marker as well as a message: the edit in `addTask()` refuses with it, and the answer
// compares against it to recognise that refusal. Both must use this constant.
const QString kNoSection = u"No such section."_s;

// The key of a file in the stored dictionary. `lastPlacement()` and `remember()` share it, and
// another form would leave entries already stored unfound.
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
    // One value of another type discards the whole dictionary, and the next `remember()` then
    // starts from an empty one.
    for (const QVariant& value : std::as_const(map))
        if (value.typeId() != QMetaType::QString) return {};
    return map;
}

// Blanks at either end of a typed version: spaces and tabs.
QString trimmedVersion(const QString& version)
{
    // Blanks inside stay: " 1.2 beta " gives "1.2 beta". For two spaces, start reaches 2, the
    // second loop does not run and the result is empty.
    qsizetype start = 0;
    qsizetype end = version.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(version[start])) ++start;
    while (end > start && blank(version[end - 1])) --end;
    return version.mid(start, end - start);
}

// The round editor's draft for the test file at the local path, read from the disk: the
// file's summary, its folder's bugs file and what that file already logs, and the version of
// the nearest changelog up to the watched folder at `root`. None when the file cannot be read
// or names no tests.
std::optional<RoundDraft> readRound(const RootPath& file, const QString& path,
                                    const std::optional<QString>& root)
{
    // Runs on the pool, so it works from its arguments and the disk alone.
    const std::optional<QString> text = Disk::readText(path);
    if (!text) return std::nullopt;
    const TestRound::Summary summary = TestRound::summary(*text, file.path);
    if (summary.tests.empty()) return std::nullopt;

    const QString folder = QFileInfo(path).absolutePath();
    const auto [bugs, bugsExists] = TasksEditors::bugsFile(file, Disk::fileNames(folder));
    // The bugs file is one of the names listed in the test file's own folder.
    const std::optional<QString> bugsText =
        bugsExists ? Disk::readText(QDir(folder).filePath(bugs.path.section(u'/', -1)))
                   : std::nullopt;

    // Each failed test's label goes into one of the two sets: already logged, or picked for
    // logging. When the bugs file is absent or cannot be read, all of them are picked.
    QSet<QString> logged;
    QSet<QString> picked;
    for (const TestRound::Test& test : summary.failed()) {
        if (bugsText && TestRound::isLogged(test, *bugsText, bugs.path))
            logged.insert(test.label());
        else
            picked.insert(test.label());
    }

    const std::optional<QString> changelog = TasksFiles::changelogVersion(folder, root);

    RoundDraft draft;
    draft.file = file;
    // The changelog's version wins, then the version the tests last ran with. With neither, the
    // draft starts empty and cannot be confirmed until a version is typed.
    draft.version = changelog ? *changelog : summary.ran.value_or(QString());
    draft.fromChangelog = changelog.has_value();
    draft.clearResults = true;
    draft.summary = summary;
    draft.bugs = bugs;
    draft.bugsExists = bugsExists;
    draft.logged = logged;
    draft.picked = picked;
    return draft;
}

}  // namespace

TasksEditors::TasksEditors(TasksController& owner, QSettings& defaults, QObject* parent)
    : QObject(parent), m_owner(owner), m_defaults(defaults)
{
}

// The members have no lock, so they rely on being used from one thread. `Q_ASSERT` checks this in
// debug builds and is compiled out of release builds.
void TasksEditors::onMainThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

void TasksEditors::toggleAdding(const TaskList::Group& group)
{
    onMainThread();
    const QString id = group.id();
    // Taken before anything is assigned. With group A open, toggling B moves the row to B, and
    // toggling B again closes it. A row opened by `addHere()` counts as open for its group too.
    const bool open = m_adding.get() == id;
    m_owner.writer().clearRefusal();
    assign(m_addingHere, std::optional<TaskList::Section>());
    assign(m_addingPhase, std::optional<QString>());
    // The seed goes up even when the group stays the same, so one opening of the row can be told
    // from the next.
    assign(m_addingSeed, m_addingSeed.get() + 1);
    assign(m_adding, open ? std::optional<QString>() : std::optional<QString>(id));
}

void TasksEditors::startAdding(const TaskList::Group& group)
{
    onMainThread();
    const QString id = group.id();
    // A plain row already open for this group is left alone, with its seed and any refusal. A row
    // that `addHere()` placed in one of the group's sections is not, and goes back to being the
    // group's plain row.
    if (m_adding.get() == id && !m_addingHere.get()) return;
    m_owner.writer().clearRefusal();
    assign(m_addingHere, std::optional<TaskList::Section>());
    assign(m_addingPhase, std::optional<QString>());
    assign(m_addingSeed, m_addingSeed.get() + 1);
    assign(m_adding, std::optional<QString>(id));
}

// Opens the row inside one section, with a phase if given. Unlike `startAdding()` it has no early
// return, so calling it again for the same section starts the row anew with a new seed.
void TasksEditors::addHere(const TaskList::Group& group, const TaskList::Section& section,
                           const std::optional<QString>& phase)
{
    onMainThread();
    m_owner.writer().clearRefusal();
    assign(m_addingHere, std::optional<TaskList::Section>(section));
    assign(m_addingPhase, phase);
    assign(m_addingSeed, m_addingSeed.get() + 1);
    assign(m_adding, std::optional<QString>(group.id()));
}

void TasksEditors::closeAdding()
{
    onMainThread();
    assign(m_adding, std::optional<QString>());
    assign(m_addingHere, std::optional<TaskList::Section>());
    assign(m_addingPhase, std::optional<QString>());
}

// Answers at once from what is known and lets the disk correct it later: `askTarget()` may start a
// check, and `changed()` follows if the answer differs. None means the group offers no place to
// write.
std::optional<NewTaskTarget> TasksEditors::newTaskTarget(const TaskList::Group& group) const
{
    onMainThread();
    const std::optional<RootPath> place = group.project ? group.project : group.folder;
    if (!place) return std::nullopt;
    const QString name = m_owner.preferences().newTasksName();
    // A project at the top of the watched folder has an empty path, and joining it as usual would
    // give the file a leading slash.
    const RootPath file{place->root, place->path.isEmpty() ? name : place->path + u'/' + name};

    // The lines ask for every group on every redraw: the disk is asked once per file and
    // library refresh, off this thread.
    auto known = m_targetFiles.find(file);
    // The first guess comes from the snapshot, so the row has an answer before the disk has been
    // asked. Without a snapshot the file counts as missing.
    if (known == m_targetFiles.end()) {
        const auto snapshot = m_owner.library().snapshot();
        known =
            m_targetFiles.insert(file, TargetFile{snapshot && snapshot->changed().contains(file)});
    }
    // No second question goes out while one is open, and none after it until the library's refresh
    // count moves on.
    if (!known->asking && known->refresh != m_owner.library().refreshes()) askTarget(file, *known);
    // Read only now, since `askTarget()` sets it to false straight away when the file has no
    // address.
    const bool exists = known->exists;

    if (exists) return NewTaskTarget{file, true};
    // Only a project may have its file created. A group with just a folder gets a target when the
    // file is already there, and a vault-only project is treated the same way.
    if (!group.project) return std::nullopt;
    if (const auto snapshot = m_owner.library().snapshot())
        if (const std::optional<ProjectInfo> project = snapshot->project(*group.project))
            if (project->project.isVaultOnly()) return std::nullopt;
    return NewTaskTarget{file, false};
}

void TasksEditors::askTarget(const RootPath& file, TargetFile& known) const
{
    // Stamped before the question goes out, also when there is no address, so redraws within the
    // same refresh do not ask again.
    known.refresh = m_owner.library().refreshes();
    const std::optional<QUrl> at = m_owner.detail().url(file);
    if (!at) {
        known.exists = false;
        return;
    }
    // Every question gets its own number, kept in the entry until it is answered; zero there means
    // none is open.
    const qint64 ask = ++m_targetAsks;
    known.asking = ask;
    // The answer lands in the cache a read filled; the editors are its owner either way.
    auto* self = const_cast<TasksEditors*>(this);
    OffThread::then(
        self, [path = at->toLocalFile()] { return Disk::isFile(path); },
        [self, file, ask](bool exists) { self->targetAnswered(file, ask, exists); });
}

void TasksEditors::targetAnswered(const RootPath& file, qint64 ask, bool exists)
{
    const auto known = m_targetFiles.find(file);
    // The entry may have been replaced since: a finished `addTask()` stores one with no open
    // question, so an older answer that the file is missing no longer matches and is dropped.
    if (known == m_targetFiles.end() || known->asking != ask) return;
    known->asking = 0;
    // An unchanged answer stays silent. Announcing it would make the view redraw for nothing.
    if (known->exists == exists) return;
    known->exists = exists;
    emit changed();
}

// Each file once, in the order its first section appears: sections in A, B, A give A, B.
std::vector<RootPath> TasksEditors::taskFiles(const TaskList::Group& group)
{
    std::vector<RootPath> files;
    for (const TaskList::Section& section : group.sections)
        if (std::find(files.begin(), files.end(), section.file) == files.end())
            files.push_back(section.file);
    return files;
}

// A file with no entry and a file stored with an empty name both give the top.
NewTask::Placement TasksEditors::lastPlacement(const RootPath& file) const
{
    const QString name = sectionsIn(m_defaults).value(fileKey(file)).toString();
    return name.isEmpty() ? NewTask::Placement::top() : NewTask::Placement::section(name);
}

void TasksEditors::remember(const NewTask::Placement& placement, const RootPath& file)
{
    onMainThread();
    // A heading placement is not stored, and the file's earlier entry stays as it was.
    if (placement.kind == NewTask::Placement::Kind::heading) return;
    // A top placement is stored as an empty name rather than removed: it reads back the same,
    // and the entry says the file was used.
    QVariantMap sections = sectionsIn(m_defaults);
    sections.insert(fileKey(file), placement.kind == NewTask::Placement::Kind::section
                                       ? placement.name
                                       : QString());
    m_defaults.setValue(kSections, sections);
}

// Adds the line to an existing file, or creates the file with it. The future holds none when the
// write went through and the text to show when it did not.
QFuture<std::optional<RefusalText>> TasksEditors::addTask(
    const QString& line, const RootPath& file, const std::optional<NewTask::Placement>& placement,
    const std::optional<QString>& named, bool creating)
{
    onMainThread();
    m_owner.writer().clearRefusal();
    std::vector<FileChange> changes;
    if (creating) {
        const std::optional<QString> text =
            NewTask::appending(line, QString(), NewTask::Placement::top());
        // A new file has no sections, so the placement is ignored here. Should `appending()`
        // decline, the file still gets the bare line with a line end.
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
    QPointer<TasksEditors> self(this);
    auto answered = [self, file, placement, named](
                        std::expected<qint64, WriteRefusal> result) -> std::optional<RefusalText> {
        const QString fileName = file.path.section(u'/', -1);
        if (result) {
            // The editors may be gone by now. The answer is still worked out, but the cache and
            // the stored placement are left alone.
            if (self) {
                // The write made the file: no answer still on its way may say otherwise.
                self->m_targetFiles.insert(
                    file, TargetFile{true, self->m_owner.library().refreshes(), 0});
                if (placement) self->remember(*placement, file);
            }
            return std::nullopt;
        }
        const WriteRefusal& refusal = result.error();
        // The section's name can be told only if the caller passed it in `named`. Other refusals
        // go to the writer for their wording, and a general text that offers to open the file
        // comes last.
        if (refusal.kind == WriteRefusal::Kind::notApplicable && refusal.message == kNoSection &&
            refusal.file == file && named) {
            RefusalText text;
            text.message = fileName + u" has no \u201C"_s + *named +
                           u"\u201D section now. Nothing was added."_s;
            return text;
        }
        if (self)
            if (auto text = self->m_owner.writer().refusalText(refusal)) return text;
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
    whenAnswered(m_owner.library().performing(u"Add Task"_s, changes), this,
                 [promise, answered](std::expected<qint64, WriteRefusal> result) {
                     // The result has to go in before `finish()`, as a finished promise takes no
                     // more results.
                     promise->addResult(answered(std::move(result)));
                     promise->finish();
                 });
    return answer;
}

// Picks the file that failures are logged to from the names in the tests file's folder. The bool
// says whether it exists; if false, `confirmRound()` creates it.
std::pair<RootPath, bool> TasksEditors::bugsFile(const RootPath& tests, const QStringList& names)
{
    const qsizetype slash = tests.path.lastIndexOf(u'/');
    // The slash is kept so that a name can be appended directly: app/tests.md gives "app/", and a
    // file at the top gives an empty string.
    const QString folder = slash < 0 ? QString() : tests.path.left(slash + 1);
    auto first = [&](WellKnownFile kind) -> std::optional<QString> {
        for (const QString& name : names)
            if (isNamed(name, quorlen::names(kind))) return name;
        return std::nullopt;
    };
    // A bugs file wins over a to-do file wherever each stands in the list. Among several names of
    // one kind, the first listed is taken.
    if (const auto found = first(WellKnownFile::bugs)) return {{tests.root, folder + *found}, true};
    if (const auto found = first(WellKnownFile::todo)) return {{tests.root, folder + *found}, true};
    return {{tests.root, folder + u"TODO.md"_s}, false};
}

void TasksEditors::openRound(const RootPath& file)
{
    onMainThread();
    // Counted before the address is checked, so even an opening that fails makes an earlier read
    // still on its way out of date.
    const qint64 ask = ++m_roundAsk;
    const std::optional<QUrl> at = m_owner.detail().url(file);
    if (!at) {
        m_owner.requests().beep();
        return;
    }
    const std::optional<QUrl> root = m_owner.library().url(file.root);
    // The files are read on the pool; an answer after the editor was opened again, changed or
    // closed is dropped.
    OffThread::then(
        this,
        [file, path = at->toLocalFile(),
         root = root ? std::optional<QString>(root->toLocalFile()) : std::nullopt] {
            return readRound(file, path, root);
        },
        [this, ask](std::optional<RoundDraft> draft) {
            if (ask != m_roundAsk) return;
            if (!draft) {
                m_owner.requests().beep();
                return;
            }
            assign(m_round, std::move(draft));
        });
}

bool TasksEditors::roundReady(const RoundDraft& draft)
{
    return !trimmedVersion(draft.version).isEmpty();
}

void TasksEditors::setRound(const std::optional<RoundDraft>& draft)
{
    onMainThread();
    // Any change, closing included, outdates a read still running. Otherwise its draft could
    // replace what was typed or reopen a closed editor.
    ++m_roundAsk;
    assign(m_round, draft);
}

void TasksEditors::confirmRound()
{
    onMainThread();
    if (!m_round.get()) return;
    // A copy, since the open draft can change while the write is on its way.
    const RoundDraft draft = *m_round.get();
    // A version of only blanks would name no round: the row offers no "New Round" for it.
    if (!roundReady(draft)) return;
    const QString version = trimmedVersion(draft.version);
    const QString date =
        m_owner.calendar().local(m_owner.timeSource().now()).date().toString(u"yyyy-MM-dd"_s);

    const QString path = draft.file.path;
    const bool clear = draft.clearResults;
    // The new round and the logged failures go to the library in one call under one name, so a
    // single answer covers both.
    std::vector<FileChange> changes{
        FileChange(draft.file, FileChange::Edit{[path, version, date, clear](const QString& text) {
                       return TestRound::newRound(text, path, version, date, clear);
                   }})};

    std::vector<TestRound::Test> failures;
    // With A, B and C failed, A logged, and A and B picked, only B is added. The logged check
    // keeps a failure from being entered twice.
    for (const TestRound::Test& test : draft.summary.failed())
        if (draft.picked.contains(test.label()) && !draft.logged.contains(test.label()))
            failures.push_back(test);
    if (!failures.empty()) {
        const std::optional<QString> ran = draft.summary.ran;
        const QString bugsPath = draft.bugs.path;
        // Fixed when the draft was read: an existing bugs file is edited from the text it has at
        // the write, a missing one is created from no text.
        if (draft.bugsExists)
            changes.emplace_back(
                draft.bugs,
                FileChange::Edit{[failures, ran, bugsPath](
                                     const QString& text) -> std::expected<QString, Refusal> {
                    return TestRound::logging(failures, ran, text, bugsPath);
                }});
        else
            changes.emplace_back(draft.bugs, FileChange::Create{TestRound::logging(
                                                 failures, ran, std::nullopt, bugsPath)});
    }

    QPointer<TasksEditors> self(this);
    whenAnswered(m_owner.library().performing(u"New Round"_s, changes), this,
                 [self](std::expected<qint64, WriteRefusal> result) {
                     if (!self) return;
                     if (result) return self->setRound(std::nullopt);
                     // The refusal goes into the draft open now, not the one that was sent, so
                     // edits made during the write are kept. If the editor was closed meanwhile,
                     // it is dropped.
                     std::optional<RoundDraft> open = self->m_round.get();
                     if (!open) return;
                     open->refusal = self->m_owner.writer().refusalText(result.error());
                     self->setRound(open);
                 });
}

void TasksEditors::openPhaseSquash(qsizetype index, const TaskList::Section& plan)
{
    onMainThread();
    const qint64 ask = ++m_squashAsk;
    auto fail = [this] { m_owner.requests().beep(); };
    // A section without phases or an index outside them beeps. The number was already taken, so an
    // earlier read is outdated here too.
    if (!plan.phases() || index < 0 || index >= qsizetype(plan.phases()->size())) return fail();
    const Plan::Phase& phase = (*plan.phases())[size_t(index)];
    const std::optional<QUrl> at = m_owner.detail().url(plan.file);
    if (!at) return fail();
    // The plan is read on the pool; an answer after the editor was opened again, changed or
    // closed is dropped.
    OffThread::then(
        this,
        [path = at->toLocalFile(), name = phase.name,
         line = phase.line]() -> std::optional<PhaseSquash::Preview> {
            const std::optional<QString> text = Disk::readText(path);
            if (!text) return std::nullopt;
            return PhaseSquash::preview(*text, name, line);
        },
        [this, ask, file = plan.file, name = phase.name,
         line = phase.line](std::optional<PhaseSquash::Preview> preview) {
            if (ask != m_squashAsk) return;
            if (!preview) {
                m_owner.requests().beep();
                return;
            }
            // Two different lines meet here: `line` is where the phase stands in the plan, while
            // `preview->line` is the proposed text that the editor starts with.
            assign(m_squashing, std::optional<PhaseSquashDraft>(PhaseSquashDraft{
                                    file, name, line, preview->line, preview->replaces, {}}));
        });
}

void TasksEditors::setSquashing(const std::optional<PhaseSquashDraft>& draft)
{
    onMainThread();
    ++m_squashAsk;
    assign(m_squashing, draft);
}

void TasksEditors::confirmPhaseSquash()
{
    onMainThread();
    if (!m_squashing.get()) return;
    const PhaseSquashDraft draft = *m_squashing.get();
    // Blanks alone are not accepted as the squashed line. Other text is written as typed, without
    // trimming.
    if (draft.text.trimmed().isEmpty()) return;
    const QString phase = draft.phase;
    const qsizetype line = draft.line;
    const QString squashed = draft.text;
    // The phase is named by both its heading and its line as they were at opening, and `squash()`
    // checks them against the text it is handed.
    const std::vector<FileChange> changes{
        FileChange(draft.file, FileChange::Edit{[phase, line, squashed](const QString& text) {
                       return PhaseSquash::squash(text, phase, line, squashed);
                   }})};
    QPointer<TasksEditors> self(this);
    whenAnswered(m_owner.library().performing(u"Squash Phase"_s, changes), this,
                 [self, draft](std::expected<qint64, WriteRefusal> result) {
                     if (!self) return;
                     if (!result) {
                         std::optional<PhaseSquashDraft> open = self->m_squashing.get();
                         if (!open) return;
                         open->refusal = self->m_owner.writer().refusalText(result.error());
                         self->setSquashing(open);
                         return;
                     }
                     // The editor closes first, whether or not there are notices to show the
                     // result in.
                     self->setSquashing(std::nullopt);
                     SquashNotices* notices = self->m_owner.notices();
                     if (!notices) return;
                     SquashNotices::Part part;
                     // This id ties the notice to its undo: `add()`, `attach()` and the callback
                     // below all use it.
                     part.id = QUuid::createUuid();
                     part.count = int(draft.replaces);
                     part.change = *result;
                     part.phase = draft.phase;
                     // The part is added before `attach()` refers to it by id.
                     notices->add(Kind::phase, part);
                     QPointer<SquashNotices> held(notices);
                     const QUuid id = part.id;
                     notices->attach(Kind::phase, id,
                                     self->m_owner.library().recordAppSide(true, [held, id] {
                                         // The callback can outlast the notices, so it holds a
                                         // guarded pointer and does nothing once they are gone.
                                         if (held) held->undid(Kind::phase, id);
                                     }));
                 });
}

// Stores the target as given; none clears it.
void TasksEditors::setRenaming(const std::optional<RenameTarget>& target)
{
    assign(m_renaming, target);
}

}  // namespace quorlen
