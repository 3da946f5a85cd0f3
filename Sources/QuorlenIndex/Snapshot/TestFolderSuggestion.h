#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorlen {

// Open items of a project that sit in test or example folders, offered for ignoring.
struct TestFolderSuggestion {
    RootPath project;
    qint64 count = 0;
    QStringList folders;  // distinct names, sorted

    static const QSet<QString>& testNames();
    static const QSet<QString>& exampleNames();
    static const QSet<QString>& names();

    // Counts each open item once, under its outermost folder named like a test or example
    // folder (below the project folder); none when there is none.
    static std::optional<TestFolderSuggestion> find(const RootPath& project,
                                                    const std::vector<IndexedItem>& items);

    // The open items under each such folder name, which add up item by item: a change of some
    // files takes their items' counts out and puts the new ones in.
    using Counts = QHash<QString, qint64>;
    // The folder name an item counts under: none for a done item or one in no such folder.
    static std::optional<QString> folderOf(const RootPath& project, const IndexedItem& item);
    // Adds `step` for the item to the counts (dropping names that reach zero).
    static void tally(Counts& counts, const RootPath& project, const IndexedItem& item,
                      qint64 step);
    // Adds one for each of the items, in turn; the folder of the items of one file (which come
    // together) is worked out once for them.
    template <class Items>
    static void tallyAll(Counts& counts, const RootPath& project, const Items& items)
    {
        const QChar* lastPath = nullptr;
        std::optional<QString> folder;
        for (const IndexedItem& item : items) {
            if (item.item.isDone()) continue;
            if (!lastPath || item.item.path.constData() != lastPath) {
                lastPath = item.item.path.constData();
                folder = folderOf(project, item);
            }
            if (folder) ++counts[*folder];
        }
    }
    // The suggestion the counts make; none when they hold no item.
    static std::optional<TestFolderSuggestion> fromCounts(const RootPath& project,
                                                          const Counts& counts);

    bool hasTests() const;
    bool hasExamples() const;

    bool operator==(const TestFolderSuggestion&) const = default;
};

inline size_t qHash(const TestFolderSuggestion& value, size_t seed = 0)
{
    return qHashMulti(seed, value.project, value.count, value.folders);
}

}  // namespace quorlen
