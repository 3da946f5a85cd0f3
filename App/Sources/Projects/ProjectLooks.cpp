/*
 * Remembers in the settings when each project folder was last looked at and which health flags
 * were seen then, and works out from that what is new. Questions go through load(), which fills
 * the maps in memory once; later changes are written back at once. news() asks hasNews() first,
 * then gathers the items dated after the last look and has newFlags() compare the current flags.
 * Asking for news does not move the last look; only look() does, so items stay news until it is
 * called.
 */
#include "Projects/ProjectLooks.h"

#include "Model/Clock.h"
#include "Model/Library.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QSettings>
#include <QTimeZone>
#include <QVariantMap>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// A numeric string or a bool does not count, although QVariant could convert either; load() treats
// both as a wrong shape.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

double seconds(const QDateTime& moment)
{
    return double(moment.toMSecsSinceEpoch()) / 1000.0;
}

QDateTime moment(double seconds)
{
    // Rounded, since a fraction times 1000 can land just under the whole millisecond and
    // truncation would then lose one.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), QTimeZone::utc());
}

}  // namespace

ProjectLooks::ProjectLooks(QSettings& settings, const Clock& clock)
    : m_settings(settings), m_clock(clock)
{
}

std::optional<QString> ProjectLooks::folderKey(const Library& library, const RootPath& project)
{
    if (!library.url(project.root)) return std::nullopt;
    return library.folder(project);
}

// The lambda keeps a reference, so the library must outlive this object.
ProjectLooks::Keys::Keys(const Library& library)
    : m_url([&library](const QString& root) { return library.url(root); })
{
}

std::optional<QString> ProjectLooks::Keys::of(const RootPath& project)
{
    auto base = m_bases.constFind(project.root);
    // An unknown folder is cached too, as nullopt, so its URL is not asked for again during the
    // life of this object.
    if (base == m_bases.cend()) {
        // As the library writes a folder's path: the watched folder's clean path first.
        const std::optional<QUrl> url = m_url(project.root);
        base = m_bases.insert(
            project.root, url ? std::optional(QDir::cleanPath(url->toLocalFile())) : std::nullopt);
    }
    if (!*base) return std::nullopt;
    if (project.path.isEmpty()) return **base;
    // With the base "/home/me/code" and the path "app" the key is "/home/me/code/app"; an empty
    // path gives the base itself, without a trailing slash.
    return **base + u'/' + project.path;
}

// Nothing is lost by dropping the maps, because each change was already written. If the stored
// start was removed, the next lastLooked() that needs it begins again from now.
void ProjectLooks::reload()
{
    m_loaded = false;
    m_looked.clear();
    m_since.reset();
    m_reviewed.clear();
}

void ProjectLooks::load()
{
    if (m_loaded) return;
    m_loaded = true;
    const QVariant looked = m_settings.value(QString::fromLatin1(lookedKey));
    if (looked.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = looked.toMap();
        // One entry of the wrong type discards the whole map: {"/a": 5.0, "/b": "x"} leaves "/a"
        // forgotten as well.
        bool whole = true;
        for (auto it = map.cbegin(); it != map.cend() && whole; ++it) {
            whole = isNumber(*it);
            if (whole) m_looked.insert(it.key(), it->toDouble());
        }
        if (!whole) m_looked.clear();
    }
    const QVariant since = m_settings.value(QString::fromLatin1(lookedSinceKey));
    if (isNumber(since)) m_since = since.toDouble();
    const QVariant reviewed = m_settings.value(QString::fromLatin1(reviewedFlagsKey));
    if (reviewed.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = reviewed.toMap();
        bool whole = true;
        for (auto it = map.cbegin(); it != map.cend() && whole; ++it) {
            // Both list types are accepted, and toList() below turns either into variants whose
            // types are then checked one by one.
            whole =
                it->typeId() == QMetaType::QVariantList || it->typeId() == QMetaType::QStringList;
            QStringList keys;
            if (whole)
                for (const QVariant& key : it->toList()) {
                    if (key.typeId() != QMetaType::QString) {
                        whole = false;
                        break;
                    }
                    keys << key.toString();
                }
            if (whole) m_reviewed.insert(it.key(), keys);
        }
        if (!whole) m_reviewed.clear();
    }
}

void ProjectLooks::writeLooked()
{
    QVariantMap map;
    for (auto it = m_looked.cbegin(); it != m_looked.cend(); ++it) map.insert(it.key(), *it);
    m_settings.setValue(QString::fromLatin1(lookedKey), map);
}

