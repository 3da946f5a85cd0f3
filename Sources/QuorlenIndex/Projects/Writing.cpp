/*
 * Picks a project's writing style from its signals and tells by path which files are left out.
 */
#include "Projects/Writing.h"

#include "Model/WellKnownFile.h"
#include "Parsers/TaskFormat.h"

namespace quorlen::Writing {

Style style(const Project& project)
{
    // The order of the tests settles mixed signals: a site kept in git gives none, a vault kept in
    // git gives notes.
    const auto& found = project.signalSet;
    if (found.contains(Project::Signal::hugo) || found.contains(Project::Signal::site))
        return Style::none;
    if (found.contains(Project::Signal::vault)) return Style::notes;
    if (found.contains(Project::Signal::git)) return Style::docs;
    return Style::notes;
}

bool isLeftOut(QStringView path)
{
    if (TaskFormat::isChangelog(path, {})) return true;
    for (WellKnownFile kind : allCases<WellKnownFile>())
        if (isNamed(path, names(kind))) return true;
    return false;
}

}  // namespace quorlen::Writing
