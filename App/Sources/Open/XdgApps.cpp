/*
 * Reads the desktop entries and the mimeapps lists into memory, then answers from them which apps
 * can open a type. `read` fills the entries, their order and the lists; the const methods look ids
 * up there, with `openWith` building on `defaultFor` and `appsFor`. `find` keeps nothing and goes
 * to the disk itself, so it works before a full reading exists. The entry pointers handed out
 * point into the object and must not outlive it.
 */
#include "Open/XdgApps.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The desktop id of a file found under an applications folder: its relative path with "/"
// turned into "-".
QString desktopID(const QString& folder, const QString& path)
{
    // The extra 1 skips the slash after the folder, so `folder` must come without a trailing one:
    // "kde/foo.desktop" below it gives "kde-foo.desktop".
    QString relative = path.mid(folder.size() + 1);
    relative.replace(u'/', u'-');
    return relative;
}

// "code*" matches "code.desktop" and "code-insiders.desktop"; plain "code" matches only the first.
bool matches(const QString& pattern, const QString& id)
{
    if (pattern.endsWith(u'*')) {
        const QStringView prefix = QStringView(pattern).chopped(1);
        return id.startsWith(prefix) && id.endsWith(u".desktop");
    }
    return id == pattern + u".desktop"_s;
}

}  // namespace

std::optional<DesktopEntry> XdgApps::load(const QString& path, const QString& id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<DesktopEntry> entry = DesktopEntry::parse(QString::fromUtf8(file.readAll()));
    if (!entry) return std::nullopt;
    entry->id = id.isEmpty() ? path.section(u'/', -1) : id;
    entry->location = path;
    return entry;
}

XdgApps XdgApps::read(const XdgDirs& dirs)
{
    XdgApps apps;
    QSet<QString> seen;  // ids settled by a folder earlier in the order, hidden ones included
    for (const QString& folder : dirs.applicationDirs()) {
        QStringList files;
        QDirIterator it(folder, {u"*.desktop"_s}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) files << it.next();
        // The iterator promises no order. Sorting keeps `m_order` stable and settles which file
        // wins when two in one folder share an id, as "a-b.desktop" and "a/b.desktop" do: the
        // first sorts ahead.
        files.sort();
        for (const QString& path : files) {
            const QString id = desktopID(folder, path);
            if (seen.contains(id)) continue;
            std::optional<DesktopEntry> entry = load(path, id);
            if (!entry) continue;  // a broken file lets the next folder's entry show
            // Marked before the hidden test, so that a hidden entry also blocks the same id in
            // later folders.
            seen.insert(id);
            if (entry->hidden) continue;
            apps.m_order << id;
            apps.m_entries.insert(id, std::move(*entry));
        }
    }
    for (const QString& list : dirs.mimeappsFiles()) {
        if (!QFile::exists(list)) continue;
        apps.m_lists.push_back(MimeApps::parse(readText(list)));
    }
    return apps;
}

std::optional<DesktopEntry> XdgApps::find(const XdgDirs& dirs, const QStringList& ids)
{
    const QStringList folders = dirs.applicationDirs();
    // The ids are the outer loop, so an earlier id in the last folder beats a later id in the
    // first.
    for (const QString& pattern : ids) {
        for (const QString& folder : folders) {
            QStringList names;
            if (pattern.endsWith(u'*')) {
                names = QDir(folder).entryList({pattern + u".desktop"_s}, QDir::Files, QDir::Name);
            } else {
                names << pattern + u".desktop"_s;
            }
            bool settled = false;
            for (const QString& name : names) {
                const QString path = folder + u"/"_s + name;
                if (!QFile::exists(path)) continue;
                std::optional<DesktopEntry> entry = load(path, name);
                if (!entry) continue;
                if (!entry->hidden) return entry;
                settled = true;  // hidden here: the id is gone, whatever lies below
            }
            // Leaves the folder loop for the next id. A file that exists but does not parse
            // settles nothing, and the search goes on in the next folder.
            if (settled && !pattern.endsWith(u'*')) break;
        }
    }
    return std::nullopt;
}

const DesktopEntry* XdgApps::entry(const QString& id) const
{
    const auto it = m_entries.constFind(id);
    return it == m_entries.cend() ? nullptr : &it.value();
}

const DesktopEntry* XdgApps::first(const QStringList& ids) const
{
    for (const QString& pattern : ids) {
        if (!pattern.endsWith(u'*')) {
            if (const DesktopEntry* found = entry(pattern + u".desktop"_s)) return found;
            continue;
        }
        QStringList hits;
        for (const QString& id : m_order)
            if (matches(pattern, id)) hits << id;
        // Hits arrive in folder order; sorting makes the lowest id win wherever it was found.
        hits.sort();
        if (!hits.isEmpty()) return entry(hits.first());
    }
    return nullptr;
}

const DesktopEntry* XdgApps::defaultFor(const QStringList& types) const
{
    // The type outranks the list: a default for text/markdown in the last list beats one for
    // text/plain in the first. Ids without a visible entry are passed over.
    for (const QString& type : types)
        for (const MimeApps& list : m_lists)
            for (const QString& id : list.defaults.value(type))
                if (const DesktopEntry* found = entry(id)) return found;
    const std::vector<const DesktopEntry*> associated = appsFor(types);
    return associated.empty() ? nullptr : associated.front();
}

std::vector<const DesktopEntry*> XdgApps::appsFor(const QStringList& types) const
{
    std::vector<const DesktopEntry*> apps;
    QSet<QString> listed;
    const auto add = [&](const QString& id) {
        if (listed.contains(id)) return;
        if (const DesktopEntry* found = entry(id)) {
            listed.insert(id);
            apps.push_back(found);
        }
    };
    for (const QString& type : types) {
        // An association removed in a list holds for the lists after it and for the entries.
        QSet<QString> removed;
        // A list's additions are taken before its own removals count, so an app it both adds and
        // removes stays. Removals hold for the current type alone; the app can still come in
        // through an ancestor type.
        for (const MimeApps& list : m_lists) {
            for (const QString& id : list.added.value(type))
                if (!removed.contains(id)) add(id);
            for (const QString& id : list.removed.value(type)) removed.insert(id);
        }
        // `entry(id)` cannot be null here, as `read` fills `m_order` and `m_entries` together.
        for (const QString& id : m_order)
            if (!removed.contains(id) && entry(id)->mimeTypes.contains(type)) add(id);
    }
    return apps;
}

std::vector<const DesktopEntry*> XdgApps::openWith(const QMimeType& type) const
{
    QStringList types{type.name()};
    types << type.allAncestors();
    const DesktopEntry* preferred = defaultFor(types);
    std::vector<const DesktopEntry*> rest;
    // Both calls return pointers into `m_entries`, so comparing addresses is enough to leave the
    // default out. `noDisplay` drops the others but not the default, which is put back in front
    // after sorting.
    for (const DesktopEntry* entry : appsFor(types))
        if (entry != preferred && !entry->noDisplay) rest.push_back(entry);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so apps whose names compare equal keep the order `appsFor` gave them.
    std::ranges::stable_sort(rest, [&](const DesktopEntry* a, const DesktopEntry* b) {
        return collator.compare(a->name, b->name) < 0;
    });
    if (preferred) rest.insert(rest.begin(), preferred);
    return rest;
}

}  // namespace quorlen
