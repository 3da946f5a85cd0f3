/*
 * Follows a focus choice from the question it raises to the saved prompts, the peek into the queue
 * and the write to the task's file. The prompts change during the call itself and are read back
 * with saved(), while writes turn up later in performed(); hence the tests wait with
 * writesSettle(), or drain() before they claim that nothing was written. Many tests hand the
 * controller lists built by hand, so stepping and offers can be checked without the library's own
 * ordering. The last test goes the whole way, from changed items through Today's list to the
 * published focus file.
 */
#include "../Panel/SteppedTimers.h"
#include "ListFixture.h"
#include "TaskFixture.h"

#include "Text/JsonValue.h"
#include "Today/FocusFileWriter.h"

#include <QTest>

using namespace quorlen;
using namespace quorlen::support;

namespace {

class FocusTest : public ListTest {
protected:
    // The clock's day, 2025-03-10, is the one that placements, skips and answers are saved under
    // in the tests below.
    FocusTest() { clock.set(at(10, 0)); }

    TasksController& start()
    {
        open();
        return make();
    }

    // The prompt state as it was saved.
    FocusPrompts saved() const
    {
        // Absent, unreadable or unfitting JSON gives default prompts, so a test sees missing
        // entries and not a parse error.
        const auto json = JsonValue::parse(keptPrompts().value_or(QByteArray()));
        if (!json) return {};
        return FocusPrompts::fromJson(*json).value_or(FocusPrompts());
    }

    // The count is the total since the test began, not the writes of the last step. The drain
    // afterwards gives a surplus write time to arrive, where the next check of performed() will
    // meet it.
    void writesSettle(qsizetype count)
    {
        settle([&] { return performed().size() == count; });
        drain();
    }

    static TaskList queued(qsizetype count)
    {
        TaskList list;
        list.promptID = "today";
        for (qsizetype i = 0; i < count; ++i)
            list.queue.push_back(task("TODO.md", i, QString("focus %1").arg(i)));
        return list;
    }

