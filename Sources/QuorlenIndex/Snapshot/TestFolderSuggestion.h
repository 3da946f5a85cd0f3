#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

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

    bool hasTests() const;
    bool hasExamples() const;

    bool operator==(const TestFolderSuggestion&) const = default;
};

inline size_t qHash(const TestFolderSuggestion& value, size_t seed = 0)
{
    return qHashMulti(seed, value.project, value.count, value.folders);
}

}  // namespace quorlen
