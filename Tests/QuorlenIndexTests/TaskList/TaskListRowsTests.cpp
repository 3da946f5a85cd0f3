#include "Snapshot/SnapshotItems.h"
#include "TaskList/TaskListRows.h"

#include <gtest/gtest.h>

#include <utility>

using namespace quorlen;

namespace {

IndexedItem row(const char* text, qsizetype line)
{
    IndexedItem made;
    made.root = QStringLiteral("r1");
    made.item.path = QStringLiteral("TODO.md");
    made.item.line = line;
    made.item.text = QString::fromUtf8(text);
    return made;
}

// Copies of a holder share its rows; a change through one copy gives it rows of its own and
// leaves the others as they were.
TEST(TaskListRows, CopiesShareTheirRowsUntilOneOfThemChanges)
{
    const TaskListRows rows = {row("a", 0), row("b", 1)};
    TaskListRows copy = rows;
    EXPECT_TRUE(copy.sharesWith(rows));
    EXPECT_EQ(&std::as_const(copy)[0], &rows[0]) << "read through a copy, the rows stay shared";
    EXPECT_EQ(copy, rows);

    struct Case {
        const char* what;
        void (*change)(TaskListRows&);
        size_t size;
    };
    for (const Case& c : {Case{"a row changed", [](TaskListRows& r) { r[1] = row("c", 1); }, 2},
                          Case{"a row added", [](TaskListRows& r) { r.push_back(row("d", 2)); }, 3},
                          Case{"cleared", [](TaskListRows& r) { r.clear(); }, 0}}) {
        TaskListRows changed = rows;
        c.change(changed);
        EXPECT_FALSE(changed.sharesWith(rows)) << c.what;
        EXPECT_EQ(changed.size(), c.size) << c.what;
        EXPECT_FALSE(changed == rows) << c.what;
        ASSERT_EQ(rows.size(), 2u) << c.what;
        EXPECT_EQ(rows[1].item.text, QStringLiteral("b")) << c.what;
    }

    // Equal rows held apart compare equal, as do two empty holders, and a vector of the rows.
    EXPECT_EQ(TaskListRows({row("a", 0), row("b", 1)}), rows);
    EXPECT_TRUE(TaskListRows().sharesWith(TaskListRows(std::vector<IndexedItem>())));
    EXPECT_TRUE(rows == (std::vector<IndexedItem>{row("a", 0), row("b", 1)}));
}

// Rows taken from a list of items point into it, and keep it alive while any copy holds them.
TEST(TaskListRows, RowsTakenFromItemsPointIntoThem)
{
    auto items = std::make_shared<const SnapshotItems>(SnapshotItems{row("a", 0), row("b", 1)});
    const std::weak_ptr<const SnapshotItems> watched = items;
    TaskListRows::Shared taken;
    taken.emplace_back(items, (*items)[1]);
    const TaskListRows rows(std::move(taken));
    EXPECT_EQ(&rows[0], &(*items)[1]);
    EXPECT_EQ(rows, TaskListRows({row("b", 1)})) << "compared by value with rows held apart";

    TaskListRows copy = rows;
    items.reset();
    EXPECT_FALSE(watched.expired());
    copy.clear();
    EXPECT_FALSE(watched.expired()) << "the first holder still has them";
    EXPECT_EQ(rows[0].item.text, QStringLiteral("b"));
}

}  // namespace
