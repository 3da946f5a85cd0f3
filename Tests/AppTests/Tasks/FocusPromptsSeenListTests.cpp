#include "ListFixture.h"

using namespace quorlen;
using namespace quorlen::support;

namespace {

using SeenTest = ListTest;

// Lists asked for again over the same snapshot (a tab switch, a redraw) see the focus lines
// once and store nothing; a snapshot with another focus line sees them again, and a line new
// on the day counts as set today.
TEST_F(SeenTest, ListsOverUnchangedFocusLinesSeeThemOnceAndStoreNothing)
{
    items.push_back(line("a", "notes/Ideas.md", 7, "write the notes #focus", "notes"));
    items.push_back(line("b", "inbox.md", 5, "call the printer #focus"));
    open();
    TasksController& tasks = make();
    const auto list = [&](const TaskList::Scope& scope) {
        return tasks.list(scope, true, false, SearchQuery(), std::nullopt, std::nullopt,
                          std::nullopt, false, clock.now());
    };
    ASSERT_NE(list(TaskList::Scope::today()), nullptr);
    const qint64 worked = tasks.focusQueue().promptsSeen().worked();
    const FocusPrompts first = tasks.focusQueue().prompts();
    ASSERT_TRUE(first.firstSeen);
    EXPECT_EQ(first.firstSeen->size(), 2);

    defaults->remove("focusPrompts");
    for (int again = 0; again < 3; ++again) list(TaskList::Scope::today());
    EXPECT_EQ(tasks.focusQueue().promptsSeen().worked(), worked);
    EXPECT_EQ(tasks.focusQueue().prompts(), first);
    EXPECT_FALSE(defaults->contains("focusPrompts"));

    items.push_back(line("a", "inbox.md", 9, "book the venue #focus"));
    refresh();
    list(TaskList::Scope::today());
    EXPECT_EQ(tasks.focusQueue().promptsSeen().worked(), worked + 1);
    const auto seen = tasks.focusQueue().prompts().firstSeenDay(TaskList::key(items.back()));
    EXPECT_EQ(seen, QString("2025-03-10"));
    EXPECT_TRUE(defaults->contains("focusPrompts"));
}

}  // namespace