    const IndexedItem lead = line("a", "web/TODO.md", 0, "fix the login form #p1", "web");
    const IndexedItem other = line("a", "web/TODO.md", 1, "add a footer", "web");
};

TEST_F(FocusTest, FocusingWhileAnotherLeadsOnlyAsksAndTheAnswersWrite)
{
    TasksController& tasks = start();
    // The second argument is the focus that leads now. As it is another task, the call stores a
    // question and writes nothing.
    tasks.focusQueue().focus(other, lead);
    EXPECT_EQ(tasks.focusQueue().confirmingFocus(), TaskList::key(other));
    drain();
    EXPECT_TRUE(performed().isEmpty());

    // "Focus Now": first today, the old lead behind it, chosen today.
    tasks.focusQueue().focusNow(other, lead);
    EXPECT_FALSE(tasks.focusQueue().confirmingFocus());
    const FocusPrompts now = saved();
    ASSERT_TRUE(now.placements);
    // A placement names the task, the task it stands behind and the day. The new lead stands
    // behind none, and the old lead behind the new one.
    EXPECT_EQ(now.queue(), (std::vector<FocusPrompts::Placement>{
                               {TaskList::key(other), std::nullopt, "2025-03-10"},
                               {TaskList::key(lead), TaskList::key(other), "2025-03-10"}}));
    // One write for two placements: the old lead's new place lives in the prompts, not in its
    // file.
    writesSettle(1);

    // "Focus Next": right behind the current focus.
    tasks.focusQueue().focus(other, lead);
    tasks.focusQueue().focusNext(other, lead);
    EXPECT_FALSE(tasks.focusQueue().confirmingFocus());
    // The task placed first a moment ago now stands behind the lead, so the later answer replaces
    // its earlier place.
    EXPECT_EQ(saved().queue().back(),
              (FocusPrompts::Placement{TaskList::key(other), TaskList::key(lead), "2025-03-10"}));
    writesSettle(2);

    // The focus itself, or no focus at all, is written at once.
    tasks.focusQueue().focus(lead, lead);
    // The question comes up for a different task than the current focus. Here both arguments are
    // the same task, so there is nothing to ask.
    writesSettle(3);
    tasks.focusQueue().focus(other, std::nullopt);
    writesSettle(4);
    EXPECT_EQ(performed(), QStringList({"Focus", "Focus", "Focus", "Focus"}));
}

TEST_F(FocusTest, SkippingAndBringingForwardResetThePeek)
{
    TasksController& tasks = start();
    const TaskList list = queued(3);
    ASSERT_TRUE(tasks.focusQueue().step(1, list));
    ASSERT_EQ(tasks.focusQueue().peekIndex(list), 1);
    // Noted after the step, so the difference below counts the skip alone.
    const qint64 changed = tasks.focusQueue().promptsChanged();

    tasks.focusQueue().skip(list.queue[1]);
    EXPECT_EQ(tasks.focusQueue().peekIndex(list), 0);
    EXPECT_EQ(tasks.focusQueue().promptsChanged(), changed + 1);
    EXPECT_EQ(saved().skipped("2025-03-10"),
              std::vector<TaskListKey>{TaskList::key(list.queue[1])});

    // The skip set the peek back to 0, so it has to move to 1 again before the next reset can be
    // seen.
    tasks.focusQueue().step(1, list);
    tasks.focusQueue().bringForward(list.queue[1], list.queue[0]);
    EXPECT_EQ(tasks.focusQueue().peekIndex(list), 0);
    // Bringing a task forward also takes back its skip for the day; otherwise it would be first in
    // the queue and skipped at once.
    EXPECT_TRUE(saved().skipped("2025-03-10").empty());
    EXPECT_EQ(saved().queue().front().key, TaskList::key(list.queue[1]));
    drain();
    EXPECT_TRUE(performed().isEmpty());  // no file is written
}

TEST_F(FocusTest, SteppingStaysInsideTheQueue)
{
    TasksController& tasks = start();
    struct Case {
        const char* name;
        qsizetype queue;
        int from;  // steps of +1 taken first
        int by;
        bool moves;
        qsizetype peek;
    };
    const Case cases[] = {
        {"forward from the lead", 3, 0, 1, true, 1},  {"back from the lead", 3, 0, -1, false, 0},
        {"forward from the last", 3, 2, 1, false, 2}, {"back from the last", 3, 2, -1, true, 1},
        {"a queue of one", 1, 0, 1, false, 0},
    };
    for (const Case& one : cases) {
        // Puts the peek back on the lead, so that a case does not start where the last one ended.
        tasks.leave();
        const TaskList list = queued(one.queue);
        for (int i = 0; i < one.from; ++i) tasks.focusQueue().step(1, list);
        // Take "forward from the last" with three entries: two steps bring the peek to 2, the
        // third returns false and the peek stays at 2. From the same place a step of -1 returns
        // true and gives 1.
        EXPECT_EQ(tasks.focusQueue().step(one.by, list), one.moves) << one.name;
        EXPECT_EQ(tasks.focusQueue().peekIndex(list), one.peek) << one.name;
    }

    // An offer stands where the queue would be looked through.
    TaskList offered = queued(3);
    offered.offer = TaskList::Offer{std::nullopt, std::nullopt, "web"};
    tasks.leave();
    EXPECT_FALSE(tasks.focusQueue().step(1, offered));
    // The whole value equals a fresh Peek, so a refused step stores nothing, not even a day.
    EXPECT_EQ(tasks.focusQueue().peek(), TasksFocus::Peek{});

    // A peek set yesterday reads as the lead; one beyond the queue reads as its last entry.
    tasks.focusQueue().step(1, queued(3));
    tasks.focusQueue().step(1, queued(3));
    // Two steps stored index 2. Read against a queue of two, it is cut to the last index, 1.
    EXPECT_EQ(tasks.focusQueue().peekIndex(queued(2)), 1);
    clock.set(at(10, 0).addDays(1));
    // The queue has three entries again, so the 0 comes from the change of day and not from the
    // shorter queue.
    EXPECT_EQ(tasks.focusQueue().peekIndex(queued(3)), 0);
}

TEST_F(FocusTest, ThePeekKeysAreUsedOnlyWhenThePeekMoves)
{
    TasksController& tasks = start();
    TaskList offered = queued(3);
    offered.offer = TaskList::Offer{std::nullopt, std::nullopt, "web"};
    struct Case {
        const char* name;
        TaskList list;
        int from;  // steps of +1 taken first
        ListKey key;
        bool used;
    };
    const Case cases[] = {
        {"forward from the lead", queued(3), 0, ListKey::peekForward, true},
        {"back from the lead", queued(3), 0, ListKey::peekBack, false},
        {"forward from the last", queued(3), 2, ListKey::peekForward, false},
        {"back from the last", queued(3), 2, ListKey::peekBack, true},
        {"a queue of one", queued(1), 0, ListKey::peekForward, false},
        {"an offer shown", offered, 0, ListKey::peekForward, false},
    };
    for (const Case& one : cases) {
        tasks.leave();
        for (int i = 0; i < one.from; ++i) tasks.focusQueue().step(1, one.list);
        // press() answers whether the key was used, which must agree with step(): a key that would
        // run past either end, or that meets an offer, is reported as unused.
        EXPECT_EQ(tasks.selecting().press(one.key, one.list), one.used) << one.name;
    }
}

TEST_F(FocusTest, FocusSinceReadsTheFirstSeenDay)
{
    struct Case {
        const char* day;
        std::optional<QDate> since;
    };
    // The cases fit a reading that drops the parts which are not numbers and then wants exactly
    // three. "2025-x-03-08" loses its "x" and is a date; "2025-03" leaves two parts and
    // "2025-03-08-01" four, so neither is.
    const Case cases[] = {
        {"2025-03-08", QDate(2025, 3, 8)}, {"2025--03-08", QDate(2025, 3, 8)},
        {"2025-03", std::nullopt},         {"2025-x-03-08", QDate(2025, 3, 8)},
        {"2025-03-08-01", std::nullopt},
    };
    for (const Case& one : cases) {
        FocusPrompts prompts;
        prompts.firstSeen = QHash<TaskListKey, QString>{{TaskList::key(other), one.day}};
        defaults->setValue("focusPrompts", QString::fromUtf8(*prompts.toJson().write()));
        // The stored prompts are to be picked up by a fresh controller, so the old one goes before
        // the next is made.
        controller.reset();
        TasksController& tasks = make();
        const auto since = tasks.focusQueue().focusSince(other);
        if (one.since)
            EXPECT_EQ(since, QDateTime(*one.since, QTime(0, 0), Qt::UTC)) << one.day;
        else
            EXPECT_FALSE(since) << one.day;
        EXPECT_FALSE(tasks.focusQueue().focusSince(lead)) << "never seen";
    }
}

TEST_F(FocusTest, AnsweringAnOfferPutsThePromptAndTheGroupAway)
{
    TasksController& tasks = start();
    IndexedItem tagged = other;
    // The tag makes the candidate a focus task already. That decides below whether declining puts
    // it away and whether taking it needs a write.
    tagged.item.tags.push_back(Tag{"focus", {}});
    ASSERT_TRUE(tagged.item.isFocus());
    TaskList list;
    list.promptID = "today";
    list.offer = TaskList::Offer{tagged, std::nullopt, "web"};
    // Finishes the lead as the focus of group "web", which records an offer under that group and
    // makes it the leading one. It also causes the "Complete" counted further down.
    const auto offer = [&] {
        tasks.completion().finishFocus(lead, [&] {
            TaskList finishing;
            finishing.promptID = "today";
            finishing.focusGroup = "web";
            return finishing;
        }());
    };

    offer();
    ASSERT_EQ(tasks.focusQueue().leadOffer(), "web");
    // Declining answers for the prompt "today" as well as the group "web", so neither asks again
    // on this day. The tagged candidate also goes into notNow(), as its tag would otherwise keep
    // proposing it.
    tasks.focusQueue().declineOffer(list);
    EXPECT_TRUE(tasks.focusQueue().offers().isEmpty());
    EXPECT_FALSE(tasks.focusQueue().leadOffer());
    EXPECT_FALSE(defaults->contains("focusOfferLeading"));
    EXPECT_TRUE(tasks.focusQueue().notNow().contains(TaskList::key(tagged)));
    EXPECT_FALSE(saved().asks("today", "2025-03-10"));
    EXPECT_FALSE(saved().asks("web", "2025-03-10"));
    // The answer holds for one day: the group asks again on the next.
    EXPECT_TRUE(saved().asks("web", "2025-03-11"));

    // Taking a tagged candidate writes nothing; an untagged one is written as the focus.
    tasks.focusQueue().takeOffer(list);
    list.offer->candidate = other;
    tasks.focusQueue().takeOffer(list);
    // Two writes in all: the "Complete" from finishing the lead and one "Focus" for the untagged
    // candidate. The tagged one added none.
    writesSettle(2);
    EXPECT_EQ(performed(), QStringList({"Complete", "Focus"}));

    // Declining an untagged candidate only answers; without a prompt or an offer nothing
    // happens, and an offer of failed tests cannot be taken.
    const qint64 changed = tasks.focusQueue().promptsChanged();
    // Empties notNow(), which still holds the tagged task from the first decline, so the check
    // below speaks for the untagged one.
    tasks.leave();
    tasks.focusQueue().declineOffer(list);
    EXPECT_TRUE(tasks.focusQueue().notNow().isEmpty());
    // Declining moves the counter by two. The three calls that follow must leave it there: a list
    // without a prompt, one without an offer, and an offer that has failed tests but no candidate.
    EXPECT_EQ(tasks.focusQueue().promptsChanged(), changed + 2);
    TaskList silent = list;
    silent.promptID.reset();
    tasks.focusQueue().answerOffer(silent);
    tasks.focusQueue().takeOffer(TaskList{});
    TaskList tests = list;
    tests.offer = TaskList::Offer{std::nullopt, FailedTests{}, "web"};
    tasks.focusQueue().takeOffer(tests);
    EXPECT_EQ(tasks.focusQueue().promptsChanged(), changed + 2);
}

}  // namespace

