/*
 * Polls the clipboard's change count and turns new contents into entries of one history. A timer
 * tick runs check, which looks only at the offered types; with full access it goes on to read,
 * otherwise it leaves a waiting record. Text and files reach add in the same call, while images
 * are worked on off the thread and reach it later. Filing rests on the callbacks the panel sets,
 * which map names and paths to a listed scope. Squashing and undoing act on the same history and,
 * where notices are set, keep them in step.
 */
#include "Clipboard/ClipboardController.h"

#include "Clipboard.h"
#include "Clipboard/CopyMarker.h"
#include "Clipboard/RichText.h"
#include "Model/Clock.h"
#include "Model/OffThread.h"
#include "Rows/SquashNotices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace quorlen {

namespace {

const QString kAccessCardSeen = QStringLiteral("clipboard.accessCardSeen");
const QString kSavedAgentMap = QStringLiteral("clipboard.savedAgentMap");

}  // namespace

// The clipboard and the clock are held by reference and must outlive the controller. m_lastChange
// starts at the current count, so a plain tick ignores what was on the clipboard before; only the
// forced look in start() takes that in.
ClipboardController::ClipboardController(Platform::Clipboard& clipboard, const Clock& clock,
                                         ClipImageStore store, QObject* parent)
    : QObject(parent),
      m_clipboard(clipboard),
      m_clock(clock),
      m_store(std::move(store)),
      m_lastChange(clipboard.changeCount())
{
    // The history starts empty, so no entry refers to an image kept earlier.
    m_store.clear();
    m_timer.setInterval(pollInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { check(false); });
    // Tells the history where a place belongs now: itself while it is a listed scope, else the
    // innermost listed scope whose folder contains it, else nowhere.
    m_history.filed = [this](const RootPath& place) -> std::optional<RootPath> {
        const auto listed = scopes();
        for (const Scope& scope : listed)
            if (scope.place == place) return place;
        QString folder = rootFolder(place.root);
        if (!place.path.isEmpty()) folder += u'/' + place.path;
        return holding(folder, listed);
    };
}

void ClipboardController::setDefaults(QSettings* defaults)
{
    // Null is accepted: the access card's state is then kept in memory only.
    m_defaults = defaults;
    if (!defaults) return;
    const bool seen = defaults->value(kAccessCardSeen, false).toBool();
    if (seen != m_accessCardSeen) {
        m_accessCardSeen = seen;
        emit accessCardSeenChanged();
    }
    if (!defaults->contains(kSavedAgentMap)) return;
    const QVariantMap saved = defaults->value(kSavedAgentMap).toMap();
    // Removed before it is checked, so a malformed value is dropped too and not met again on the
    // next run.
    defaults->remove(kSavedAgentMap);
    const QVariant text = saved.value(QStringLiteral("text"));
    const QVariant date = saved.value(QStringLiteral("date"));
    bool number = false;
    // The date is stored as seconds since the epoch, with fractions: 1.5 becomes 1500 milliseconds
    // below.
    const double seconds = date.toDouble(&number);
    if (text.typeId() != QMetaType::QString || !number) return;
    Entry entry =
        ClipboardEntry::make(text.toString(), text.toString(), false,
                             QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC),
                             std::nullopt, ClipboardEntry::Inputs::forMedia());
    if (!entry.agents) return;
    // This replaces the whole history, so copies taken in before this call would be lost.
    m_history.entries = {std::move(entry)};
    changed();
}

void ClipboardController::setAccessCardSeen(bool seen)
{
    if (m_defaults) m_defaults->setValue(kAccessCardSeen, seen);
    if (seen == m_accessCardSeen) return;
    m_accessCardSeen = seen;
    emit accessCardSeenChanged();
}

void ClipboardController::setExpanded(std::optional<QUuid> id)
{
    if (m_history.expanded == id) return;
    m_history.expanded = id;
    emit expandedChanged();
}

std::optional<QString> ClipboardController::latest() const
{
    if (m_history.entries.empty()) return std::nullopt;
    const Entry& newest = m_history.entries.front();
    return newest.media ? summary(*newest.media) : newest.text;
}

// Before the first look m_lookedAt is empty, which differs from every count, so the first start
// forces a read. The timer may still be running after stop(), in which case nothing needs catching
// up.
void ClipboardController::start()
{
    if (m_timer.isActive()) return;
    // Only contents never looked at are taken in: a copy already read, squashed or removed
    // stays out, whatever emptied the history since.
    check(m_lookedAt != m_clipboard.changeCount());
    m_timer.start();
}

