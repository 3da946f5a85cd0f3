/*
 * Finds the folder names for tests and examples under which a project's open items sit, and how
 * many items each holds. An item passes through `folderOf`, which gives it at most one name, then
 * `tally`, which moves that name's count, and `fromCounts` turns the finished counts into a
 * suggestion.
 */
#include "Snapshot/TestFolderSuggestion.h"

#include <QStringTokenizer>

#include <algorithm>

namespace quorlen {

const QSet<QString>& TestFolderSuggestion::testNames()
{
    static const QSet<QString> names{QStringLiteral("tests"), QStringLiteral("Tests"),
                                     QStringLiteral("fixtures"), QStringLiteral("Fixtures")};
    return names;
}

const QSet<QString>& TestFolderSuggestion::exampleNames()
{
    static const QSet<QString> names{QStringLiteral("exampleSite"), QStringLiteral("examples")};
    return names;
}

const QSet<QString>& TestFolderSuggestion::names()
{
    static const QSet<QString> all = testNames() + exampleNames();
    return all;
}

std::optional<QString> TestFolderSuggestion::folderOf(const RootPath& project,
                                                      const IndexedItem& indexed)
{
    if (indexed.item.isDone()) return std::nullopt;
    QStringView rest = indexed.item.path;
    // The extra one skips the slash after the project folder: with project `app`, `app/tests/a.md`
    // becomes `tests/a.md`. The bound keeps the slice in range when the path is no longer than the
    // project's.
    if (!project.path.isEmpty()) rest = rest.sliced(std::min(rest.size(), project.path.size() + 1));
    // The folders only: the last piece is the file's name.
    const qsizetype slash = rest.lastIndexOf(u'/');
    if (slash < 0) return std::nullopt;
    // The names are few: each folder is compared with them rather than made into a text of
    // its own to look up, as every open item of every project is looked at.
    for (QStringView piece : QStringTokenizer(rest.first(slash), u'/', Qt::SkipEmptyParts)) {
        // The match is exact, case included, and the first folder that matches wins:
        // `examples/tests/a.md` counts under `examples`.
        for (const QString& name : names())
            if (piece == name) return name;
    }
    return std::nullopt;
}

void TestFolderSuggestion::tally(Counts& counts, const RootPath& project, const IndexedItem& item,
                                 qint64 step)
{
    const std::optional<QString> folder = folderOf(project, item);
    if (!folder) return;
    // An absent name reads as zero. Taking an item out needs it as it was when added: once done,
    // it has no folder and its old count would stay.
    const qint64 now = counts.value(*folder) + step;
    if (now == 0)
        counts.remove(*folder);
    else
        counts.insert(*folder, now);
}

std::optional<TestFolderSuggestion> TestFolderSuggestion::fromCounts(const RootPath& project,
                                                                     const Counts& counts)
{
    qint64 count = 0;
    QStringList folders;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        // Skipping these keeps `count` the sum of just the names listed.
        if (it.value() <= 0) continue;
        count += it.value();
        folders.append(it.key());
    }
    if (count == 0) return std::nullopt;
    // A hash has no fixed order, and suggestions compare their lists in order, so equal counts
    // must give equal lists.
    std::sort(folders.begin(), folders.end());
    return TestFolderSuggestion{project, count, folders};
}

std::optional<TestFolderSuggestion> TestFolderSuggestion::find(
    const RootPath& project, const std::vector<IndexedItem>& items)
{
    Counts counts;
    for (const IndexedItem& indexed : items) tally(counts, project, indexed, 1);
    return fromCounts(project, counts);
}

bool TestFolderSuggestion::hasTests() const
{
    return std::ranges::any_of(folders, [](const QString& f) { return testNames().contains(f); });
}

bool TestFolderSuggestion::hasExamples() const
{
    return std::ranges::any_of(folders,
                               [](const QString& f) { return exampleNames().contains(f); });
}

}  // namespace quorlen
