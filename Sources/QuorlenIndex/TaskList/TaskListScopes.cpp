/*
 * Labels a snapshot's projects for choosing between them, finds a project by a name it no longer
 * carries, and dates a set of items by their files. Labels are settled over one list of entries in
 * stages: the plain or nested name, then a vault mark, then the folder, with names counted afresh
 * before each suffix. The entry points keep no state between calls and only read the snapshot.
 */
#include "Paths/PathOrder.h"
#include "TaskList/TaskList.h"

#include <QHash>

namespace quorlen {

namespace {

struct ScopeEntry {
    QString name;
    // The name before any suffix: the folder stage starts from it, so the place replaces a vault
    // mark rather than following it.
    QString plain;
    RootPath ref;
    bool isVault = false;
};

QHash<QString, int> counted(const std::vector<ScopeEntry>& entries)
{
    QHash<QString, int> counts;
    for (const ScopeEntry& entry : entries) ++counts[entry.name];
    return counts;
}

// The watched folder's given name, else its own name, else (when it is gone) its id.
QString folderLabel(const IndexSnapshot& snapshot, const QString& root)
{
    for (const RootInfo& info : snapshot.roots())
        if (info.id == root) return info.name();
    return root;
}

}  // namespace

std::vector<TaskList::NamedScope> TaskList::scopes(const IndexSnapshot& snapshot)
{
    // Parents are found by folder through a map: a lookup per project through the whole list
    // would make thousands of projects cost millions of comparisons.
    QHash<RootPath, const ProjectInfo*> byRef;
    byRef.reserve(qsizetype(snapshot.projects().size()));
    // The first project listed for a folder wins.
    for (const ProjectInfo& info : snapshot.projects())
        if (!byRef.contains(info.ref)) byRef.insert(info.ref, &info);
    std::vector<ScopeEntry> entries;
    for (const ProjectInfo& info : projects(snapshot)) {
        // Your own projects stay even when empty; others need at least one located item.
        if (!info.isYours() && snapshot.items(info.ref).located.empty()) continue;
        ScopeEntry entry;
        entry.plain = info.project.name;
        if (info.parent)
            if (const ProjectInfo* parent = byRef.value(*info.parent, nullptr))
                entry.plain = ProjectInfo::nestedName(info.project.name, info.ref.path,
                                                      parent->project.name, parent->ref.path);
        entry.name = entry.plain;
        entry.ref = info.ref;
        entry.isVault = info.project.isVaultOnly();
        entries.push_back(std::move(entry));
    }

    // Counted before any rename, so that marking one entry can't change the test for the next. A
    // project and a vault both called "Notes" become "Notes" and "Notes (vault)", which no longer
    // clash; two such vaults still do and go on to the folder stage.
    const QHash<QString, int> first = counted(entries);
    for (ScopeEntry& entry : entries)
        if (entry.isVault && first.value(entry.name) > 1) entry.name += QStringLiteral(" (vault)");
    const QHash<QString, int> second = counted(entries);
    for (ScopeEntry& entry : entries) {
        if (second.value(entry.name) < 2) continue;
        QString place = folderLabel(snapshot, entry.ref.root);
        const QStringView folder = PathOrder::parent(entry.ref.path);
        // Label "Work" and parent "a/b" give "Notes (Work/a/b)"; an empty parent gives "Notes
        // (Work)".
        if (!folder.isEmpty()) place += u'/' + folder.toString();
        entry.name = entry.plain + QStringLiteral(" (") + place + u')';
    }

    std::vector<NamedScope> result;
    result.reserve(entries.size());
    for (ScopeEntry& entry : entries)
        result.emplace_back(std::move(entry.name), Scope::of(std::move(entry.ref)));
    return result;
}

std::optional<RootPath> TaskList::formerScope(const QString& name, const IndexSnapshot& snapshot)
{
    std::optional<RootPath> found;
    for (const ProjectInfo& info : snapshot.projects()) {
        QStringList former;
        const std::optional<ProjectInfo> parent =
            info.parent ? snapshot.project(*info.parent) : std::nullopt;
        if (parent) {
            const auto nested = [&](const QString& own, const QString& outer) {
                return ProjectInfo::nestedName(own, info.ref.path, outer, parent->ref.path);
            };
            // Every pairing of an own and a parent name is tried below, so a rename of either is
            // found; pairings that spell the current name are left out.
            const QString current = nested(info.project.name, parent->project.name);
            for (const QString& own : info.project.allNames())
                for (const QString& outer : parent->project.allNames())
                    if (QString made = nested(own, outer); made != current)
                        former.append(std::move(made));
        } else {
            for (const QString& own : info.project.allNames())
                if (own != info.project.name) former.append(own);
        }
        if (!former.contains(name, Qt::CaseInsensitive)) continue;
        // A second match makes the name ambiguous, so neither project is given.
        if (found) return std::nullopt;
        found = info.ref;
    }
    return found;
}

std::optional<QDateTime> TaskList::activity(const std::vector<IndexedItem>& items,
                                            const IndexSnapshot& snapshot)
{
    std::optional<QDateTime> latest;
    QSet<RootPath> seen;
    for (const IndexedItem& indexed : items) {
        RootPath file{indexed.root, indexed.item.path};
        if (seen.contains(file)) continue;
        const QDateTime* changed = snapshot.changed().find(file);
        // Moves the file away, so it must follow the lookup.
        seen.insert(std::move(file));
        if (!changed) continue;
        if (!latest || *changed > *latest) latest = *changed;
    }
    return latest;
}

}  // namespace quorlen
