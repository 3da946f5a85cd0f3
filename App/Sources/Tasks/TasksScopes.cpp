#include "Tasks/TasksScopes.h"

#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/Reply.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/WhenAnswered.h"
#include "WorkPool.h"

#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString& todayName()
{
    static const QString name = u"Today"_s;
    return name;
}

const QString& allName()
{
    static const QString name = u"All tasks"_s;
    return name;
}

// The kind a project shows in the picker, from the first of its signals that applies.
QString pickerKind(const ProjectInfo* info)
{
    if (!info) return u"folder"_s;
    const auto& signalSet = info->project.signalSet;
    if (signalSet.contains(Project::Signal::hugo) || signalSet.contains(Project::Signal::site))
        return u"site"_s;
    if (signalSet.contains(Project::Signal::git)) return u"repo"_s;
    if (signalSet.contains(Project::Signal::vault)) return u"vault"_s;
    return u"folder"_s;
}

// A snapshot of this many items has its facts made on the pool before the lists read them.
constexpr size_t largeSnapshot = 10000;

}  // namespace

TasksScopes::TasksScopes(Library& library, Preferences& preferences, const Clock& clock,
                         const Calendar& calendar, QObject* parent)
    : QObject(parent),
      m_library(library),
      m_preferences(preferences),
      m_clock(clock),
      m_calendar(calendar)
{
    connect(&m_library, &Library::refreshed, this, [this] { prepareFacts(); });
}

TasksSnapshotFacts& TasksScopes::facts(const std::shared_ptr<const IndexSnapshot>& snapshot) const
{
    if (!m_facts || !m_facts->isOf(*snapshot))
        releaseOnPool(std::exchange(m_facts, std::make_shared<TasksSnapshotFacts>(snapshot)));
    return *m_facts;
}

void TasksScopes::prepareFacts()
{
    Q_ASSERT(QThread::currentThread() == thread());
    const auto snapshot = m_library.snapshot();
    if (!snapshot || (m_facts && m_facts->isOf(*snapshot))) return;
    if (m_preparing) {
        m_prepareAgain = true;
        return;
    }
    m_preparing = true;
    // The picker's names and paths, the depths and the day's quiet projects take a few
    // milliseconds over thousands of projects: made here, the first picker after a snapshot
    // only copies them.
    // So are what every list request reads of the snapshot: the day's open focus keys, the
    // files being edited and the items the focus offers name.
    Reply<std::shared_ptr<TasksSnapshotFacts>> reply;
    WorkPool::instance()->start([snapshot, now = m_clock.now(), calendar = m_calendar, reply,
                                 sought = m_sought ? m_sought() : QList<TaskListKey>()] {
        auto made = prepared(snapshot, now, calendar);
        made->findItems(sought);
        reply(std::move(made));
    });
    whenAnswered(reply.future(), this, [this](std::shared_ptr<TasksSnapshotFacts> made) {
        factsMade(std::move(made), true);
    });
}

std::shared_ptr<TasksSnapshotFacts> TasksScopes::prepared(
    const std::shared_ptr<const IndexSnapshot>& snapshot, const QDateTime& now,
    const Calendar& calendar)
{
    auto made = std::make_shared<TasksSnapshotFacts>(snapshot);
    made->picker = pickerBase(*snapshot, *made);
    made->depths = depthsOf(*made);
    made->quiet(now, calendar);
    // What every Today list reads first: the day's #p0 and focus rows, and the files edited in
    // the last hour (whose change times are put in order once per snapshot).
    (void)made->p0(now, calendar, true, false);
    (void)made->openFocusKeys(now, calendar);
    (void)TaskList::editing(*snapshot, now);
    return made;
}

Library::Warm TasksScopes::warm()
{
    QPointer<TasksScopes> self(this);
    return [self, clock = &m_clock,
            calendar = m_calendar](const Library::Snapshot& snapshot) -> std::function<void()> {
        auto made = prepared(snapshot, clock->now(), calendar);
        return [self, made = std::move(made)] {
            if (self) self->factsMade(made, false);
        };
    };
}

void TasksScopes::factsMade(std::shared_ptr<TasksSnapshotFacts> made, bool prepare)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (prepare) m_preparing = false;
    const auto snapshot = m_library.snapshot();
    // Facts worked out meanwhile for the same snapshot are as good; an older snapshot's are
    // dropped.
    const bool current = snapshot && made->isOf(*snapshot);
    bool taken = false;
    if (current && !(m_facts && m_facts->isOf(*snapshot))) {
        // The facts let go of hold their snapshot's #p0 rows, which may be the last hold of
        // its items: they go on the pool.
        releaseOnPool(std::exchange(m_facts, std::move(made)));
        ++m_factsPrepared;
        m_following = 0;
        taken = true;
    }
    releaseOnPool(std::move(made));
    if (prepare && m_prepareAgain) {
        m_prepareAgain = false;
        prepareFacts();
    }
    if (!current || (taken && follow(*snapshot))) return;
    if (m_following == 0) emit factsReady();
}

bool TasksScopes::follow(const IndexSnapshot& snapshot)
{
    if (!m_follow || snapshot.items().size() < largeSnapshot) return false;
    FollowWork work = m_follow(*m_facts);
    if (!work) return false;
    const qint64 id = ++m_follows;
    m_following = id;
    Reply<std::function<void()>> reply;
    WorkPool::instance()->start([work = std::move(work), reply] { reply(work()); });
    whenAnswered(reply.future(), this, [this, id](const std::function<void()>& take) {
        // A later snapshot's facts taken up meanwhile have a follow-up of their own, or none:
        // this answer, of older facts, is let go of.
        if (m_following != id) return;
        if (take) take();
        m_following = 0;
        const auto latest = m_library.snapshot();
        if (latest && m_facts && m_facts->isOf(*latest)) emit factsReady();
    });
    return true;
}

