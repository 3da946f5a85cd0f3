#include "Tasks/TasksController.h"

#include "Model/Disk.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/WellKnownFile.h"
#include "Mutations/PhaseSquash.h"
#include "Mutations/TestRound.h"
#include "Rows/SquashNotices.h"
#include "Tasks/WhenAnswered.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Kind = SquashNotices::Kind;

// Blanks at either end of a typed version: spaces and tabs.
QString trimmedVersion(const QString& version)
{
    qsizetype start = 0;
    qsizetype end = version.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(version[start])) ++start;
    while (end > start && blank(version[end - 1])) --end;
    return version.mid(start, end - start);
}

// Hands the library's undo entry to the notice part, or tells the notice there is none.
void attachWhenMade(QFuture<std::optional<QUuid>> made, QObject* context,
                    QPointer<SquashNotices> notices, Kind kind, QUuid part)
{
    whenAnswered(std::move(made), context, [notices, kind, part](std::optional<QUuid> entry) {
        if (!notices) return;
        if (entry)
            notices->attach(kind, part, *entry);
        else
            notices->unattached(kind, part);
    });
}

// The round editor's draft for the test file at the local path, read from the disk: the
// file's summary, its folder's bugs file and what that file already logs, and the version of
// the nearest changelog up to the watched folder at `root`. None when the file cannot be read
// or names no tests.
std::optional<RoundDraft> readRound(const RootPath& file, const QString& path,
                                    const std::optional<QString>& root)
{
    const std::optional<QString> text = TasksController::readText(path);
    if (!text) return std::nullopt;
    const TestRound::Summary summary = TestRound::summary(*text, file.path);
    if (summary.tests.empty()) return std::nullopt;

    const QString folder = QFileInfo(path).absolutePath();
    const auto [bugs, bugsExists] = TasksController::bugsFile(file, Disk::fileNames(folder));
    // The bugs file is one of the names listed in the test file's own folder.
    const std::optional<QString> bugsText =
        bugsExists ? TasksController::readText(QDir(folder).filePath(bugs.path.section(u'/', -1)))
                   : std::nullopt;

    QSet<QString> logged;
    QSet<QString> picked;
    for (const TestRound::Test& test : summary.failed()) {
        if (bugsText && TestRound::isLogged(test, *bugsText, bugs.path))
            logged.insert(test.label());
        else
            picked.insert(test.label());
    }

    const std::optional<QString> changelog = TasksController::changelogVersion(folder, root);

    RoundDraft draft;
    draft.file = file;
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

void TasksController::squash(const std::vector<IndexedItem>& items)
{
    onMainThread();
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    if (m_retryOnLine) {
        m_retryOnLine = {};
        emit rowStateChanged();
    }
    if (!m_notices) {
        m_library.squash(items, [] {});
        return;
    }
    SquashNotices::Part part;
    part.id = QUuid::createUuid();
    part.count = int(items.size());
    part.sorted = int(std::count_if(items.begin(), items.end(), [](const IndexedItem& item) {
        return item.item.kind == ItemKind::triage;
    }));
    part.awaitsAppSide = true;
    m_notices->add(Kind::tasks, part);
    QPointer<SquashNotices> notices(m_notices);
    const QUuid id = part.id;
    attachWhenMade(m_library.squash(items,
                                    [notices, id] {
                                        if (notices) notices->undid(Kind::tasks, id);
                                    }),
                   this, notices, Kind::tasks, id);
}

void TasksController::squashToday(const std::vector<IndexedItem>& items,
                                  TodaySquash::Copies& clipboard,
                                  const std::optional<TodaySquash::Draft>& draft,
                                  const std::optional<RootPath>& scope)
{
    onMainThread();
    if (!m_notices) return;
    const QSet<QUuid> copies = clipboard.squashOld(scope);
    if (draft && draft->squash) draft->squash();

    SquashNotices::Part part;
    part.id = QUuid::createUuid();
    part.count = int(items.size()) + int(copies.size()) + (draft ? 1 : 0);
    part.copies = copies;
    if (draft) part.draft = draft->file;
    if (part.count == 0) return;
    part.awaitsAppSide = true;
    m_notices->add(Kind::today, part);

    QPointer<SquashNotices> notices(m_notices);
    const QUuid id = part.id;
    TodaySquash::Copies* history = &clipboard;
    std::optional<TodaySquash::Draft> given = draft;
    std::function<void()> undo = [history, copies, given, notices, id] {
        history->undo(copies);
        if (given && given->unsquash) given->unsquash(given->file);
        if (notices) notices->undid(Kind::today, id);
    };
    if (!items.empty()) {
        attachWhenMade(m_library.squash(items, std::move(undo)), this, notices, Kind::today, id);
        return;
    }
    m_notices->attach(Kind::today, id, m_library.recordAppSide(false, std::move(undo)));
}

std::pair<RootPath, bool> TasksController::bugsFile(const RootPath& tests, const QStringList& names)
{
    const qsizetype slash = tests.path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : tests.path.left(slash + 1);
    auto first = [&](WellKnownFile kind) -> std::optional<QString> {
        for (const QString& name : names)
            if (isNamed(name, quorlen::names(kind))) return name;
        return std::nullopt;
    };
    if (const auto found = first(WellKnownFile::bugs)) return {{tests.root, folder + *found}, true};
    if (const auto found = first(WellKnownFile::todo)) return {{tests.root, folder + *found}, true};
    return {{tests.root, folder + u"TODO.md"_s}, false};
}

void TasksController::openRound(const RootPath& file)
{
    onMainThread();
    const qint64 ask = ++m_roundAsk;
    const std::optional<QUrl> at = m_detail->url(file);
    if (!at) {
        m_requests->beep();
        return;
    }
    const std::optional<QUrl> root = m_library.url(file.root);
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
                m_requests->beep();
                return;
            }
            assign(m_round, std::move(draft), &TasksController::editorsChanged);
        });
}

