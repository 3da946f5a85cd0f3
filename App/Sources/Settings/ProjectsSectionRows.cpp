// The pure part of the projects section: which projects it lists and how they form rows.
#include "Settings/ProjectsSection.h"

#include "Ignore/IgnoreRules.h"
#include "Projects/StandardOrder.h"
#include "Snapshot/IndexSnapshot.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The folder a project sits in, relative to the watched folder; empty at its top.
QString parentOf(const QString& path)
{
    // "web/apps/site" gives "web/apps" and "site" gives the empty string. Empty parts are dropped,
    // so a doubled or trailing slash does not change the answer.
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) parts.removeLast();
    return parts.join(u'/');
}

}  // namespace

QString ProjectsSection::Row::id() const
{
    return (kind == Kind::project ? u"p:"_s : u"g:"_s) + key;
}

std::vector<ProjectsSection::Row> ProjectsSection::rows(const std::vector<ProjectInfo>& projects)
{
    // Counting needs a pass of its own: whether a project is folded depends on its siblings,
    // including those later in the list.
    QHash<QString, int> counts;
    QSet<QString> paths;
    paths.reserve(projects.size());
    for (const ProjectInfo& project : projects) {
        paths.insert(project.ref.path);
        ++counts[parentOf(project.ref.path)];
    }
    // A folder becomes a group when it is not the top, holds at least two projects directly and is
    // not a listed project itself. With "lib/a", "lib/b" and "tools/c", "lib" is a group and
    // "tools/c" stays a plain row; were "lib" listed too, "lib/a" and "lib/b" would be plain rows
    // as well.
    const auto kept = [&](const QString& key) {
        return !key.isEmpty() && counts.value(key) > 1 && !paths.contains(key);
    };

    std::vector<Row> result;
    // Maps a group's folder to its index in the result; an index stays valid when push_back
    // reallocates the vector, a pointer would not.
    QHash<QString, size_t> groups;
    for (const ProjectInfo& project : projects) {
        const QString key = parentOf(project.ref.path);
        if (!kept(key)) {
            result.push_back(Row{Row::Kind::project, project.ref.path, {project}});
            continue;
        }
        const auto found = groups.constFind(key);
        if (found != groups.constEnd()) {
            result[*found].projects.push_back(project);
            continue;
        }
        groups.insert(key, result.size());
        result.push_back(Row{Row::Kind::group, key, {project}});
    }
    // Sorting comes last because it moves rows and so outdates the indexes in the map. It orders
    // the rows alone: a group's members keep the order they were given in.
    std::stable_sort(result.begin(), result.end(),
                     [](const Row& a, const Row& b) { return StandardOrder::less(a.key, b.key); });
    return result;
}

std::vector<ProjectInfo> ProjectsSection::listed(const Library::Snapshot& full, const QString& root,
                                                 const std::optional<Library::IgnoreEdit>& pending)
{
    std::vector<ProjectInfo> result;
    if (!full) return result;
    QStringList hidden;
    if (pending)
        for (const QString& entry : pending->adding) hidden << IgnoreRules::folder(entry);
    // The added slash keeps the match to whole folder names: hiding "lib" hides "lib" and "lib/a"
    // but not "library".
    const auto isHidden = [&](const QString& path) {
        return std::any_of(hidden.begin(), hidden.end(), [&](const QString& folder) {
            return path == folder || path.startsWith(folder + u'/');
        });
    };
    for (const ProjectInfo& project : full->projects())
        if (project.ref.root == root && !project.ref.path.isEmpty() && !isHidden(project.ref.path))
            result.push_back(project);
    std::stable_sort(result.begin(), result.end(), [](const ProjectInfo& a, const ProjectInfo& b) {
        return StandardOrder::less(a.ref.path, b.ref.path);
    });
    return result;
}

QString ProjectsSection::label(const QString& path, const std::optional<QString>& under)
{
    // Under "lib", "lib/a" becomes "a/"; the + 1 skips the slash between them.
    if (under && path.startsWith(*under + u'/')) return path.mid(under->size() + 1) + u'/';
    return path + u'/';
}

}  // namespace quorlen
