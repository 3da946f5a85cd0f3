#include "TaskList/FocusBlockItem.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include <algorithm>

namespace quorlen {

namespace {

// A task or bug whose own priority (else its inherited one) is p0; no tagged heading, no test.
bool isP0Task(const Item& item)
{
    if (item.kind != ItemKind::todo && item.kind != ItemKind::bug) return false;
    if (item.priority() != Priority::p0) return false;
    return item.source.kind != ItemSource::Kind::taggedHeading && !item.testState();
}

}  // namespace

bool TaskList::isOpenP0(const Item& item, const Clock& clock, const Calendar& calendar)
{
    return isP0Task(item) && !item.isDone() && !item.isSnoozed(clock, calendar);
}

std::vector<IndexedItem> TaskList::p0s(const IndexSnapshot& snapshot, const Clock& clock,
                                       const Calendar& calendar)
{
    return p0Tasks(snapshot, std::nullopt, clock, calendar);
}

std::optional<IndexedItem> TaskList::p0sFocus(const IndexSnapshot& snapshot, const Clock& clock,
                                              const Calendar& calendar)
{
    const std::vector<IndexedItem> open = p0s(snapshot, clock, calendar);
    if (open.empty()) return std::nullopt;
    const IndexedItem& first = open.front();
    const qsizetype count = qsizetype(open.size());
    FileFocusFacts facts(QString::number(count) + QStringLiteral(" #p0 ") +
                             (count == 1 ? QStringLiteral("task") : QStringLiteral("tasks")),
                         QString(), count, first.item.displayText(), first.item.line + 1);
    facts.nextFile = RootPath{first.root, first.item.path};
    facts.p0s = true;
    const Key block = p0Key();
    return focusBlockItem(block.file.root, block.file.path, 1, *block.heading, std::move(facts));
}

std::vector<IndexedItem> TaskList::p0Tasks(const IndexSnapshot& snapshot,
                                           const std::optional<QDateTime>& since,
                                           const Clock& clock, const Calendar& calendar)
{
    // By file: the place numbers give PlainOrder::byFile's order.
    std::vector<std::pair<qsizetype, size_t>> found;
    const std::vector<IndexedItem>& items = snapshot.items();
    const std::vector<TaskListItemFacts>& facts = TaskListFileIndex::of(snapshot).facts;
    for (size_t at = 0; at < items.size(); ++at) {
        if (facts[at].priority != Priority::p0) continue;  // no #p0 task, done or open
        const IndexedItem& indexed = items[at];
        const Item& item = indexed.item;
        const bool doneSince = since && item.isDone() && isP0Task(item) &&
                               !indexed.doneBeforeFirstRead && indexed.doneSince &&
                               *indexed.doneSince >= *since;
        if (doneSince || isOpenP0(item, clock, calendar)) found.emplace_back(facts[at].place, at);
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<IndexedItem> result;
    result.reserve(found.size());
    for (const auto& [place, at] : found) result.push_back(items[at]);
    return result;
}

std::optional<TaskList::EndedBlock> TaskList::endingP0s(const IndexedItem& item,
                                                        const KeptFocus& kept,
                                                        const IndexSnapshot& snapshot,
                                                        const Clock& clock,
                                                        const Calendar& calendar)
{
    if (!kept.p0s || !isOpenP0(item.item, clock, calendar)) return std::nullopt;
    const Key own = key(item);
    for (const IndexedItem& other : snapshot.items())
        if (isOpenP0(other.item, clock, calendar) && key(other) != own) return std::nullopt;

    const RootPath file{item.root, item.item.path};
    const RootPath project =
        item.project.value_or(snapshot.projectContaining(file).value_or(RootPath{item.root, {}}));
    return EndedBlock{p0Key(), project.root + u'/' + project.path, file, item.item.line, {}};
}

}  // namespace quorlen
