/*
 * Builds the keys, ids and titles by which a task list tells its rows, focus blocks and groups
 * apart, and gathers the list's finished rows. Focus blocks use the same key type as rows, with
 * "#focus" where a row has its anchor text. Apart from `finished`, which reads the list's groups
 * and folded rows, the functions here depend on their arguments alone.
 */
#include "TaskList/TaskList.h"

#include "Model/WellKnownFile.h"

#include <QChar>

namespace quorlen {

std::vector<TaskList::SharedItem> TaskList::finished() const
{
    std::vector<SharedItem> all;
    for (const Group& group : groups) {
        std::vector<SharedItem> some = group.finished();
        all.insert(all.end(), std::make_move_iterator(some.begin()),
                   std::make_move_iterator(some.end()));
    }
    // Folded rows go in last, so a row that is also in a group keeps its place there. They are
    // copied because they belong to the list, while each group's rows come from a temporary and
    // can be moved.
    all.insert(all.end(), foldedFinished.begin(), foldedFinished.end());
    QSet<Key> seen;
    std::vector<SharedItem> result;
    result.reserve(all.size());
    for (SharedItem& item : all) {
        // The key must be taken before the item is moved into the result.
        const Key itemKey = key(item);
        if (seen.contains(itemKey)) continue;
        seen.insert(itemKey);
        result.push_back(std::move(item));
    }
    return result;
}

// The line number is no part of the key, so a row keeps it when lines are added above. Items of
// one file with equal anchor text and heading share a key, and `finished` keeps just the first.
TaskList::Key TaskList::key(const IndexedItem& item)
{
    return {RootPath{item.root, item.item.path}, item.item.anchor.text, item.item.anchor.heading};
}

TaskList::Key TaskList::sectionKey(const RootPath& file, const QString& heading)
{
    return {file, QStringLiteral("#focus"), heading};
}

TaskList::Key TaskList::fileKey(const RootPath& file)
{
    return {file, QStringLiteral("#focus"), std::nullopt};
}

TaskList::Key TaskList::projectKey(const RootPath& project)
{
    return fileKey(project);
}

QString TaskList::promptIDOf(const Scope& scope)
{
    switch (scope.kind) {
        case Scope::Kind::today:
            return QStringLiteral("today");
        case Scope::Kind::all:
            return QStringLiteral("all");
        case Scope::Kind::project:
            break;
    }
    return scope.project.root + u'/' + scope.project.path;
}

QString TaskList::p0GroupTitle()
{
    return QString(QChar(0)) + QStringLiteral("p0");
}

QString TaskList::p0GroupID()
{
    return QStringLiteral("other/") + p0GroupTitle();
}

TaskList::Group TaskList::p0Group()
{
    Group group;
    group.title = p0GroupTitle();
    return group;
}

// With project "apps/site", "apps/site/docs/PLAN.md" becomes "docs/PLAN.md". A project that is
// itself the file gives an empty text.
QString TaskList::source(const RootPath& file, const std::optional<RootPath>& project)
{
    if (!project || project->root != file.root || project->path.isEmpty()) return file.path;
    if (file.path == project->path) return QString();
    // The slash check keeps "apps/site2/PLAN.md" out of "apps/site"; the size check comes first so
    // that `at` stays within the path.
    if (file.path.size() > project->path.size() && file.path.startsWith(project->path) &&
        file.path.at(project->path.size()) == u'/')
        return file.path.mid(project->path.size() + 1);
    return file.path;
}

namespace {

QString fileName(const QString& path)
{
    // Without a slash `lastIndexOf` gives -1, so the whole path is kept.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

QString TaskList::sectionTitle(const IndexedItem& item, const std::optional<IndexedItem>& heading)
{
    if (heading) return heading->item.displayText();
    const std::optional<QString>& section = item.item.section;
    if (!section) return fileName(item.item.path);
    if (section->compare(QStringLiteral("Open"), Qt::CaseInsensitive) == 0 &&
        matches(WellKnownFile::bugs, item.item.path))
        return fileName(item.item.path);
    return *section;
}

}  // namespace quorlen
