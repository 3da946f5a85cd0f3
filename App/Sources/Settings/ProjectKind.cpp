/*
 * Turns a project's set of signals into the one symbol and label that its row shows.
 */
#include "Settings/ProjectKind.h"

using namespace Qt::StringLiterals;

namespace quorlen {

ProjectKind ProjectKind::kind(const Project& project)
{
    const auto has = [&](Project::Signal signal) { return project.signalSet.contains(signal); };
    // The order settles projects with several signals: a vault that is also a git repo reads as a
    // vault.
    if (has(Project::Signal::vault)) return {u"shippingbox"_s, u"Obsidian vault"_s};
    if (has(Project::Signal::hugo)) return {u"globe"_s, u"Hugo site"_s};
    if (has(Project::Signal::site)) return {u"globe"_s, u"Site inside a project"_s};
    if (has(Project::Signal::git)) return {u"arrow.triangle.branch"_s, u"Git repo"_s};
    return {u"folder"_s, u"Folder you made a project"_s};
}

}  // namespace quorlen
