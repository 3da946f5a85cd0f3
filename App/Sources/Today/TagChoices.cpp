/*
 * Turns a tag and its candidate projects into display names, a question and a list of answers. The
 * names from names() are passed to make(), which pairs them with the candidates by index, so both
 * must be in the same order. Nothing is linked or dismissed here: each answer carries a callback
 * for the caller's action.
 */
#include "Today/TagChoices.h"

#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"

namespace quorlen::TagChoices {

QStringList names(const std::vector<RootPath>& candidates, const IndexSnapshot* snapshot)
{
    std::vector<TaskList::NamedScope> scopes;
    if (snapshot) scopes = TaskList::scopes(*snapshot);
    QStringList made;
    for (const RootPath& candidate : candidates) {
        QString name;
        // Root and path must both match, as the same relative path can occur under two roots. The
        // first matching scope wins.
        for (const auto& [scopeName, scope] : scopes)
            if (scope.isProject() && scope.project.root == candidate.root &&
                scope.project.path == candidate.path) {
                name = scopeName;
                break;
            }
        if (name.isEmpty() && snapshot)
            if (const auto project = snapshot->project(candidate)) name = project->project.name;
        // The path "apps/site" gives "site"; a path without a slash is used whole.
        if (name.isEmpty()) name = candidate.path.section(QLatin1Char('/'), -1);
        made << name;
    }
    return made;
}

QString question(const QString& tag, qsizetype count)
{
    return QStringLiteral("**#%1** matches %2 projects. Which does it mean?").arg(tag).arg(count);
}

std::vector<Choice> make(const QString& tag, const std::vector<RootPath>& candidates,
                         const QStringList& names,
                         std::function<void(const RootPath& project)> link,
                         std::function<void()> dismiss)
{
    std::vector<Choice> made;
    made.push_back(Choice{QStringLiteral("Not Now"),
                          std::move(dismiss),
                          true,
                          QStringLiteral("Leave #%1 unlinked for now").arg(tag),
                          {}});
    auto project = [&](size_t at) {
        // Copied because the callback runs after make() has returned, when the caller's vector may
        // be gone.
        const RootPath candidate = candidates[at];
        // A list of names shorter than the candidates is allowed: the rest show their full path.
        const QString name = at < size_t(names.size()) ? names[qsizetype(at)] : candidate.path;
        return Choice{name,
                      [link, candidate] {
                          if (link) link(candidate);
                      },
                      true,
                      QStringLiteral("Link #%1 to this project").arg(tag),
                      {}};
    };
    // For candidates A, B, C the loop adds C and B, stopping at 1, and the next line adds A. With
    // no candidates only "Not Now" remains.
    for (size_t at = candidates.size(); at > 1; --at) made.push_back(project(at - 1));
    if (!candidates.empty()) made.push_back(project(0));
    return made;
}

}  // namespace quorlen::TagChoices