// Copies named by a live squash notice are handed to forget, and only then are the image paths
// asked for, so the prune goes by what the history still holds.
void ClipboardController::stop()
{
    QSet<QUuid> live;
    if (m_notices)
        if (const auto notice = m_notices->live(SquashNotices::Kind::copies, m_clock.now()))
            for (const SquashNotices::Part& part : notice->parts) live.unite(part.copies);
    m_history.forget(live);
    m_store.prune(m_history.imagePaths());
    // Polling goes on after stop only when the setting asks for it, reads work without focus and
    // access is always allowed; if one fails, the timer rests until start().
    const bool keep = keepCopiesClosed() && !m_clipboard.readsNeedFocus() &&
                      m_clipboard.access() == Platform::Clipboard::Access::alwaysAllow;
    if (!keep) m_timer.stop();
}

void ClipboardController::check(bool force)
{
    // Comes before every early return, so due copies are squashed even while the clipboard is
    // unchanged or denied.
    squashDue();
    const auto access = m_clipboard.access();
    // m_lastChange is left alone here. If the count goes from 7 to 9 while access is denied, the
    // first tick after access is granted still sees 9 as new.
    if (access == Platform::Clipboard::Access::alwaysDeny) {
        if (m_waiting) {
            m_waiting.reset();
            emit waitingChanged();
        }
        return;
    }
    const int count = m_clipboard.changeCount();
    if (!force && count == m_lastChange) return;
    // Recorded before the filters below, so contents that are skipped, this app's own or of no
    // kept kind are not examined again at each tick.
    m_lastChange = count;
    m_lookedAt = count;
    const QStringList types = m_clipboard.types();
    if (ClipTypes::skipped(types)) return;
    if ((m_ownChange && *m_ownChange == count) || m_clipboard.isOwn()) return;
    const auto kind = kindOf(types, keepImages());
    if (!kind) return;
    if (access == Platform::Clipboard::Access::alwaysAllow) {
        read(std::nullopt);
        return;
    }
    const QString words = *kind == ClipKind::image   ? QStringLiteral("an image")
                          : *kind == ClipKind::files ? QStringLiteral("a file")
                                                     : QStringLiteral("text");
    // Only the types have been asked for so far, not the data. The project is noted now, as it may
    // have changed by the time the copy is read.
    m_waiting = Waiting{words, count, currentProject()};
    emit waitingChanged();
}

// The outer optional says whether the caller chose a project at all: empty means the current
// project is used, while a set outer with an empty inner means no project on purpose.
void ClipboardController::read(std::optional<std::optional<RootPath>> project)
{
    const QStringList types = m_clipboard.types();
    const auto kind = kindOf(types, keepImages());
    if (kind == ClipKind::image) {
        readImage(project, types);
        return;
    }
    if (kind == ClipKind::files && readFiles(project)) return;
    const QString plainType =
        types.contains(ClipTypes::plainUtf8) ? ClipTypes::plainUtf8 : ClipTypes::plain;
    std::optional<QString> plain;
    if (ClipTypes::hasPlainText(types)) plain = QString::fromUtf8(m_clipboard.data(plainType));
    std::optional<QString> annotation;
    if (types.contains(ClipTypes::scope))
        annotation = QString::fromUtf8(m_clipboard.data(ClipTypes::scope));
    const auto marker = plain ? CopyMarker::parse(*plain) : std::nullopt;
    // The clipboard's own scope type wins; the scope in the text's marker counts only without it.
    if (!annotation && marker && marker->scope) annotation = marker->scope;
    const std::optional<RootPath> annotated =
        annotation ? placeAnnotated(*annotation) : std::nullopt;
    // The first rule that applies decides. An agents marker files under no project; an annotation
    // decides even when it matches no scope, so an unknown name never falls back to the current
    // project; then come the caller's choice and the current project.
    std::optional<RootPath> chosen;
    if (marker && marker->kind == CopyMarker::agents)
        chosen = std::nullopt;
    else if (annotation)
        chosen = annotated;
    else if (project)
        chosen = *project;
    else
        chosen = currentProject();
    ClipboardEntry::Inputs inputs = settings();
    std::optional<Entry> entry;
    // Rich text becomes Markdown only when it carries something Markdown shows; otherwise
    // the plain form is the copy.
    if (const auto runs = richRuns(types); runs && RichText::styled(*runs)) {
        inputs.rich = true;
        inputs.links = RichText::linked(*runs);
        entry = ClipboardEntry::make(ClipFormats::markdown(*runs),
                                     plain.value_or(RichText::plain(*runs)), true, m_clock.now(),
                                     chosen, inputs);
    } else {
        // A copy without rich styling and with nothing but white space adds no entry.
        if (!plain || plain->trimmed().isEmpty()) return;
        inputs.rich = false;
        inputs.links = false;
        entry = ClipboardEntry::make(*plain, *plain, false, m_clock.now(), chosen, inputs);
    }
    // Keeps the name of a place that could not be found: the path /w/blog leaves "blog", a plain
    // name stays as it is.
    if (annotation && !annotated)
        entry->unfiled =
            CopyMarker::isPath(*annotation) ? QFileInfo(*annotation).fileName() : *annotation;
    add(std::move(*entry));
}

