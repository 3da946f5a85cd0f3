/*
 * Holds the item shown in the focus detail and derives from it what the detail displays: its place
 * name, the prose under its heading, its file's address and the wiki links around it. The item is
 * stored as it was when opened, and `detailFocus()` looks it up again in the latest snapshot.
 * Paths joined to a watched folder go through `inside()` before they become addresses. Prose takes
 * two rounds: the first call starts a read and returns empty, then the answer fills the cache and
 * `changed()` tells callers to ask again.
 */
#include "Tasks/TasksDetail.h"

#include "Tasks/TasksController.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/WhenAnswered.h"

#include "Markdown/WikiLink.h"
#include "Model/Disk.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Mutations/SectionFocus.h"

#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Prose kept for this many headings; the next one empties the cache first.
constexpr qsizetype proseKept = 40;

// Root, path, anchor text and heading must all agree. Nothing else is compared, so an item whose
// other facts changed since it was opened is still found.
bool sameKey(const IndexedItem& item, const TaskListKey& key)
{
    return item.root == key.file.root && item.item.path == key.file.path &&
           item.item.anchor.text == key.text && item.item.anchor.heading == key.heading;
}

// The path inside the folder, or none when it would lead out of it.
std::optional<QString> inside(const QString& folder, const QString& path)
{
    const QString base = QDir::cleanPath(folder);
    // Cleaning after the join folds any "..": folder /a/b with path ../c becomes /a/c, which the
    // next test turns away.
    const QString joined = QDir::cleanPath(base + u'/' + path);
    // The slash after the base keeps a sibling out: /a/bc starts with /a/b but not with /a/b/. A
    // base of "/" already ends in one, and a second would match nothing.
    if (joined == base || joined.startsWith(base == u"/"_s ? base : base + u'/')) return joined;
    return std::nullopt;
}

}  // namespace

TasksDetail::TasksDetail(TasksController& owner, Library& library, TasksRequests& requests,
                         QObject* parent)
    : QObject(parent), m_owner(owner), m_library(library), m_requests(requests)
{
}

void TasksDetail::setDetailItem(const std::optional<IndexedItem>& item)
{
    if (m_detailItem.set(item)) emit changed();
}

void TasksDetail::setDetailMetaOpen(bool open)
{
    if (m_detailMetaOpen.set(open)) emit changed();
}

void TasksDetail::openDetail(const IndexedItem& item, PanelState& state)
{
    // The item is set before the panel is told to open, so `detailItem()` already answers for the
    // new focus.
    setDetailItem(item);
    m_owner.focusQueue().cancelTickAll();
    setDetailMetaOpen(false);
    state.openFocusDetail(placeName(item, &state));
}

// None only when no item is set. Without a snapshot, or when the item is no longer in it, the
// stored copy is returned, so the detail keeps showing what it had.
std::optional<IndexedItem> TasksDetail::detailFocus() const
{
    const auto& item = m_detailItem.get();
    if (!item) return std::nullopt;
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return item;
    const TaskListKey key = TaskList::key(*item);
    if (!item->fileFocus) {
        for (const IndexedItem& candidate : snapshot->items())
            if (sameKey(candidate, key)) return candidate;
        return item;
    }
    // A file focus is looked for in the queue of a freshly built list over all scopes, not among
    // the snapshot's items.
    const auto all = m_owner.list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                                  std::nullopt, std::nullopt, false, m_owner.timeSource().now());
    if (!all) return item;
    for (const IndexedItem& entry : all->queue)
        if (TaskList::key(entry) == key) return entry;
    return item;
}

// `state` may be null; a focus with `p0s` then reads as "Today". Other items take their project's
// name, then the name given to their watched folder, then that folder's own name, and an empty
// string when the root is unknown.
QString TasksDetail::placeName(const IndexedItem& item, const PanelState* state) const
{
    if (item.fileFocus && item.fileFocus->p0s) {
        if (state && state->tab() == PanelState::Tab::tasks &&
            m_owner.scopes().scope(state->scope(PanelState::Tab::tasks)) == TaskList::Scope::all())
            return u"All"_s;
        return u"Today"_s;
    }
    if (const auto snapshot = m_library.snapshot(); snapshot && item.project)
        if (const ProjectInfo* info = m_owner.scopes().facts(snapshot).project(*item.project))
            return info->project.name;
    // The trailing slash is stripped because `QUrl::fileName()` is empty for an address that ends
    // in one.
    for (const Library::Root& root : m_library.roots())
        if (root.info.id == item.root)
            return root.info.givenName
                       ? *root.info.givenName
                       : root.info.url.adjusted(QUrl::StripTrailingSlash).fileName();
    return {};
}

