#include "TaskList/FocusPromptsSeen.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorlen;

namespace {

TaskListKey key(const char* text)
{
    return {{"r1", "a.md"}, QString::fromUtf8(text), std::nullopt};
}

struct Plain {
    FocusPrompts prompts;
    QSet<TaskListKey> fresh;
};

Plain plainSaw(FocusPrompts record, const QSet<TaskListKey>& open, const QSet<TaskListKey>& kept,
               const QString& day)
{
    QSet<TaskListKey> keys = open;
    keys.unite(kept);
    QSet<TaskListKey> fresh = record.saw(keys, day);
    return {std::move(record), std::move(fresh)};
}

}  // namespace

// A second request over the same lines repeats no work and answers as a fresh `saw` would; any
// change of the lines, the kept keys, the day or the record works it out again.
TEST(FocusPromptsSeen, RemembersUntilTheLinesTheDayOrTheRecordChange)
{
    FocusPrompts stored;
    stored.saw({key("old")}, "D1");
    stored.place(key("gone"), std::nullopt, "D1");
    const QSet<TaskListKey> open{key("old"), key("a"), key("b")};
    const QSet<TaskListKey> kept{key("k")};

    struct Case {
        const char* name;
        std::function<void(FocusPrompts&, QSet<TaskListKey>&, QSet<TaskListKey>&, QString&)> change;
        bool works;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](auto&, auto&, auto&, auto&) {}, false},
        {"a record that only put a prompt away",
         [](FocusPrompts& r, auto&, auto&, auto&) { r.putAway("today", "D2"); }, false},
        {"a line opened", [](auto&, QSet<TaskListKey>& o, auto&, auto&) { o.insert(key("c")); },
         true},
        {"a line closed", [](auto&, QSet<TaskListKey>& o, auto&, auto&) { o.remove(key("a")); },
         true},
        {"a kept key", [](auto&, auto&, QSet<TaskListKey>& k, auto&) { k.clear(); }, true},
        {"the next day", [](auto&, auto&, auto&, QString& d) { d = "D3"; }, true},
        {"a skip", [](FocusPrompts& r, auto&, auto&, auto&) { r.skip(key("a"), "D2"); }, true},
        {"a chosen focus", [](FocusPrompts& r, auto&, auto&, auto&) { r.chose(key("b"), "D1"); },
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FocusPromptsSeen seen;
        const FocusPromptsSeen::Result first = seen.saw(stored, open, kept, "D2");
        const Plain plain = plainSaw(stored, open, kept, "D2");
        EXPECT_EQ(first.prompts, plain.prompts);
        EXPECT_EQ(first.fresh, plain.fresh);
        EXPECT_EQ(first.fresh, (QSet<TaskListKey>{key("a"), key("b"), key("k")}));
        ASSERT_EQ(seen.worked(), 1);

        // The record as the controller keeps it: the result of the first build, then changed.
        FocusPrompts record = first.prompts;
        QSet<TaskListKey> lines = open;
        QSet<TaskListKey> keptNow = kept;
        QString day = "D2";
        test.change(record, lines, keptNow, day);
        const FocusPromptsSeen::Result again = seen.saw(record, lines, keptNow, day);
        const Plain expected = plainSaw(record, lines, keptNow, day);
        EXPECT_EQ(again.prompts, expected.prompts);
        EXPECT_EQ(again.fresh, expected.fresh);
        EXPECT_EQ(seen.worked(), test.works ? 2 : 1);
    }
}

// The stored record before any build counts as seen too, so the controller's unchanged record
// is not worked over on every list request.
TEST(FocusPromptsSeen, TheRecordBeforeTheFirstBuildIsRemembered)
{
    FocusPrompts stored;
    stored.saw({key("a")}, "D1");
    FocusPromptsSeen seen;
    const QSet<TaskListKey> open{key("a"), key("b")};
    const auto first = seen.saw(stored, open, {}, "D2");
    for (int request = 0; request < 3; ++request) {
        const auto again = seen.saw(stored, open, {}, "D2");
        EXPECT_EQ(again.prompts, first.prompts);
        EXPECT_EQ(again.fresh, QSet<TaskListKey>{key("b")});
    }
    EXPECT_EQ(seen.worked(), 1);
}