bool TasksScopes::ready() const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot || snapshot->items().size() < largeSnapshot) return true;
    return m_facts && m_facts->isOf(*snapshot) && m_following == 0;
}

std::optional<TaskList::Scope> TasksScopes::scope(const QString& name) const
{
    if (name == todayName()) return TaskList::Scope::today();
    if (name == allName()) return TaskList::Scope::all();
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    return facts(snapshot).scope(name);
}

std::optional<QString> TasksScopes::scopeName(const TaskList::Scope& scope) const
{
    switch (scope.kind) {
        case TaskList::Scope::Kind::today:
            return todayName();
        case TaskList::Scope::Kind::all:
            return allName();
        case TaskList::Scope::Kind::project:
            break;
    }
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    return facts(snapshot).name(scope.project);
}

QStringList TasksScopes::projectScopeNames() const
{
    QStringList names;
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return names;
    for (const auto& [name, scope] : facts(snapshot).scopes())
        if (scope.isProject()) names << name;
    return names;
}

QHash<QString, int> TasksScopes::scopeDepths() const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    TasksSnapshotFacts& known = facts(snapshot);
    if (!known.depths) known.depths = depthsOf(known);
    return *known.depths;
}

QHash<QString, int> TasksScopes::depthsOf(TasksSnapshotFacts& known)
{
    QHash<QString, int> depths;
    QSet<RootPath> scoped;
    for (const auto& [name, scope] : known.scopes())
        if (scope.isProject()) scoped.insert(scope.project);
    for (const auto& [name, scope] : known.scopes()) {
        if (!scope.isProject()) continue;
        int depth = 0;
        const ProjectInfo* info = known.project(scope.project);
        std::optional<RootPath> parent = info ? info->parent : std::nullopt;
        // A chain that comes back on itself is walked once.
        QSet<RootPath> walked;
        while (parent && !walked.contains(*parent)) {
            walked.insert(*parent);
            if (scoped.contains(*parent)) ++depth;
            const ProjectInfo* up = known.project(*parent);
            if (!up) break;
            parent = up->parent;
        }
        depths.insert(name, depth);
    }
    return depths;
}

QSet<RootPath> TasksScopes::quietProjects() const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    const QDateTime now = m_clock.now();
    return facts(snapshot).quiet(now, m_calendar).quiet(m_preferences.staleDays(), now);
}

std::vector<PickerEntry> TasksScopes::pickerEntries() const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    TasksSnapshotFacts& known = facts(snapshot);
    if (!known.picker) known.picker = pickerBase(*snapshot, known);
    std::vector<PickerEntry> entries = *known.picker;
    if (m_preferences.quietMode()) {
        const QSet<RootPath> quiet = quietProjects();
        if (!quiet.isEmpty())
            for (PickerEntry& entry : entries) entry.quiet = quiet.contains(entry.ref);
    }
    return entries;
}

std::vector<PickerEntry> TasksScopes::pickerBase(const IndexSnapshot& snapshot,
                                                 TasksSnapshotFacts& known)
{
    std::vector<PickerEntry> entries;
    entries.reserve(known.scopes().size());
    // Each watched folder's name, worked out once.
    QHash<QString, QString> folders;
    const auto folderName = [&](const QString& id) {
        const auto found = folders.constFind(id);
        if (found != folders.cend()) return *found;
        QString name = id;
        if (const RootInfo* root = known.root(id))
            name = root->givenName ? *root->givenName
                                   : root->url.adjusted(QUrl::StripTrailingSlash).fileName();
        folders.insert(id, name);
        return name;
    };

    // Each entry's place: its watched folder's position, then the order of the scopes.
    std::vector<std::pair<qsizetype, qsizetype>> places;
    for (const auto& [name, scope] : known.scopes()) {
        if (!scope.isProject()) continue;
        const RootPath& ref = scope.project;
        const ProjectInfo* info = known.project(ref);
        PickerEntry entry;
        entry.ref = ref;
        entry.name = name;
        entry.kind = pickerKind(info);
        // One walk up the enclosing projects, deepest first, gives both the depth (the scopes
        // among them) and the nearest enclosing scope, which the path is shortened against.
        int depth = 0;
        std::optional<RootPath> parent = info ? info->parent : std::nullopt;
        // A chain that came back on itself would end after visiting every project once.
        for (size_t steps = 0; parent && steps < snapshot.projects().size(); ++steps) {
            if (known.isScope(*parent)) {
                if (depth == 0 && parent->contains(ref) && !(*parent == ref))
                    entry.shortPath =
                        parent->path.isEmpty() ? ref.path : ref.path.mid(parent->path.size() + 1);
                ++depth;
            }
            const ProjectInfo* up = known.project(*parent);
            if (!up) break;
            parent = up->parent;
        }
        entry.depth = depth;
        if (info)
            for (const QString& other : info->project.allNames())
                if (other != name) entry.otherNames << other;
        entry.folder = folderName(ref.root);
        const auto health = snapshot.health().constFind(ref);
        if (health != snapshot.health().cend()) entry.span = health->span;
        places.emplace_back(known.rootPosition(ref.root).value_or(snapshot.roots().size()),
                            qsizetype(entries.size()));
        entries.push_back(std::move(entry));
    }
    std::vector<qsizetype> order(entries.size());
    for (size_t at = 0; at < order.size(); ++at) order[at] = qsizetype(at);
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return places[size_t(a)] < places[size_t(b)]; });
    std::vector<PickerEntry> sorted;
    sorted.reserve(entries.size());
    for (qsizetype at : order) sorted.push_back(std::move(entries[size_t(at)]));
    return sorted;
}

}  // namespace quorlen
