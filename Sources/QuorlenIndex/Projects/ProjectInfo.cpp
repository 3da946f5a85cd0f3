/*
 * Turns stored project rows into records and works out how they relate. `make` fills what a single
 * row can tell; `settle` must follow once all records are gathered, because parents, and the
 * ownership that depends on them, need the whole list. The two name functions work on text alone
 * and serve sorting and display.
 */
#include "Projects/ProjectInfo.h"

#include "Paths/PathOrder.h"
#include "Projects/StandardOrder.h"

#include <QTimeZone>

namespace quorlen {

namespace {

// Fractions of a second are kept to the millisecond and the rest is cut off: 1.5 becomes 1500 ms.
QDateTime moment(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), QTimeZone::utc());
}

}  // namespace

ProjectInfo ProjectInfo::make(const ProjectRecord& row, const std::optional<QString>& givenName,
                              const QStringList& earlierNames)
{
    std::set<Project::Signal> found;
    for (const QString& name : row.signalNames)
        if (const auto signal = fromRaw<Project::Signal>(name)) found.insert(*signal);
    const QString folderName =
        row.name.isEmpty() ? PathOrder::lastComponent(row.path).toString() : row.name;

    ProjectInfo info;
    info.ref = RootPath{row.rootID, row.path};
    // The user's name only replaces the display name; the folder's name is passed along as well,
    // so the two can still be told apart.
    info.project = Project(givenName.value_or(folderName), row.path, std::move(found), folderName,
                           earlierNames);
    info.lastCommit = row.lastCommit;
    info.commits.reserve(row.commits.size());
    for (double seconds : row.commits) info.commits.push_back(moment(seconds));
    info.branch = row.branch;
    info.remote = row.remote;
    info.localCommits = row.localCommits.value_or(0);
    if (row.started) info.started = moment(*row.started);
    return info;
}

void ProjectInfo::settle(std::vector<ProjectInfo>& projects, const IndexSettings& settings,
                         const Promotions& promotions, const Ownership::OwnerOf& ownerOf)
{
    // Projects by place, so each one finds its parent by walking up its own folders.
    QHash<RootPath, size_t> byRef;
    byRef.reserve(qsizetype(projects.size()));
    // Indexes are stored rather than records; `projects` must not be reordered or resized while
    // this map is in use.
    for (size_t i = 0; i < projects.size(); ++i) byRef.insert(projects[i].ref, i);

    for (ProjectInfo& info : projects) {
        // Results of an earlier call are cleared first, so settling the same records again leaves
        // no old parent or flag behind.
        info.parent.reset();
        info.ownership = Ownership::top;
        info.promotedInConfig = false;
        info.canStopPromotion = false;

        if (!info.ref.path.isEmpty()) {
            QStringView folder = info.ref.path;
            // The walk starts one level up, so a project never finds itself. For a/b/c it tries
            // a/b, a and then the empty path; that last one is looked up before the loop ends, so
            // a project at the watched folder itself can be a parent.
            while (true) {
                folder = PathOrder::parent(folder);
                const auto it = byRef.constFind(RootPath{info.ref.root, folder.toString()});
                if (it != byRef.constEnd()) {
                    info.parent = projects[*it].ref;
                    break;
                }
                if (folder.isEmpty()) break;
            }
        }
        if (info.parent) {
            const ProjectInfo& parent = projects[byRef.value(*info.parent)];
            const Ownership inferred =
                Ownership::infer(info.remote, parent.remote, info.localCommits, ownerOf);
            const auto override = settings.ownership.constFind(info.ref);
            // No entry must stay distinct from a stored "not mine": the first leaves the inferred
            // answer alone, the second replaces it.
            info.ownership = inferred.overriddenBy(override == settings.ownership.constEnd()
                                                       ? std::nullopt
                                                       : std::optional<bool>(*override));
        }
        if (info.project.isPromoted()) {
            info.promotedInConfig = promotions.inConfig.contains(info.ref);
            // A promotion listed in the settings file cannot be stopped here, even when the user
            // also made it in the index.
            info.canStopPromotion = !info.promotedInConfig && promotions.inIndex.contains(info.ref);
        }
    }
}

bool ProjectInfo::nameOrder(QStringView a, QStringView b)
{
    const auto left = a.split(u'/', Qt::SkipEmptyParts);
    const auto right = b.split(u'/', Qt::SkipEmptyParts);
    const qsizetype shared = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < shared; ++i) {
        const int order = StandardOrder::compare(left[i], right[i]);
        if (order != 0) return order < 0;
    }
    return left.size() < right.size();
}

QString ProjectInfo::nestedName(const QString& name, QStringView path, const QString& outerName,
                                QStringView outerPath)
{
    QStringView rest = path;
    if (!outerPath.isEmpty()) rest = rest.sliced(std::min(rest.size(), outerPath.size() + 1));
    auto pieces = rest.split(u'/', Qt::SkipEmptyParts);
    // The last piece is the thing's own folder, which `name` stands for. For web/src/ui/button
    // inside "Shop" this leaves three folders and gives "Shop/…/ui/Button"; for web/button it
    // gives "Shop/web/Button".
    if (!pieces.isEmpty()) pieces.removeLast();

    QStringList parts{outerName};
    if (pieces.size() == 1)
        parts.append(pieces.front().toString());
    else if (pieces.size() >= 2)
        parts << QString(QChar(0x2026)) << pieces.last().toString();
    parts.append(name);
    return parts.join(QLatin1Char('/'));
}

}  // namespace quorlen
