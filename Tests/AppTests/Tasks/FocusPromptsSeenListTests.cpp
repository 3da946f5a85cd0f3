#include "ListFixture.h"

#include "Text/JsonValue.h"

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

    forgetPrompts();
    for (int again = 0; again < 3; ++again) list(TaskList::Scope::today());
    EXPECT_EQ(tasks.focusQueue().promptsSeen().worked(), worked);
    EXPECT_EQ(tasks.focusQueue().prompts(), first);
    EXPECT_FALSE(promptsKept());

    items.push_back(line("a", "inbox.md", 9, "book the venue #focus"));
    refresh();
    list(TaskList::Scope::today());
    EXPECT_EQ(tasks.focusQueue().promptsSeen().worked(), worked + 1);
    const auto seen = tasks.focusQueue().prompts().firstSeenDay(TaskList::key(items.back()));
    EXPECT_EQ(seen, QString("2025-03-10"));
    EXPECT_TRUE(promptsKept());
}

// Over a large snapshot the focus lines are seen on the pool as its facts come in: the list
// asked for once they are ready works nothing out itself and learns what a list over a small
// snapshot would, a line new on the day counting as set today.
TEST_F(SeenTest, ALargeSnapshotsFocusLinesAreSeenBeforeItsListIsAskedFor)
{
    for (int at = 0; at < 10'000; ++at)
        items.push_back(line("a", "many.md", at, "step " + QString::number(at)));
    items.push_back(line("a", "notes/Ideas.md", 7, "write the notes #focus", "notes"));
    open();
    TasksController& tasks = make();
    const auto list = [&] {
        return tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    };
    settle([&] { return list() != nullptr; });
    ASSERT_TRUE(tasks.focusQueue().prompts().firstSeen);

    items.push_back(line("a", "inbox.md", 9, "book the venue #focus"));
    refresh();
    settle([&] { return tasks.scopes().ready(); });
    const qint64 worked = tasks.focusQueue().promptsSeen().worked();
    forgetPrompts();
    settle([&] { return list() != nullptr; });
    EXPECT_EQ(tasks.focusQueue().promptsSeen().worked(), worked) << "seen by the list itself";
    const FocusPrompts& prompts = tasks.focusQueue().prompts();
    ASSERT_TRUE(prompts.firstSeen);
    EXPECT_EQ(prompts.firstSeen->size(), 2);
    EXPECT_EQ(prompts.firstSeenDay(TaskList::key(items.back())), QString("2025-03-10"));
    EXPECT_EQ(prompts.firstSeenDay(TaskList::key(items[items.size() - 2])), std::nullopt);
    EXPECT_TRUE(promptsKept());
}

// A record of thousands of first-seen marks is made into its text on the pool: the list build
// that learned them stores nothing itself, the latest save is the one stored, a reset drops a
// save still under way, and one under way when the controller goes is stored as it goes.
TEST_F(SeenTest, ALongRecordIsStoredFromThePoolLatestSaveFirst)
{
    for (int at = 0; at < 300; ++at)
        items.push_back(line("a", "focus.md", at, "step " + QString::number(at) + " #focus"));
    open();
    TasksController* tasks = &make();
    const auto build = [&] {
        return tasks->list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                           std::nullopt, std::nullopt, false, clock.now());
    };
    const auto stored = [&]() -> std::optional<FocusPrompts> {
        if (!promptsKept()) return std::nullopt;
        const auto json = JsonValue::parse(keptPrompts().value_or(QByteArray()));
        if (!json) return std::nullopt;
        return FocusPrompts::fromJson(*json).value_or(FocusPrompts());
    };
    const auto settled = [&] {
        WorkPool::instance()->waitForDone();
        drain();
    };

    ASSERT_NE(build(), nullptr);
    ASSERT_TRUE(tasks->focusQueue().prompts().firstSeen);
    EXPECT_GE(tasks->focusQueue().prompts().firstSeen->size(), 300);
    EXPECT_TRUE(tasks->focusQueue().savingPrompts());
    EXPECT_FALSE(promptsKept()) << "the build stored it itself";
    // A second save before the first is back: only the later record is stored.
    tasks->focusQueue().putAway("later");
    settled();
    EXPECT_FALSE(tasks->focusQueue().savingPrompts());
    EXPECT_EQ(stored(), tasks->focusQueue().prompts());
    EXPECT_TRUE(tasks->focusQueue().prompts().done.contains("later"));

    // Builds that learn nothing start no save.
    forgetPrompts();
    for (int again = 0; again < 3; ++again) build();
    EXPECT_FALSE(tasks->focusQueue().savingPrompts());
    settled();
    EXPECT_FALSE(promptsKept());

    // Reset while a save is under way: the save stores nothing when it comes back. The new
    // snapshot's facts may see its focus line in a turn of their own before the build does, so
    // what either learned is let settle and the save under way is a put-away's.
    items.push_back(line("a", "inbox.md", 9, "book the venue #focus"));
    refresh();
    build();
    settled();
    forgetPrompts();
    tasks->focusQueue().putAway("venue");
    ASSERT_TRUE(tasks->focusQueue().savingPrompts());
    tasks->reset();
    settled();
    EXPECT_FALSE(promptsKept());

    // The controller goes while a save is under way: what it learned is stored.
    items.push_back(line("a", "inbox.md", 10, "pack the boxes #focus"));
    refresh();
    build();
    settled();
    tasks->focusQueue().putAway("boxes");
    ASSERT_TRUE(tasks->focusQueue().savingPrompts());
    const FocusPrompts learned = tasks->focusQueue().prompts();
    controller.reset();
    tasks = nullptr;
    EXPECT_EQ(stored(), learned);
    settled();
    EXPECT_EQ(stored(), learned);
}

}  // namespace