// RTF is preferred to HTML. The first type present settles the result, and the others are not
// tried if it converts badly.
std::optional<std::vector<ClipFormats::Run>> ClipboardController::richRuns(
    const QStringList& types) const
{
    for (const QString& type : {ClipTypes::rtf, ClipTypes::applicationRtf})
        if (types.contains(type)) return RichText::fromRtf(m_clipboard.data(type));
    if (types.contains(ClipTypes::html))
        return RichText::fromHtml(QString::fromUtf8(m_clipboard.data(ClipTypes::html)));
    return std::nullopt;
}

// One address that is not a local file refuses the whole list, and since add comes last, nothing
// has been recorded when false is returned.
bool ClipboardController::readFiles(std::optional<std::optional<RootPath>> project)
{
    QStringList paths;
    for (const QByteArray& line : m_clipboard.data(ClipTypes::uriList).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        // In a URI list a line starting with # is a comment; trimming also removes the carriage
        // return that ends each line.
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        const QUrl url(QString::fromUtf8(trimmed));
        if (!url.isLocalFile()) return false;  // links, not files: the copy is read as its text
        paths << url.toLocalFile();
    }
    if (paths.isEmpty()) return false;
    // The paths keep their clipboard order, so the same two files listed the other way round give
    // a different key.
    const QString key = QStringLiteral("file:") + paths.join(u'\n');
    add(ClipboardEntry::make(ClipMedia{ClipFiles{paths, std::nullopt}}, key, m_clock.now(),
                             project ? *project : currentProject()));
    return true;
}

void ClipboardController::readImage(std::optional<std::optional<RootPath>> project,
                                    const QStringList& types)
{
    QString type;
    for (const QString& candidate : ClipTypes::images())
        if (types.contains(candidate)) {
            type = candidate;
            break;
        }
    const QByteArray bytes = m_clipboard.data(type);
    if (bytes.isEmpty()) return;
    // Judged from the types alone: browsers commonly put HTML beside an image they copy.
    const bool screenshot = !types.contains(ClipTypes::html);
    // Project, date and front app are settled before the work leaves the thread, so switching
    // projects meanwhile does not change how the image is filed.
    const std::optional<RootPath> filedUnder = project ? *project : currentProject();
    const QDateTime date = m_clock.now();
    const std::optional<QString> source = m_clipboard.frontApp();
    // Hashing, decoding and the cache write take milliseconds for a large image: off the
    // interface thread, the entry added when they are done.
    const ClipImageStore store = m_store;
    // The first function uses only captured values and no member; the second goes through add. An
    // empty result, from a failed decode or cache write, adds nothing.
    OffThread::then(
        this,
        [bytes, type, screenshot, source, store]() -> std::optional<std::pair<ClipMedia, QString>> {
            const QString key = ClipImageStore::key(bytes);
            // Measured on the clipboard's bytes before any decoding. Exactly 20971520 bytes still
            // pass; one more gives an entry that holds only the size.
            if (bytes.size() > imageLimit)
                return std::pair{ClipMedia{ClipTooLarge{bytes.size()}}, key};
            const auto data = ClipImageStore::normalised(bytes, type);
            if (!data) return std::nullopt;
            const auto facts = ClipImageStore::facts(data->bytes);
            if (!facts) return std::nullopt;
            const auto path =
                store.keep(data->bytes,
                           data->format == "jpeg" ? QStringLiteral("jpeg") : QStringLiteral("png"));
            if (!path) return std::nullopt;
            auto image = ClipImage::make(*facts, *path, data->bytes.size(), screenshot, source);
            if (!image) return std::nullopt;
            image->thumbnail = ClipImageStore::thumbnail(data->bytes);
            return std::pair{ClipMedia{*image}, key};
        },
        [this, date, filedUnder](std::optional<std::pair<ClipMedia, QString>> read) {
            if (read)
                add(ClipboardEntry::make(std::move(read->first), std::move(read->second), date,
                                         filedUnder));
        });
}

