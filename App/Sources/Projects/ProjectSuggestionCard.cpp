/*
 * Builds the card that proposes a folder as a project, with its wording read from the suggestion
 * and the snapshot. make() puts the title and reasons together and ties the two buttons to the
 * library; the snapshot is needed only while the card is being built.
 */
#include "Projects/ProjectSuggestionCard.h"

#include "Cards/SuggestionCard.h"
#include "Model/Library.h"
#include "Snapshot/IndexSnapshot.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorlen::ProjectSuggestionCard {

QString name(const RootPath& folder, const IndexSnapshot& snapshot)
{
    if (!folder.path.isEmpty()) return folder.path;
    for (const RootInfo& root : snapshot.roots()) {
        if (root.id != folder.root) continue;
        // An empty given name counts as none. A root at "/data/Books" then shows as "Books".
        if (root.givenName && !root.givenName->isEmpty()) return *root.givenName;
        return QFileInfo(root.url.toLocalFile()).fileName();
    }
    return folder.root;
}

// The sentences keep the order of the reasons, and no reasons give an empty text.
QString why(const ProjectSuggestion& suggestion, const IndexSnapshot& snapshot)
{
    QStringList sentences;
    for (const ProjectSuggestion::Reason& reason : suggestion.reasons) {
        if (const auto* chapters = std::get_if<ProjectSuggestion::ChapterFiles>(&reason)) {
            sentences << u"It has "_s + QString::number(chapters->count) + u" numbered chapters."_s;
        } else if (const auto* note = std::get_if<ProjectSuggestion::ProjectNote>(&reason)) {
            // Only the last part of the path is named: "notes/site/index.md" becomes "index.md".
            sentences << note->path.section(u'/', -1) + u" says project: in its front-matter."_s;
        } else if (const auto* nested = std::get_if<ProjectSuggestion::Nested>(&reason)) {
            const RootPath inside{suggestion.folder.root, nested->inside};
            const auto project = snapshot.project(inside);
            // A known project goes by its own name; any other folder falls back to name().
            sentences << u"A Hugo site inside "_s +
                             (project ? project->project.name : name(inside, snapshot)) + u'.';
        } else {
            sentences << u"It has a PLAN.md."_s;
        }
    }
    return sentences.join(u' ');
}

QString text(const ProjectSuggestion& suggestion, const IndexSnapshot& snapshot)
{
    return u"**"_s + name(suggestion.folder, snapshot) + u"** looks like a project"_s;
}

SuggestionCard* make(const ProjectSuggestion& suggestion, const IndexSnapshot& snapshot,
                     Library& library, QWidget* parent)
{
    // The handlers run after this function has returned, so they hold their own copy of the
    // folder. The library is held by reference and must outlive the card.
    const RootPath folder = suggestion.folder;
    std::vector<Choice> choices;
    choices.push_back({u"Not Now"_s,
                       [&library, folder] { library.dismissSuggestion(folder, true); },
                       true,
                       std::nullopt,
                       {}});
    choices.push_back({u"Treat as Project"_s,
                       [&library, folder] { library.promote(folder, true); },
                       true,
                       std::nullopt,
                       {}});
    auto* card = new SuggestionCard(text(suggestion, snapshot), why(suggestion, snapshot),
                                    std::move(choices), parent);
    card->setObjectName(u"projectSuggestionCard"_s);
    return card;
}

}  // namespace quorlen::ProjectSuggestionCard