bool TasksController::roundReady(const RoundDraft& draft)
{
    return !trimmedVersion(draft.version).isEmpty();
}

void TasksController::setRound(const std::optional<RoundDraft>& draft)
{
    onMainThread();
    ++m_roundAsk;
    assign(m_round, draft, &TasksController::editorsChanged);
}

void TasksController::confirmRound()
{
    onMainThread();
    if (!m_round.get()) return;
    const RoundDraft draft = *m_round.get();
    // A version of only blanks would name no round: the row offers no "New Round" for it.
    if (!roundReady(draft)) return;
    const QString version = trimmedVersion(draft.version);
    const QString date = m_calendar.local(m_clock.now()).date().toString(u"yyyy-MM-dd"_s);

    const QString path = draft.file.path;
    const bool clear = draft.clearResults;
    std::vector<FileChange> changes{
        FileChange(draft.file, FileChange::Edit{[path, version, date, clear](const QString& text) {
                       return TestRound::newRound(text, path, version, date, clear);
                   }})};

    std::vector<TestRound::Test> failures;
    for (const TestRound::Test& test : draft.summary.failed())
        if (draft.picked.contains(test.label()) && !draft.logged.contains(test.label()))
            failures.push_back(test);
    if (!failures.empty()) {
        const std::optional<QString> ran = draft.summary.ran;
        const QString bugsPath = draft.bugs.path;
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

    QPointer<TasksController> self(this);
    whenAnswered(m_library.performing(u"New Round"_s, changes), this,
                 [self](std::expected<qint64, WriteRefusal> result) {
                     if (!self) return;
                     if (result) return self->setRound(std::nullopt);
                     std::optional<RoundDraft> open = self->m_round.get();
                     if (!open) return;
                     open->refusal = self->refusalText(result.error());
                     self->setRound(open);
                 });
}

void TasksController::openPhaseSquash(qsizetype index, const TaskList::Section& plan)
{
    onMainThread();
    const qint64 ask = ++m_squashAsk;
    auto fail = [this] { m_requests->beep(); };
    if (!plan.phases || index < 0 || index >= qsizetype(plan.phases->size())) return fail();
    const Plan::Phase& phase = (*plan.phases)[size_t(index)];
    const std::optional<QUrl> at = m_detail->url(plan.file);
    if (!at) return fail();
    // The plan is read on the pool; an answer after the editor was opened again, changed or
    // closed is dropped.
    OffThread::then(
        this,
        [path = at->toLocalFile(), name = phase.name,
         line = phase.line]() -> std::optional<PhaseSquash::Preview> {
            const std::optional<QString> text = readText(path);
            if (!text) return std::nullopt;
            return PhaseSquash::preview(*text, name, line);
        },
        [this, ask, file = plan.file, name = phase.name,
         line = phase.line](std::optional<PhaseSquash::Preview> preview) {
            if (ask != m_squashAsk) return;
            if (!preview) {
                m_requests->beep();
                return;
            }
            assign(m_squashing,
                   std::optional<PhaseSquashDraft>(
                       PhaseSquashDraft{file, name, line, preview->line, preview->replaces, {}}),
                   &TasksController::editorsChanged);
        });
}

void TasksController::setSquashing(const std::optional<PhaseSquashDraft>& draft)
{
    onMainThread();
    ++m_squashAsk;
    assign(m_squashing, draft, &TasksController::editorsChanged);
}

void TasksController::confirmPhaseSquash()
{
    onMainThread();
    if (!m_squashing.get()) return;
    const PhaseSquashDraft draft = *m_squashing.get();
    if (draft.text.trimmed().isEmpty()) return;
    const QString phase = draft.phase;
    const qsizetype line = draft.line;
    const QString squashed = draft.text;
    const std::vector<FileChange> changes{
        FileChange(draft.file, FileChange::Edit{[phase, line, squashed](const QString& text) {
                       return PhaseSquash::squash(text, phase, line, squashed);
                   }})};
    QPointer<TasksController> self(this);
    whenAnswered(m_library.performing(u"Squash Phase"_s, changes), this,
                 [self, draft](std::expected<qint64, WriteRefusal> result) {
                     if (!self) return;
                     if (!result) {
                         std::optional<PhaseSquashDraft> open = self->m_squashing.get();
                         if (!open) return;
                         open->refusal = self->refusalText(result.error());
                         self->setSquashing(open);
                         return;
                     }
                     self->setSquashing(std::nullopt);
                     SquashNotices* notices = self->m_notices;
                     if (!notices) return;
                     SquashNotices::Part part;
                     part.id = QUuid::createUuid();
                     part.count = int(draft.replaces);
                     part.change = *result;
                     part.phase = draft.phase;
                     notices->add(Kind::phase, part);
                     QPointer<SquashNotices> held(notices);
                     const QUuid id = part.id;
                     notices->attach(Kind::phase, id,
                                     self->m_library.recordAppSide(true, [held, id] {
                                         if (held) held->undid(Kind::phase, id);
                                     }));
                 });
}

}  // namespace quorlen