// The way in for each newly read copy. The prune must follow the insertion: an image's file is
// already written by then, and the earlier list of paths would not name it.
void ClipboardController::add(Entry entry)
{
    m_history.cleared = false;
    m_history.add(std::move(entry));
    m_store.prune(m_history.imagePaths());
    changed();
}

// Squashes what the schedule says is due by now. The notice is marked automatic, unlike the one
// squash() leaves, and carries the ids so that an undo can be matched to it.
void ClipboardController::squashDue()
{
    if (m_history.entries.empty()) return;
    const QSet<QUuid> gone = m_history.squashDue(m_clock.now(), schedule(), calendar);
    if (gone.isEmpty()) return;
    if (m_notices) {
        SquashNotices::Part part;
        part.id = QUuid::createUuid();
        part.count = static_cast<int>(gone.size());
        part.automatic = true;
        part.copies = gone;
        m_notices->add(SquashNotices::Kind::copies, part);
    }
    changed();
}

void ClipboardController::changed()
{
    emit entriesChanged();
}

std::vector<ClipboardController::Entry> ClipboardController::entriesIn(
    const std::optional<RootPath>& scope) const
{
    return m_history.in(scope);
}

void ClipboardController::squash(const std::optional<RootPath>& scope)
{
    // No scope means all copies. A copy waiting under project A goes with a squash of A or of
    // everything, but stays when B is squashed.
    const bool waitingGoes = m_waiting && (!scope || m_waiting->project == scope);
    if (m_history.in(scope).empty() && !m_waiting) return;
    const QSet<QUuid> gone = m_history.squash(scope, m_clock.now());
    if (!gone.isEmpty() && m_notices) {
        SquashNotices::Part part;
        part.id = QUuid::createUuid();
        part.count = static_cast<int>(gone.size());
        part.copies = gone;
        m_notices->add(SquashNotices::Kind::copies, part);
    }
    if (waitingGoes) {
        m_waiting.reset();
        emit waitingChanged();
    }
    changed();
    emit expandedChanged();
}

void ClipboardController::remove(const QUuid& id)
{
    if (m_history.remove(id, m_clock.now())) changed();
}

bool ClipboardController::undo()
{
    const auto ids = m_history.undo(m_clock.now());
    if (!ids) return false;
    if (m_notices) m_notices->undid(*ids);
    changed();
    return true;
}

// Unlike the undo without arguments, this one does not tell the notices.
void ClipboardController::undo(const QSet<QUuid>& copies)
{
    if (m_history.undo(copies, m_clock.now())) changed();
}

// Matches the exact name, case included; among equal names the first listed wins.
std::optional<RootPath> ClipboardController::placeNamed(const QString& name) const
{
    for (const Scope& scope : scopes())
        if (scope.name == name) return scope.place;
    return std::nullopt;
}

// A path is settled by its folder alone. Any other text is tried as a scope's name, then as a
// site's name, ignoring case; a site gives the scope that holds its folder, and one held by no
// scope is passed over for the next match.
std::optional<RootPath> ClipboardController::placeAnnotated(const QString& text) const
{
    const auto listed = scopes();
    if (CopyMarker::isPath(text)) return holding(CopyMarker::expand(text, home), listed);
    for (const Scope& scope : listed)
        if (scope.name.compare(text, Qt::CaseInsensitive) == 0) return scope.place;
    for (const Scope& site : sites())
        if (site.name.compare(text, Qt::CaseInsensitive) == 0) {
            QString folder = rootFolder(site.place.root);
            if (!site.place.path.isEmpty()) folder += u'/' + site.place.path;
            if (const auto found = holding(folder, listed)) return found;
        }
    return std::nullopt;
}

// Finds the innermost scope: with /w and /w/app listed, /w/app/src lies in both, and the longer
// folder, 6 characters against 2, wins. Of equal folders the first listed stays.
std::optional<RootPath> ClipboardController::holding(const QString& path,
                                                     const std::vector<Scope>& in) const
{
    std::optional<RootPath> best;
    qsizetype longest = -1;
    for (const Scope& scope : in) {
        // Cleaning drops a trailing slash, which would otherwise be doubled in the comparison
        // below. The path passed in is compared as given.
        QString folder = QDir::cleanPath(rootFolder(scope.place.root));
        if (!scope.place.path.isEmpty()) folder += u'/' + scope.place.path;
        // The added slash keeps /w/apple from counting as inside /w/app.
        const bool holds = path == folder || path.startsWith(folder + u'/');
        if (holds && folder.size() > longest) {
            best = scope.place;
            longest = folder.size();
        }
    }
    return best;
}

}  // namespace quorlen
