/*
 * Decides from a snapshot and plain values what the projects board shows, without touching a
 * widget. rows turns the project scopes into rows with health, plan and news, filters them by the
 * search and sorts them; content then splits that list into active and quiet and chooses the note.
 * content keeps the order it is given, so sorting has to come first.
 */
#include "Projects/ProjectBoardModel.h"

#include "Snapshot/IndexSnapshot.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorlen::ProjectBoardModel {

namespace {

QString rootName(const RootInfo& root)
{
    // An empty given name counts as none, and the last part of the folder's path is used instead.
    if (root.givenName && !root.givenName->isEmpty()) return *root.givenName;
    return QFileInfo(root.url.toLocalFile()).fileName();
}

QString folderText(const QString& rootName, const RootPath& project)
{
    if (project.path.isEmpty()) return rootName;
    return rootName + u'/' + project.path;
}

}  // namespace

QString folder(const IndexSnapshot& snapshot, const RootPath& project)
{
    for (const RootInfo& root : snapshot.roots())
        if (root.id == project.root) return folderText(rootName(root), project);
    // A root the snapshot does not know has an empty name: the project path "app" then reads
    // "/app", and an empty path gives an empty text.
    return folderText(QString(), project);
}

std::optional<Plan> plan(const IndexSnapshot& snapshot, const RootPath& project)
{
    // Paths are relative without a leading slash, so the root's own plan is "PLAN.md" and that of
    // "app" is "app/PLAN.md"; the key must match this form exactly to be found.
    const RootPath file{project.root,
                        project.path.isEmpty() ? u"PLAN.md"_s : project.path + u"/PLAN.md"_s};
    const auto found = snapshot.plans().find(file);
    if (found == snapshot.plans().end() || found->second.total() <= 0) return std::nullopt;
    return found->second;
}

std::vector<ProjectBoardRow> rows(const IndexSnapshot& snapshot,
                                  const std::vector<TaskList::NamedScope>& scopes,
                                  const SearchQuery& search, const NewsOf& news)
{
    QHash<QString, QString> rootNames;
    // The names are gathered once rather than looked up for each scope. If an id occurs twice the
    // first root wins, as it does in folder().
    for (const RootInfo& root : snapshot.roots())
        if (!rootNames.contains(root.id)) rootNames.insert(root.id, rootName(root));
    const QHash<RootPath, ProjectHealth>& health = snapshot.health();

    std::vector<ProjectBoardRow> made;
    made.reserve(scopes.size());
    for (const auto& [name, scope] : scopes) {
        if (!scope.isProject()) continue;
        const RootPath& ref = scope.project;
        QString folder = folderText(rootNames.value(ref.root), ref);
        if (!search.isEmpty() && !search.matches(QStringList{name, folder})) continue;
        ProjectBoardRow row;
        row.name = name;
        row.ref = ref;
        row.folder = std::move(folder);
        const auto found = health.constFind(ref);
        if (found != health.cend()) row.health = *found;
        row.plan = plan(snapshot, ref);
        // An empty `news` function means no news. A project without health is still asked about,
        // with a null pointer.
        row.news = news && news(ref, row.health ? &*row.health : nullptr);
        made.push_back(std::move(row));
    }

    const auto recent = [](const ProjectBoardRow& row) {
        return row.health ? row.health->recentActivity() : 0;
    };
    const auto last = [](const ProjectBoardRow& row) {
        // No known activity sorts as the earliest possible time, behind any dated project with the
        // same recent count.
        if (!row.health || !row.health->lastActivity) return std::numeric_limits<qint64>::min();
        return row.health->lastActivity->toMSecsSinceEpoch();
    };
    // The sort is stable, so full ties keep the scope order. With recent counts 3, 5, 3 the second
    // row comes first, and the two threes are ordered by their last activity.
    std::stable_sort(made.begin(), made.end(),
                     [&](const ProjectBoardRow& a, const ProjectBoardRow& b) {
                         const int ra = recent(a), rb = recent(b);
                         if (ra != rb) return ra > rb;
                         return last(a) > last(b);
                     });
    return made;
}

Content content(const Input& input, std::vector<ProjectBoardRow> rows, const QSet<RootPath>& quiet)
{
    Content made;
    // Without a snapshot the rows are not looked at, and suggestions stay off.
    if (!input.hasSnapshot) {
        made.note = QString::fromUtf8(readingText);
        return made;
    }
    // The query is judged through SearchQuery, as in the board, so both agree on what counts as no
    // search.
    const bool search = !SearchQuery(input.query).isEmpty();
    const bool folds = input.quietMode && !search && !quiet.isEmpty();
    for (ProjectBoardRow& row : rows) {
        if (folds && quiet.contains(row.ref))
            made.quiet.push_back(std::move(row));
        else
            made.active.push_back(std::move(row));
    }
    // While catching up, an empty list may still fill, so no note claims that there are no
    // projects. A search without a hit is reported even then.
    if (made.active.empty() && made.quiet.empty()) {
        if (search)
            made.note = QString::fromUtf8(noMatchText);
        else if (!input.catchingUp)
            made.note = QString::fromUtf8(noProjectsText);
    }
    made.suggestions = !search && input.suggestProjects;
    return made;
}

}  // namespace quorlen::ProjectBoardModel
