/*
 * Turns a suggested folder into a card with a sentence, a reason and two answers. The sentence
 * uses the folder's short name and looks through the snapshot for others that end the same, adding
 * a parent's name if there is one. Names carry bold markers meant for text(), which wraps the
 * whole in a pair of its own. A null snapshot is allowed and gives the plain name.
 */
#include "Posts/BlogSuggestionCard.h"

#include "Cards/SuggestionCard.h"
#include "Snapshot/IndexSnapshot.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::BlogSuggestionCard {

namespace {

QString lastPart(const QString& path)
{
    // Empty parts are skipped, so a trailing slash does no harm: "work/blog/" gives "blog".
    return path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

bool clashes(const RootPath& folder, const QString& last, const IndexSnapshot& snapshot)
{
    const auto other = [&](const BlogSuggestion& suggestion) {
        const RootPath& each = suggestion.folder;
        // The folder itself is usually among the suggestions and must not count as its own rival.
        if (each.root == folder.root && each.path == folder.path) return false;
        return lastPart(each.path) == last;
    };
    return std::ranges::any_of(snapshot.blogSuggestions(), other) ||
           std::ranges::any_of(snapshot.hidden().blogSuggestions, other);
}

}  // namespace

QString name(const RootPath& folder, const IndexSnapshot* snapshot)
{
    if (folder.path.isEmpty()) {
        // A watched folder has no path part to show, so its root id stands in when there is no
        // snapshot or the root isn't found in it.
        if (!snapshot) return folder.root;
        for (const RootInfo& root : snapshot->roots()) {
            if (root.id != folder.root) continue;
            if (root.givenName && !root.givenName->isEmpty()) return *root.givenName;
            return QFileInfo(root.url.toLocalFile()).fileName();
        }
        return folder.root;
    }
    const QString last = lastPart(folder.path);
    if (!snapshot || !clashes(folder, last, *snapshot)) return last;
    std::vector<RootPath> projects;
    for (const ProjectInfo& project : snapshot->projects())
        if (!(project.ref.root == folder.root && project.ref.path == folder.path))
            projects.push_back(project.ref);
    QString parent;
    if (const auto container = IndexSnapshot::deepest(projects, folder))
        if (const auto project = snapshot->project(*container)) parent = project->project.name;
    // With no named project around it, the first part of the path serves: "work/site/blog" gives
    // "work".
    if (parent.isEmpty()) parent = folder.path.section(u'/', 0, 0, QString::SectionSkipEmpty);
    if (parent.isEmpty()) return last;
    // The markers close and reopen the bold of text(): "blog" in "Shop" becomes "**blog** in
    // **Shop** looks like a blog".
    return last + u"** in **"_s + parent;
}

QString why(const BlogSuggestion& suggestion)
{
    if (suggestion.astro)
        return u"An Astro content collection of "_s + QString::number(suggestion.posts) +
               (suggestion.posts == 1 ? u" post"_s : u" posts"_s) +
               u", one of the site's several."_s;
    return QString::number(suggestion.dated) + u" of its "_s + QString::number(suggestion.posts) +
           u" Markdown files are dated, by date: or by their names."_s;
}

QString text(const BlogSuggestion& suggestion, const IndexSnapshot* snapshot)
{
    return u"**"_s + name(suggestion.folder, snapshot) + u"** looks like a blog"_s;
}

SuggestionCard* make(const BlogSuggestion& suggestion, const IndexSnapshot* snapshot, Acts acts,
                     QWidget* parent)
{
    // Copied because the answers may be given long after the suggestion passed in is gone.
    const RootPath folder = suggestion.folder;
    std::vector<Choice> choices;
    choices.push_back({u"Not Now"_s,
                       [dismiss = acts.dismiss, folder] {
                           // An act that was left empty makes its button do nothing here.
                           if (dismiss) dismiss(folder);
                       },
                       true,
                       std::nullopt,
                       {}});
    choices.push_back({u"Treat as Blog"_s,
                       [treat = acts.treatAsBlog, folder] {
                           if (treat) treat(folder);
                       },
                       true,
                       std::nullopt,
                       {}});
    auto* card =
        new SuggestionCard(text(suggestion, snapshot), why(suggestion), std::move(choices), parent);
    card->setObjectName(u"blogSuggestionCard"_s);
    return card;
}

}  // namespace quorlen::BlogSuggestionCard