// A new snapshot's facts hand out the same open keys as a set built anew: it is compared key by
// key once, and the requests after it compare at once (thousands of focus lines made every
// keystroke's list request walk them all).
TEST(FocusPromptsSeen, AnEqualSetBuiltAnewIsComparedKeyByKeyOnce)
{
    QSet<TaskListKey> open;
    for (int line = 0; line < 200; ++line)
        open.insert(key(QByteArray::number(line).prepend("task ").constData()));
    const QSet<TaskListKey> kept{key("k")};
    FocusPromptsSeen seen;
    FocusPrompts record = seen.saw(FocusPrompts(), open, kept, "D1").prompts;
    ASSERT_EQ(seen.worked(), 1);

    const QSet<TaskListKey> built(open.cbegin(), open.cend());  // equal keys, other data
    const qint64 before = seen.comparedByKey();
    record = seen.saw(record, built, kept, "D1").prompts;
    EXPECT_GT(seen.comparedByKey(), before);
    const qint64 once = seen.comparedByKey();
    for (int request = 0; request < 3; ++request) {
        const auto again = seen.saw(record, built, kept, "D1");
        EXPECT_EQ(again.prompts, record);
        record = again.prompts;
    }
    EXPECT_EQ(seen.comparedByKey(), once);
    EXPECT_EQ(seen.worked(), 1);
}

// A line ticked or added among thousands moves the remembered answer by its key alone, and the
// answer is the one a fresh `saw` gives: its marks, placements and keys first seen today.
TEST(FocusPromptsSeen, ALineTickedOrAddedMovesTheRememberedAnswer)
{
    const QSet<TaskListKey> open{key("old"), key("a"), key("b"), key("placed")};
    const QSet<TaskListKey> kept{key("k")};
    struct Case {
        const char* name;
        std::function<void(QSet<TaskListKey>&)> change;
    };
    const std::vector<Case> cases{
        {"a line closed", [](QSet<TaskListKey>& o) { o.remove(key("a")); }},
        {"a line seen before closed", [](QSet<TaskListKey>& o) { o.remove(key("old")); }},
        {"a line opened", [](QSet<TaskListKey>& o) { o.insert(key("c")); }},
        {"a kept line opened", [](QSet<TaskListKey>& o) { o.insert(key("k")); }},
        {"a placed line closed", [](QSet<TaskListKey>& o) { o.remove(key("placed")); }},
        {"one closed, two opened",
         [](QSet<TaskListKey>& o) {
             o.remove(key("b"));
             o.insert(key("c"));
             o.insert(key("d"));
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FocusPrompts stored;
        stored.saw({key("old"), key("placed")}, "D1");
        stored.place(key("placed"), std::nullopt, "D1");
        stored.skip(key("b"), "D2");
        FocusPromptsSeen seen;
        FocusPrompts record = seen.saw(stored, open, kept, "D2").prompts;
        QSet<TaskListKey> lines = open;
        test.change(lines);
        const FocusPromptsSeen::Result moved = seen.saw(record, lines, kept, "D2");
        const Plain expected = plainSaw(record, lines, kept, "D2");
        EXPECT_EQ(moved.prompts, expected.prompts);
        EXPECT_EQ(moved.fresh, expected.fresh);
        EXPECT_EQ(seen.moved(), 1);
        // The moved answer is remembered like any other.
        const FocusPromptsSeen::Result again = seen.saw(moved.prompts, lines, kept, "D2");
        EXPECT_EQ(again.prompts, expected.prompts);
        EXPECT_EQ(seen.worked(), 2);
    }
}

// A record changed since the remembered answer (a focus chosen, another day) is worked out
// afresh, not moved.
TEST(FocusPromptsSeen, AChangedRecordOrDayIsNotMoved)
{
    const QSet<TaskListKey> open{key("a"), key("b")};
    FocusPromptsSeen seen;
    FocusPrompts record = seen.saw(FocusPrompts(), open, {}, "D1").prompts;
    record.chose(key("b"), "D1");
    const QSet<TaskListKey> lines{key("a")};
    const auto chosen = seen.saw(record, lines, {}, "D1");
    EXPECT_EQ(chosen.prompts, plainSaw(record, lines, {}, "D1").prompts);
    const auto nextDay = seen.saw(chosen.prompts, open, {}, "D2");
    EXPECT_EQ(nextDay.prompts, plainSaw(chosen.prompts, open, {}, "D2").prompts);
    EXPECT_EQ(nextDay.fresh, plainSaw(chosen.prompts, open, {}, "D2").fresh);
    EXPECT_EQ(seen.moved(), 0);
    EXPECT_EQ(seen.worked(), 3);
}
