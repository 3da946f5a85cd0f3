/*
 * Decides whether a typed project name may be used and what the rename card does next, without
 * changing anything itself. check() gathers the names to compare against and builds a verdict,
 * which submitting() then combines with the state of the index.
 */
#include "Projects/ProjectRename.h"

#include "Snapshot/IndexSnapshot.h"

using namespace Qt::StringLiterals;

namespace quorlen {

ProjectNameCheck ProjectRename::check(const QString& typed, const ProjectInfo& project,
                                      const std::shared_ptr<const IndexSnapshot>& snapshot)
{
    static const QSet<QString> reserved = {u"today"_s,      u"all tasks"_s,    u"all sites"_s,
                                           u"all copies"_s, u"all projects"_s, u"all"_s};
    std::vector<Project> others;
    // Without a snapshot there are no other projects, and only the reserved names are passed on.
    // The project itself is left out by its ref, not its name, so a namesake stays in.
    if (snapshot)
        for (const ProjectInfo& other : snapshot->projects())
            if (other.ref != project.ref) others.push_back(other.project);
    return ProjectNameCheck(typed, project.project, others, reserved);
}

ProjectRename::Submit ProjectRename::submitting(const ProjectNameCheck& verdict, bool indexOpen)
{
    // The verdict is tested first, so a refused name gives nothing even while the index is closed.
    if (!verdict.canRename) return Submit::nothing;
    return indexOpen ? Submit::rename : Submit::indexClosed;
}

ProjectRename::Submit ProjectRename::usingFolderName(bool indexOpen)
{
    return indexOpen ? Submit::rename : Submit::indexClosed;
}

bool ProjectRename::offersFolderName(const Project& project)
{
    return project.name != project.folderName;
}

QString ProjectRename::indexClosedNote()
{
    return u"The index isn't open."_s;
}

}  // namespace quorlen