// Two focus tasks in two projects: one focused a while ago, one just now with "f" (its file the
// last changed). Bringing the queued one forward makes it Today's focus.
TEST_F(FocusTest, FocusNowOnAQueuedTaskOfAnotherProjectLeadsAfterAFocusSetWithTheKey)
{
    const QString tool = "tool/BUGS.md";
    const QString web = "web/TODO.md";
    // Swapped in before start(), so the library opens with this task as the one tagged focus of
    // its project.
    items[18] = line("b", tool, 1, "slow start #focus", "tool", ItemKind::bug);
    changed = {{RootPath{"b", tool}, at(8, 0)}, {RootPath{"a", web}, at(8, 30)}};
    TasksController& tasks = start();
    const auto today = [&] {
        return tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    };
    ASSERT_TRUE(today()->focus);
    EXPECT_EQ(today()->focus->item.anchor.text, "slow start #focus");
    // The writer waits out a settling time before it writes. With stepped timers the test passes
    // that time at once.
    SteppedTimers timers;
    FocusFileWriter file({data.filePath("focus.json"), clock, timers, {}});
    file.watch(tasks);
    // Lets the settling time pass, waits for the write and gives the title last written, or an
    // empty string when the file names no focus. Titles come without the tag: "slow start #focus"
    // is published as "slow start".
    const auto published = [&] {
        timers.advance(FocusFileWriter::settle);
        // The write is made off the interface thread; its answer arrives as an event.
        EXPECT_TRUE(QTest::qWaitFor([&] { return file.idle(); }));
        return file.written && file.written->focus ? file.written->focus->title : QString();
    };
    EXPECT_EQ(published(), "slow start");

    // "f" on a task of the other project: its file is written last.
    items[1] = line("a", web, 1, "add a footer #focus", "web");
    // Of two tagged tasks the one whose file changed last leads: 9:30 for this file against 8:00
    // for the bug's.
    changed[RootPath{"a", web}] = at(9, 30);
    clock.set(at(9, 31));
    refresh();
    auto led = today();
    ASSERT_TRUE(led->focus);
    ASSERT_EQ(led->focus->item.anchor.text, "add a footer #focus");
    // The queue contains the lead itself at 0, so the bug waits at index 1.
    ASSERT_EQ(led->queue.size(), 2u);
    EXPECT_EQ(published(), "add a footer");

    // Peeking at the queued task and choosing "Focus Now".
    EXPECT_TRUE(tasks.focusQueue().step(1, *led));
    // No item or change time is touched here. The new order comes from the saved placement alone,
    // which outranks the file that changed last.
    tasks.focusQueue().bringForward(led->queue[1], *led->focus);
    // Asked for anew, since the list in led keeps the order it was made with.
    const auto now = today();
    ASSERT_TRUE(now->focus);
    EXPECT_EQ(now->focus->item.anchor.text, "slow start #focus");
    ASSERT_EQ(now->queue.size(), 2u);
    EXPECT_EQ(now->queue[1].item.anchor.text, "add a footer #focus");
    EXPECT_EQ(published(), "slow start");
}