std::optional<QUrl> TasksDetail::url(const RootPath& file) const
{
    const std::optional<QUrl> folder = m_library.url(file.root);
    if (!folder) return std::nullopt;
    const auto path = inside(folder->toLocalFile(), file.path);
    if (!path) return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

QString TasksDetail::prose(const IndexedItem& item)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!item.fileFocus || !item.fileFocus->heading) return {};
    const RootPath file{item.root, item.item.path};
    const std::optional<QUrl> at = url(file);
    if (!at) return {};
    double edited = 0;
    if (const auto snapshot = m_library.snapshot()) {
        if (const QDateTime* found = snapshot->changed().find(file))
            edited = double(found->toMSecsSinceEpoch()) / 1e3;
    }
    const SectionFocus::Heading& heading = *item.fileFocus->heading;
    const QString key = file.root + u'/' + file.path + u'#' + QString::number(heading.line) + u'@' +
                        QString::number(edited, 'g', QLocale::FloatingPointShortest);
    const auto cached = m_proseCache.constFind(key);
    // An empty text counts as cached too, so a file that could not be read is not tried again on
    // each call with the same key.
    if (cached != m_proseCache.cend()) return *cached;
    if (m_proseReading.contains(key)) return {};

    // The file is read on the pool; the prose shows once it is in.
    m_proseReading.insert(key);
    // The job carries copies of all it needs, so it touches no member from the pool's thread.
    auto read = [path = at->toLocalFile(), title = heading.title, line = heading.line] {
        const std::optional<QByteArray> bytes = Disk::read(path);
        if (!bytes) return QString();
        return SectionFocus::prose(title, line, QString::fromUtf8(*bytes));
    };
    whenAnswered(OffThread::run(std::move(read)), this, [this, key](const QString& text) {
        m_proseReading.remove(key);
        // Clearing comes before the insert, so the text that just arrived survives it.
        if (m_proseCache.size() > proseKept) m_proseCache.clear();
        m_proseCache.insert(key, text);
        emit changed();
    });
    return {};
}

std::optional<WikiNotes> TasksDetail::wikiNotes(const QString& root) const
{
    const std::optional<QUrl> folder = m_library.url(root);
    const auto snapshot = m_library.snapshot();
    if (!folder || !snapshot) return std::nullopt;
    const auto notes = snapshot->notes().constFind(root);
    if (notes == snapshot->notes().cend()) return std::nullopt;
    const QString base = folder->toLocalFile();
    WikiNotes made;
    // Both functions hold their own copies of the folder and note paths, so they work on after
    // this snapshot has been replaced.
    made.resolve = [base, paths = *notes](const QString& note) -> std::optional<QUrl> {
        const std::optional<QString> path = WikiLink::resolve(note, paths);
        if (!path) return std::nullopt;
        const auto file = inside(base, *path);
        if (!file) return std::nullopt;
        return QUrl::fromLocalFile(*file);
    };
    made.open = [requests = QPointer<TasksRequests>(&m_requests), root, base](const QUrl& url) {
        if (!requests) return;
        const QString clean = QDir::cleanPath(base);
        const QString file = QDir::cleanPath(url.toLocalFile());
        if (!file.startsWith(clean + u'/')) return;
        // The extra one skips the slash: with base /v, /v/a/b.md opens as a/b.md.
        requests->open(RootPath{root, file.mid(clean.size() + 1)}, std::nullopt, std::nullopt);
    };
    return made;
}

std::optional<IndexedItem> TasksDetail::projectTally(const RootPath& project) const
{
    // A focus the controller already has is preferred; only without one is a tally built from the
    // snapshot.
    if (auto found = m_owner.focus(project)) return found;
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    return TaskList::projectFocus(project, {}, {}, {}, *snapshot, m_owner.timeSource(),
                                  m_owner.calendar());
}

}  // namespace quorlen
