/*
 * Reads a file's tests from the snapshot and builds the focus item that stands for its failed
 * ones. Both label lists start from the same sorted tests, so they follow line order. The focus
 * goes by a kept list of labels and not by the tests failing now, so a test stays in it until it
 * passes, even while it is not run.
 */
#include "Mutations/TestRound.h"
#include "TaskList/FocusBlockItem.h"
#include "TaskList/TaskList.h"

#include <algorithm>

namespace quorlen {

std::vector<IndexedItem> TaskList::tests(const RootPath& file, const IndexSnapshot& snapshot)
{
    std::vector<IndexedItem> result;
    // This walks the whole snapshot; an item counts as a test when it has a test state, whatever
    // that state is.
    for (const IndexedItem& indexed : snapshot.items())
        if (indexed.root == file.root && indexed.item.path == file.path && indexed.item.testState())
            result.push_back(indexed);
    // Stable, so that tests on the same line keep their snapshot order.
    std::stable_sort(result.begin(), result.end(), [](const IndexedItem& a, const IndexedItem& b) {
        return a.item.line < b.item.line;
    });
    return result;
}

QStringList TaskList::failedTests(const RootPath& file, const IndexSnapshot& snapshot)
{
    QStringList labels;
    for (const IndexedItem& test : tests(file, snapshot))
        if (test.item.testState() == TestState::fail) labels.append(TestRound::label(test.item));
    return labels;
}

std::optional<IndexedItem> TaskList::testsFocus(const FailedTests& kept,
                                                const IndexSnapshot& snapshot)
{
    const QSet<QString> names(kept.tests.begin(), kept.tests.end());
    qsizetype blockSize = 0;
    std::vector<IndexedItem> remaining;
    for (IndexedItem& test : tests(kept.file, snapshot)) {
        if (!names.contains(TestRound::label(test.item))) continue;
        // Passed tests count here too: of three kept tests with one passed, the text says 3 failed
        // tests while 2 remain.
        ++blockSize;
        if (test.item.testState() != TestState::pass) remaining.push_back(std::move(test));
    }
    // Also the result when none of the kept labels is in the file any more.
    if (remaining.empty()) return std::nullopt;
    const IndexedItem& first = remaining.front();

    const std::optional<RootPath> project =
        first.project ? first.project.optional() : snapshot.projectContaining(kept.file);
    // The project's name, or else the root's; it stays empty when neither is found.
    QString place;
    if (const std::optional<ProjectInfo> info =
            project ? snapshot.project(*project) : std::nullopt) {
        place = info->project.name;
    } else {
        for (const RootInfo& root : snapshot.roots())
            if (root.id == kept.file.root) {
                place = root.name();
                break;
            }
    }

    QStringList labels;
    for (const IndexedItem& test : remaining) labels.append(TestRound::label(test.item));
    FileFocusFacts facts(QString::number(blockSize) + QStringLiteral(" failed ") +
                             (blockSize == 1 ? QStringLiteral("test") : QStringLiteral("tests")),
                         place, qsizetype(remaining.size()), first.item.displayText(),
                         first.item.line + 1);
    facts.source = source(kept.file, project);
    facts.tests = labels;
    const Key block = testsKey(kept.file);
    IndexedItem focus = focusBlockItem(kept.file.root, kept.file.path, first.item.line,
                                       *block.heading, std::move(facts));
    focus.project = project;
    return focus;
}

}  // namespace quorlen
