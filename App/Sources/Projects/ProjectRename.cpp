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
    if (snapshot)
        for (const ProjectInfo& other : snapshot->projects())
            if (other.ref != project.ref) others.push_back(other.project);
    return ProjectNameCheck(typed, project.project, others, reserved);
}

}  // namespace quorlen