void ProjectLooks::writeReviewed()
{
    QVariantMap map;
    for (auto it = m_reviewed.cbegin(); it != m_reviewed.cend(); ++it)
        map.insert(it.key(), QVariant(*it).toList());
    m_settings.setValue(QString::fromLatin1(reviewedFlagsKey), map);
}

QDateTime ProjectLooks::lastLooked(const QString& folder)
{
    load();
    if (const auto found = m_looked.constFind(folder); found != m_looked.cend())
        return moment(*found);
    // The start is set once and shared by all folders without a look of their own, so activity
    // from before that moment is not news for them.
    if (!m_since) {
        m_since = seconds(m_clock.now());
        m_settings.setValue(QString::fromLatin1(lookedSinceKey), *m_since);
    }
    return moment(*m_since);
}

bool ProjectLooks::hasNews(const QString& folder, const ProjectHealth* health)
{
    // Returning here also keeps a project without activity from setting the shared start through
    // lastLooked().
    if (!health || !health->lastActivity) return false;
    return *health->lastActivity > lastLooked(folder);
}

// Signals of other kinds give no keys, so newFlags() never reports them. A missing setup gives one
// key per file, which lets a single added file be noticed.
QStringList ProjectLooks::flagKeys(const HealthSignal& signal)
{
    if (const auto* drift = std::get_if<HealthSignal::DocDrift>(&signal.value))
        return {u"drift:"_s + drift->doc};
    QStringList keys;
    if (const auto* missing = std::get_if<HealthSignal::MissingSetup>(&signal.value))
        for (const QString& file : missing->files) keys << u"missing:"_s + file;
    return keys;
}

void ProjectLooks::look(const QString& folder, const std::vector<HealthSignal>& flags,
                        const QDateTime& at)
{
    // Must come before the insert: otherwise the write would drop the stored looks of other
    // folders, and a later load could put old values over this one.
    load();
    m_looked.insert(folder, seconds(at));
    writeLooked();
    QStringList keys;
    for (const HealthSignal& flag : flags) keys << flagKeys(flag);
    // Replaces the earlier keys instead of adding to them, so a flag that was gone at this look
    // counts as new if it returns.
    m_reviewed.insert(folder, keys);
    writeReviewed();
}

std::vector<HealthSignal> ProjectLooks::newFlags(const QString& folder,
                                                 const std::vector<HealthSignal>& flags)
{
    load();
    const auto seen = m_reviewed.constFind(folder);
    if (seen == m_reviewed.cend()) {
        QStringList keys;
        for (const HealthSignal& flag : flags) keys << flagKeys(flag);
        m_reviewed.insert(folder, keys);
        writeReviewed();
        return {};
    }
    std::vector<HealthSignal> fresh;
    for (const HealthSignal& flag : flags) {
        const QStringList keys = flagKeys(flag);
        if (keys.isEmpty()) continue;
        const bool allSeen = std::all_of(keys.cbegin(), keys.cend(),
                                         [&](const QString& key) { return seen->contains(key); });
        // One unseen key is enough. If "missing:A" was seen and the signal now lists A and B, the
        // whole signal is returned, A included.
        if (!allSeen) fresh.push_back(flag);
    }
    return fresh;
}

std::optional<ProjectNews> ProjectLooks::news(const IndexSnapshot& snapshot,
                                              const RootPath& project, const QString& folder)
{
    const auto health = snapshot.health().constFind(project);
    const ProjectHealth* known = health == snapshot.health().cend() ? nullptr : &*health;
    // Also guards the use of known below, since hasNews() is false for a null pointer.
    if (!hasNews(folder, known)) return std::nullopt;
    ProjectNews news;
    news.since = lastLooked(folder);
    const ProjectLists& lists = snapshot.items(project);
    const auto take = [&](const ItemsView& items) {
        for (const IndexedItem& indexed : items) {
            // A tagged heading stands for the lines under it, which count on their own.
            if (indexed.item.source.kind == ItemSource::Kind::taggedHeading) continue;
            // This test and the next are independent, so an item that both appeared and was
            // finished after the last look goes into both lists.
            if (indexed.doneSince && !indexed.doneBeforeFirstRead &&
                *indexed.doneSince > news.since)
                news.done.push_back(indexed);
            if (indexed.openSince && *indexed.openSince > news.since) news.fresh.push_back(indexed);
        }
    };
    take(lists.located);
    take(lists.tagged);
    for (const HealthSignal& signal : known->signalList) {
        const auto* recent = std::get_if<HealthSignal::Recency>(&signal.value);
        // A recency signal is worth flagging only when stale; signals of every other kind are
        // kept.
        if (!recent || recent->stale) news.flagged.push_back(signal);
    }
    news.flags = newFlags(folder, news.flagged);
    return news;
}

}  // namespace quorlen
