/*
 * Decides which focus block, if any, ends when one item is changed. The snapshot still holds the
 * state before the change, so the item is left out of each search for what remains open, and its
 * new test state is taken from the argument. Blocks are tried in a fixed order and the first that
 * ends is returned: the one from endingP0s, the failed tests, the whole file, then a section.
 */
#include "Mutations/SectionFocus.h"
#include "Mutations/TestRound.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include <algorithm>

namespace quorlen {

namespace {

// The labels of the file's tests that fail once the change gives the item `test`; only those
// strictly inside `heading` when one is given.
QStringList failingAfter(const IndexedItem& item, const std::optional<TestState>& test,
                         const std::optional<SectionFocus::Heading>& heading,
                         const IndexSnapshot& snapshot)
{
    const TaskList::Key own = TaskList::key(item);
    QStringList labels;
    for (const IndexedItem& other :
         TaskList::tests(RootPath{item.root, item.item.path}, snapshot)) {
        if (heading && !heading->contains(other.item.line)) continue;
        // The item counts by its new state, not the snapshot's: one stored as failing is left out
        // when it now passes, and without a new state it is left out too.
        const std::optional<TestState> state =
            TaskList::key(other) == own ? test : other.item.testState();
        if (state == TestState::fail) labels.append(TestRound::label(other.item));
    }
    return labels;
}

}  // namespace

std::optional<TaskList::EndedBlock> TaskList::ending(const IndexedItem& item,
                                                     const std::optional<TestState>& test,
                                                     const KeptFocus& kept,
                                                     const IndexSnapshot& snapshot,
                                                     const Clock& clock, const Calendar& calendar)
{
    if (!test)
        if (std::optional<EndedBlock> p0s = endingP0s(item, kept, snapshot, clock, calendar))
            return p0s;
    if (test == TestState::notRun) return std::nullopt;

    const RootPath file{item.root, item.item.path};
    const Key own = key(item);
    const RootPath project =
        item.project.value_or(snapshot.projectContaining(file).value_or(RootPath{item.root, {}}));
    const QString group = project.root + u'/' + project.path;

    if (test == TestState::pass) {
        const auto entry =
            std::find_if(kept.tests.begin(), kept.tests.end(),
                         [&](const FailedTests& tests) { return tests.file == file; });
        if (entry != kept.tests.end() && entry->tests.contains(TestRound::label(item.item))) {
            const QSet<QString> names(entry->tests.begin(), entry->tests.end());
            bool allPass = true;
            // With A, B and C kept, passing A ends the block only if B and C already pass. One
            // that has not run holds it open, while a kept name no longer in the file holds up
            // nothing.
            for (const IndexedItem& other : tests(file, snapshot))
                if (names.contains(TestRound::label(other.item)) && key(other) != own &&
                    other.item.testState() != TestState::pass) {
                    allPass = false;
                    break;
                }
            if (allPass) return EndedBlock{testsKey(file), group, file, item.item.line, {}};
        }
    }

    // A test that did not end its block above also arrives here, and goes on only if it counts as
    // an open task.
    if (!SectionFocus::isOpenTask(item.item, clock, calendar)) return std::nullopt;
    std::vector<qsizetype> others;  // lines of the file's other open tasks
    // Only the file's own items are looked at: a Space asks this on its way to the screen, and
    // a walk of every item of a large workspace would hold the row back.
    const SnapshotItems& items = snapshot.items();
    for (const qsizetype at : TaskListFileIndex::of(snapshot).positions(file)) {
        const IndexedItem& other = items[size_t(at)];
        if (key(other) != own && SectionFocus::isOpenTask(other.item, clock, calendar))
            others.push_back(other.item.line);
    }

    const auto focusLine = snapshot.focusFiles().constFind(file);
    const bool focusedFile = focusLine != snapshot.focusFiles().cend() || kept.files.contains(file);
    if (focusedFile && !snapshot.post(file) && others.empty())
        return EndedBlock{fileKey(file), group, file,
                          focusLine != snapshot.focusFiles().cend() ? *focusLine : 0,
                          failingAfter(item, test, std::nullopt, snapshot)};

    const IndexSnapshot::FileHeadings* headings = snapshot.headings().find(file);
    if (!headings) return std::nullopt;
    for (const SectionFocus::Heading& heading : *headings) {
        if (!heading.focus || !heading.contains(item.item.line)) continue;
        const bool stillOpen = std::any_of(others.begin(), others.end(),
                                           [&](qsizetype line) { return heading.contains(line); });
        if (stillOpen) continue;
        return EndedBlock{sectionKey(file, heading.title), group, file, heading.line,
                          failingAfter(item, test, heading, snapshot)};
    }
    return std::nullopt;
}

}  // namespace quorlen
