/*
 * Holds the settings as plain values and answers two questions about a path from them: whether its
 * name is that of the reference file, and whether a changelog project contains it.
 */
#include "Store/IndexSettings.h"

namespace quorlen {

const QString IndexSettings::defaultReferenceFile = QStringLiteral("REFERENCE.md");
const QStringList IndexSettings::defaultNotSites = {
    QStringLiteral("exampleSite"), QStringLiteral("tests/"),    QStringLiteral("test/"),
    QStringLiteral("testdata/"),   QStringLiteral("fixtures/"), QStringLiteral("themes/*/"),
};

// Inside the initializers the names mean the parameters, not the fields. The defaults above are
// not filled in here: an empty referenceFile or notSites stays empty.
IndexSettings::IndexSettings(QStringList globalIgnores, bool honourGitignore, int staleDays,
                             QSet<RootPath> changelogProjects, QHash<RootPath, bool> ownership,
                             QString referenceFile, bool micrositesAreProjects,
                             QStringList notSites, QHash<RootPath, QString> draftNoteFields,
                             QSet<WellKnownFile> wellKnownOff, QHash<QString, QString> folderNames)
    : globalIgnores(std::move(globalIgnores)),
      honourGitignore(honourGitignore),
      staleDays(staleDays),
      changelogProjects(std::move(changelogProjects)),
      ownership(std::move(ownership)),
      referenceFile(std::move(referenceFile)),
      micrositesAreProjects(micrositesAreProjects),
      notSites(std::move(notSites)),
      draftNoteFields(std::move(draftNoteFields)),
      wellKnownOff(std::move(wellKnownOff)),
      folderNames(std::move(folderNames))
{
}

bool IndexSettings::isReferenceFile(QStringView path) const
{
    // Drops one trailing slash, else the name would come out empty: "docs/reference.md/" becomes
    // "docs/reference.md", its last slash is at 4, and the name from 5 on matches "REFERENCE.md".
    if (path.endsWith(u'/')) path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = slash < 0 ? path : path.mid(slash + 1);
    return name.compare(referenceFile, Qt::CaseInsensitive) == 0;
}

bool IndexSettings::readsChangelog(const RootPath& file) const
{
    // A hash lookup would find only an equal path, so each project is asked in turn; with no
    // projects the answer is false.
    for (const RootPath& project : changelogProjects) {
        if (project.contains(file)) return true;
    }
    return false;
}

}  // namespace quorlen
