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

std::optional<TestFolderSuggestion> TestFolderSuggestion::find(
    const RootPath& project, const std::vector<IndexedItem>& items)
{
    QSet<QString> found;
    qint64 count = 0;
    for (const IndexedItem& indexed : items) {
        if (indexed.item.isDone()) continue;
        QStringView rest = indexed.item.path;
        if (!project.path.isEmpty())
            rest = rest.sliced(std::min(rest.size(), project.path.size() + 1));
        QStringList pieces;
        for (QStringView piece : QStringTokenizer(rest, u'/', Qt::SkipEmptyParts))
            pieces.append(piece.toString());
        if (!pieces.isEmpty()) pieces.removeLast();
        for (const QString& piece : pieces) {
            if (names().contains(piece)) {
                found.insert(piece);
                ++count;
                break;
            }
        }
    }
    if (count == 0) return std::nullopt;
    QStringList folders(found.begin(), found.end());
    std::sort(folders.begin(), folders.end());
    return TestFolderSuggestion{project, count, folders};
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
