/*
 * Walks a FocusPrompts record through made-up days and checks what it remembers: prompts put away,
 * lines first seen, placements, skips and the leading line. Days are plain strings handed in by
 * the caller, so no clock is involved once the day text is made. Order matters in the long test,
 * where each call builds on the record left by the ones before. The last test takes a filled
 * record through JSON and back.
 */
#include "TaskList/FocusPrompts.h"
#include "TaskListFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::tasklist_fixture;

namespace {

// Every key made here shares one file and has no third part, so the text alone tells them apart.
TaskListKey key(const char* text)
{
    return {{"r1", "a.md"}, QString::fromUtf8(text), std::nullopt};
}

}  // namespace

TEST(FocusPrompts, DaysAndPutAwayPrompts)
{
    EXPECT_EQ(FocusPrompts::day(noon(7), Calendar()), "2026-03-07");
    const QDateTime lateEvening(QDate(2026, 3, 7), QTime(23, 30), QTimeZone::utc());
    // 23:30 UTC on the 7th is already 00:30 on the 8th in Berlin, so the day follows the
    // calendar's zone and not that of the given moment.
    EXPECT_EQ(FocusPrompts::day(lateEvening, Calendar(QTimeZone("Europe/Berlin"))), "2026-03-08");

    FocusPrompts prompts;
    EXPECT_TRUE(prompts.asks("today", "D"));
    prompts.putAway("today", "D");
    prompts.putAway("all", "D");
    EXPECT_FALSE(prompts.asks("today", "D"));
    EXPECT_TRUE(prompts.asks("today", "E"));
    prompts.putAway("r1/app", "E");
    // Putting a prompt away on a new day drops the entries of the earlier day, so "today" and
    // "all" from D are gone.
    EXPECT_EQ(prompts.done, (QHash<QString, QString>{{"r1/app", "E"}}));
    const FocusPrompts before = prompts;
    prompts.reopen("never");
    EXPECT_EQ(prompts, before);
}

TEST(FocusPrompts, SawPlacementsSkipsAndLeadsOverSeveralDays)
{
    FocusPrompts prompts;
    // The first call on an empty record only sets the baseline: its lines are not reported as new
    // and get no first-seen day. Otherwise every existing line would count as new at first use.
    EXPECT_TRUE(prompts.saw({key("a"), key("b")}, "D1").isEmpty());
    EXPECT_EQ(prompts.firstSeenDay(key("a")), std::nullopt);
    EXPECT_EQ(prompts.saw({key("a"), key("b"), key("c")}, "D2"), QSet<TaskListKey>{key("c")});
    EXPECT_EQ(prompts.firstSeenDay(key("c")), "D2");

    prompts.place(key("b"), key("a"), "D2");
    prompts.place(key("x"), std::nullopt, "D2");
    prompts.place(key("b"), std::nullopt, "D2");  // replaces its earlier placement, at the end
    ASSERT_EQ(prompts.queue().size(), 2u);
    EXPECT_EQ(prompts.queue().back(), (FocusPrompts::Placement{key("b"), std::nullopt, "D2"}));
    prompts.skip(key("a"), "D2");
    prompts.skip(key("c"), "D2");
    prompts.skip(key("a"), "D2");
    // Skipping a line again moves it to the end instead of listing it twice: a, c, a leaves c, a.
    EXPECT_EQ(prompts.skipped("D2"), (std::vector<TaskListKey>{key("c"), key("a")}));

    // Next day "a" is gone: its first-seen entry, the unseen placement of an earlier day and
    // every skip of an earlier day go; it counts as new when it comes back.
    prompts.saw({key("b"), key("c")}, "D3");
    EXPECT_EQ(prompts.queue(),
              (std::vector<FocusPrompts::Placement>{{key("b"), std::nullopt, "D2"}}));
    EXPECT_TRUE(prompts.skips->empty());
    EXPECT_EQ(prompts.saw({key("a"), key("b"), key("c")}, "D4"), QSet<TaskListKey>{key("a")});
    // Choosing a line stamps it with that day, even though "b" was part of the baseline and not
    // new.
    prompts.chose(key("b"), "D4");
    EXPECT_EQ(prompts.firstSeenDay(key("b")), "D4");

    prompts.led(key("a"), "D4");
    prompts.led(key("b"), "D5");
    prompts.led(key("c"), "D5");
    // Within one day the latest lead replaces the earlier one, so "c" takes over from "b" on D5.
    // What is carried into a day is the last lead of an earlier day: "a" for D5, "c" for D6.
    EXPECT_EQ(prompts.lead, key("c"));
    EXPECT_EQ(prompts.carried("D5"), key("a"));
    EXPECT_EQ(prompts.carried("D6"), key("c"));

    FocusPrompts fresh;
    fresh.chose(key("a"), "D1");
    EXPECT_FALSE(fresh.firstSeen.has_value());
}

TEST(FocusPrompts, JsonRoundTrips)
{
    FocusPrompts prompts;
    EXPECT_EQ(prompts.toJson().write(), "{\"done\":{}}");
    prompts.putAway("today", "2026-03-10");
    // Seeing "a" the day before makes it the baseline, so the written record holds a line without
    // a first-seen day as well as one with it.
    prompts.saw({key("a")}, "2026-03-09");
    prompts.saw({key("a"), key("b")}, "2026-03-10");
    prompts.led(key("a"), "2026-03-10");
    prompts.place(key("b"), key("a"), "2026-03-10");
    prompts.place(TaskListKey{{"r1", "a.md"}, "#focus", "Now"}, std::nullopt, "2026-03-10");
    prompts.skip(key("a"), "2026-03-10");
    const auto text = prompts.toJson().write();
    ASSERT_TRUE(text.has_value());
    const auto parsed = JsonValue::parse(*text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(FocusPrompts::fromJson(*parsed), prompts);
    EXPECT_TRUE((*parsed)["firstSeen"].isArray());

    // The "done" part is required, while a null lead reads the same as no lead.
    EXPECT_FALSE(FocusPrompts::fromJson(*JsonValue::parse("{\"lead\":null}")).has_value());
    EXPECT_EQ(FocusPrompts::fromJson(*JsonValue::parse("{\"done\":{},\"lead\":null}")),
              FocusPrompts());
}
