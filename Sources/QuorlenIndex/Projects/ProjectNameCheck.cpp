/*
 * Judges a name while it is typed: whether it can be used, whether to warn, and the note to show.
 * The checks run from blocking to informative and the first that settles the matter returns, so
 * their order decides which note appears. What passes them all gets a note on the tags it will
 * use.
 */
#include "Projects/ProjectNameCheck.h"

#include "Text/TextLines.h"

#include <algorithm>

namespace quorlen {

ProjectNameCheck::ProjectNameCheck(const QString& typed, const Project& project,
                                   const std::vector<Project>& others,
                                   const QSet<QString>& reserved)
{
    const QString name = trimmingWhitespace(typed);
    const QString lower = name.toLower();
    const QString slug = Project::slug(name);
    static const QString unchanged = QStringLiteral("The folder and files don't change.");

    if (name.isEmpty()) {
        note = QStringLiteral("Type a name.");
        return;
    }
    // The comparison uses the lower-cased name, so `reserved` has to hold lower-case names.
    if (reserved.contains(lower)) {
        warns = true;
        note = name + QStringLiteral(" is a name the panel already uses. Choose another.");
        return;
    }
    if (name == project.name) return;
    // From here on the name can be used; a clash with another project's tag below only warns.
    canRename = true;
    if (name == project.folderName) {
        note =
            QStringLiteral("Shows under its folder's name again. Its earlier names still find it.");
        return;
    }
    // A vault-only project gets no text about tags, and the loop below likewise passes over
    // vault-only projects.
    if (project.isVaultOnly()) {
        note = unchanged;
        return;
    }
    for (const Project& other : others) {
        if (other.isVaultOnly()) continue;
        if (other.tagSlugs().contains(slug)) {
            warns = true;
            note = other.name + QStringLiteral(" already has this name, so #") + slug +
                   QStringLiteral(" will ask which project it means.");
            return;
        }
    }

    const bool takesBack =
        std::any_of(project.earlierNames.begin(), project.earlierNames.end(),
                    [&](const QString& earlier) { return earlier.toLower() == lower; });
    if (takesBack) note += QStringLiteral("Takes back an earlier name. ");
    note += QStringLiteral("Tags use #") + slug + QLatin1Char('.');
    // Several names can give the same slug. Each is listed once, and the new slug is left out
    // because the sentence before already shows it.
    QStringList slugs;
    for (const QString& each : project.allNames()) {
        const QString eachSlug = Project::slug(each);
        if (eachSlug == slug || slugs.contains(eachSlug)) continue;
        slugs.append(eachSlug);
    }
    if (!slugs.isEmpty()) {
        QStringList tags;
        for (const QString& each : slugs) tags.append(QLatin1Char('#') + each);
        note += QLatin1Char(' ') + tags.join(QStringLiteral(", ")) + QStringLiteral(" still ") +
                (tags.size() == 1 ? QStringLiteral("links") : QStringLiteral("link")) +
                QLatin1Char('.');
    }
    note += QLatin1Char(' ') + unchanged;
}

}  // namespace quorlen
