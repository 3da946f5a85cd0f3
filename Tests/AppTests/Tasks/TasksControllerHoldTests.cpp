/*
 * Steps through the time between finishing a task and seeing its file read back, while the list
 * keeps the row in place and shows it done. Finishing a row starts a hold that looks every 100 ms
 * for a refresh. Once one has been seen and 0.6 s have passed, the hold ends, or fades through a
 * leaving and an arriving phase if the row has moved. A tick does the same for a single row
 * without holding the list. Timers move only through advance(), whereas writes need settle() and a
 * read-back needs refresh(), so a test orders the three as it likes.
 */
#include "ListFixture.h"
#include "TaskFixture.h"

#include "../Panel/SteppedTimers.h"

#include <QSignalSpy>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

class HoldTest : public ListTest {
protected:
    HoldTest() { clock.set(at(10, 0)); }

    TasksController& start()
    {
        open();
        // The stepped timers go in with the options, before the controller exists, so that its
        // holds and ticks are timed by them from the start.
        TasksController& tasks =
            make([this](TasksOptions& services) { services.timers = &timers; });
        QObject::connect(&tasks, &TasksController::holdChanged,
                         [this](std::optional<qint64> id) { signposts.push_back(id); });
        return tasks;
    }

    // The result is shared, and the references that row() and groupOf() return point into it. Keep
    // it in a variable for as long as they are used.
    TasksController::SharedList all(TasksController& tasks)
    {
        return tasks.list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    }

    static const IndexedItem& row(const TaskList& list, const QString& text)
    {
        // Compares the raw anchor text, tags included, and takes the first match.
        for (const TaskList::Group& group : list.groups)
            for (const TaskList::Section& section : group.sections)
                for (const TaskList::SharedItem& one : section.rows)
                    if (one->item.anchor.text == text) return one.get();
        // A reference leaves no empty value to return. The exception fails the test where the row
        // was missed.
        throw std::runtime_error("no such row");
    }

    // The row of the held list as the hold shows it.
    static IndexedItem heldRow(const TasksController& tasks, const QString& text)
    {
        // Needs a standing hold. The row is looked up in the held list and then passed through
        // held(), because the list itself keeps the unflipped item.
        const auto& held = tasks.completion().hold()->list;
        return tasks.completion().held(row(*held, text), held.get());
    }

    // finishRow() wants the row's group as well, as finishing a group's focus leaves an offer for
    // that group.
    static const TaskList::Group& groupOf(const TaskList& list, const QString& text)
    {
        for (const TaskList::Group& group : list.groups)
            for (const TaskList::Section& section : group.sections)
                for (const TaskList::SharedItem& one : section.rows)
                    if (one->item.anchor.text == text) return group;
        throw std::runtime_error("no such row");
    }

    // waiting() counts the timers still pending. A 0 at the end of a test shows that a hold or
    // tick left no look behind.
    SteppedTimers timers;
    // What holdChanged reported, in order: the id when a hold begins, and an empty value when it
    // ends.
    std::vector<std::optional<qint64>> signposts;
};

TEST_F(HoldTest, ACompletedRowShowsDoneAtLeastSixTenthsAfterTheReadBack)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    const IndexedItem& footer = row(*list, "add a footer");
    tasks.completion().finishRow(footer, groupOf(*list, "add a footer"), *list);
    ASSERT_TRUE(tasks.completion().hold());
    EXPECT_EQ(tasks.completion().hold()->id, 1);
    EXPECT_EQ(tasks.completion().hold()->phase, TasksHold::Phase::holding);
    // The write has not been confirmed yet; the row is shown done on the strength of the key press
    // alone.
    EXPECT_TRUE(heldRow(tasks, "add a footer").item.isDone());
    EXPECT_FALSE(heldRow(tasks, "update the readme").item.isDone());
    EXPECT_TRUE(tasks.completion().finished().contains(TaskList::key(footer)));
    settle([&] { return performed() == QStringList{"Complete"}; });

    refresh();  // the file is read back before the first look
    // The refresh is in, so the minimum alone keeps the hold: it stands at 599 ms and is gone at
    // 600 ms.
    timers.advance(599ms);
    EXPECT_TRUE(tasks.completion().hold());
    timers.advance(1ms);
    EXPECT_FALSE(tasks.completion().hold());
    EXPECT_EQ(signposts, (std::vector<std::optional<qint64>>{1, std::nullopt}));
    EXPECT_EQ(timers.waiting(), 0);
}

TEST_F(HoldTest, WithoutAReadBackTheHoldLooksTwentyTimesThenEnds)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    tasks.completion().holdInPlace(*list, row(*list, "add a footer"));
    // Nineteen looks take 1.9 s without a refresh. Another 99 ms make 1.999 s, with the hold still
    // there, and the last millisecond brings the twentieth look, which gives up. Without this
    // limit a read-back that fails to come would freeze the list.
    for (int poll = 1; poll < 20; ++poll) {
        timers.advance(100ms);
        ASSERT_TRUE(tasks.completion().hold()) << "poll " << poll;
    }
    timers.advance(99ms);
    EXPECT_TRUE(tasks.completion().hold());
    // The twentieth look has waited just over two seconds, more than the 0.6 s minimum.
    timers.advance(1ms);
    EXPECT_FALSE(tasks.completion().hold());
    EXPECT_EQ(timers.waiting(), 0);
}

TEST_F(HoldTest, AnUndoHoldEndsAtOnceWhenNoRowChangedAndHoldsTheRowsThatDid)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    // An undo does not know beforehand which rows will change, so its hold starts without one.
    tasks.completion().holdInPlace(*list, std::nullopt);
    EXPECT_TRUE(tasks.completion().hold()->items.empty());
    refresh();
    timers.advance(100ms);
    // The first look finds the refresh and no changed row. With nothing to show, the 0.6 s minimum
    // does not apply.
    EXPECT_FALSE(tasks.completion().hold());

    // The read-back completes a row again: it flips in the held list and shows for 0.6 s.
    tasks.completion().holdInPlace(*list, std::nullopt);
    // Changes the fixture's own items, which the library takes in at the next refresh, as if the
    // file had been rewritten.
    for (IndexedItem& item : items)
        if (item.item.anchor.text == "add a footer") item.item.status = ItemStatus::done;
    refresh();
    timers.advance(100ms);
    ASSERT_TRUE(tasks.completion().hold());
    EXPECT_EQ(tasks.completion().hold()->id, 2);
    EXPECT_EQ(tasks.completion().hold()->items,
              (std::vector<TasksHold::Row>{{RootPath{"a", "web/TODO.md"}, "add a footer"}}));
    EXPECT_TRUE(heldRow(tasks, "add a footer").item.isDone());
    // The 0.6 s run from the look that found the changed row, not from the start of the hold:
    // found at 100 ms, over at 700 ms.
    timers.advance(599ms);
    EXPECT_TRUE(tasks.completion().hold());
    timers.advance(1ms);
    EXPECT_FALSE(tasks.completion().hold());
}

TEST_F(HoldTest, RowsThatMoveFadeOutThenArriveAndANewerHoldTakesOver)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    const IndexedItem& footer = row(*list, "add a footer");
    tasks.completion().holdInPlace(*list, footer);
    // The live list the views asked for while held: the row left the list.
    auto live = std::make_shared<TaskList>(*list);
    for (TaskList::Group& group : live->groups)
        for (TaskList::Section& section : group.sections)
            std::erase_if(section.rows, [](const TaskList::SharedItem& one) {
                return one->item.anchor.text == "add a footer";
            });
    // This call does two things: it answers with the held list, and it tells the controller what
    // the live list looks like. The second decides whether the hold ends in place or fades.
    EXPECT_EQ(tasks.displayed(live), tasks.completion().hold()->list);
    EXPECT_FALSE(tasks.completion().isFading(footer));

    refresh();
    timers.advance(600ms);
    ASSERT_TRUE(tasks.completion().hold());
    // At 600 ms a row that stayed would end the hold. This one is absent from the live list, so it
    // fades out first.
    EXPECT_EQ(tasks.completion().hold()->phase, TasksHold::Phase::leaving);
    EXPECT_TRUE(tasks.completion().isFading(footer));
    EXPECT_FALSE(tasks.completion().isLeavingCard(footer));
    EXPECT_FALSE(tasks.completion().isFading(row(*list, "update the readme")));
    // Leaving lasts 200 ms and arriving 250 ms, so the whole hold takes 600 + 200 + 250 = 1050 ms.
    // The live list is shown from the arriving phase on.
    timers.advance(200ms);
    EXPECT_EQ(tasks.completion().hold()->phase, TasksHold::Phase::arriving);
    EXPECT_EQ(tasks.displayed(live), live);
    timers.advance(250ms);
    EXPECT_FALSE(tasks.completion().hold());

    // A second hold replaces the first; the first one's steps no longer touch it.
    tasks.completion().holdInPlace(*list, footer);
    tasks.completion().holdInPlace(*list, row(*list, "update the readme"));
    EXPECT_EQ(tasks.completion().hold()->id, 3);
    // Hands in the unchanged list as the live one, in place of the copy without the footer that
    // was given before.
    tasks.displayed(list);
    // The number of holds begun so far, counting the one that was replaced and the one that had
    // ended.
    EXPECT_EQ(tasks.completion().holds(), 3);
    refresh();
    timers.advance(600ms);
    EXPECT_FALSE(tasks.completion().hold());  // the readme stays where it was: it ends in place
    // Also covers the replaced hold: its pending look must be gone as well.
    EXPECT_EQ(timers.waiting(), 0);
}

// A Space on a list a view was handed holds that very list, never a copy of its rows: the rows
// it finishes show flipped beside it, and one shown done is opened again by the next Space.
TEST_F(HoldTest, AHoldSharesTheShownListAndShowsItsRowsFlippedBesideIt)
{
    TasksController& tasks = start();
    const auto shown = tasks.shown(all(tasks), "Tasks");
    // A copy of the open item, used again for the third key press although the row is shown done
    // by then.
    const IndexedItem footer = row(*shown, "add a footer");
    const TasksShown::Progress counted = tasks.shownState().progress(shown);
    tasks.completion().finishRow(footer, groupOf(*shown, "add a footer"), *shown);
    ASSERT_TRUE(tasks.completion().hold());
    // Compares pointers: the very same list object, not one with equal contents.
    EXPECT_EQ(tasks.completion().hold()->list, shown);
    // The list's own count does not know of the flipped row, so the held one is added on top.
    EXPECT_EQ(tasks.completion().heldProgress(shown, counted),
              (TasksShown::Progress{counted.done + 1, counted.total}));
    EXPECT_FALSE(row(*shown, "add a footer").item.isDone());
    EXPECT_TRUE(heldRow(tasks, "add a footer").item.isDone());
    // Without a list there is no hold to go by, and the item comes back as it was given.
    EXPECT_EQ(tasks.completion().held(footer, nullptr), footer);
    EXPECT_EQ(tasks.shown(shown, "Tasks"), shown);

    // A second row finished during the hold joins it: the list stays the same and both rows are
    // shown done.
    tasks.completion().finishRow(row(*shown, "update the readme"),
                                 groupOf(*shown, "update the readme"), *shown);
    EXPECT_EQ(tasks.completion().hold()->list, shown);
    EXPECT_TRUE(heldRow(tasks, "add a footer").item.isDone());
    EXPECT_TRUE(heldRow(tasks, "update the readme").item.isDone());
    // The item passed in is still open, yet the row is shown done, so this reopens it. What the
    // hold shows decides, not the item's own status.
    tasks.completion().finishRow(footer, groupOf(*shown, "add a footer"), *shown);
    EXPECT_FALSE(heldRow(tasks, "add a footer").item.isDone());
    EXPECT_TRUE(heldRow(tasks, "update the readme").item.isDone());
    // Two rows finished and one opened again leave one more than the count taken at the start.
    EXPECT_EQ(tasks.completion().heldProgress(shown, counted).done, counted.done + 1);
    settle([&] { return performed() == QStringList({"Complete", "Complete", "Reopen"}); });
}

TEST_F(HoldTest, FlippingTurnsOnlyTheItemsOwnRows)
{
    TaskList list;
    const IndexedItem open = task("a.md", 0, "same text");
    // Same text and same line number, so the file alone tells the two apart.
    IndexedItem other = task("b.md", 0, "same text");
    // The item now stands in four places: the list's focus, p0, the group's focus and a section
    // row. All must flip together, or one task would be shown in two states.
    list.focus = open;
    list.p0 = {open};
    list.groups = {group("p", {section("a", "a.md", {open}), section("b", "b.md", {other})})};
    list.groups[0].focus = open;

    const TaskList flipped = TasksCompletion::flipping(open, list);
    EXPECT_TRUE(flipped.focus->item.isDone());
    EXPECT_TRUE(flipped.p0[0].item.isDone());
    EXPECT_TRUE(flipped.groups[0].focus->item.isDone());
    EXPECT_TRUE(flipped.groups[0].sections[0].rows[0]->item.isDone());
    EXPECT_FALSE(flipped.groups[0].sections[1].rows[0]->item.isDone());

    // The way back starts from the row in its flipped state. The result equals the first list, so
    // flipping leaves no other trace on an item.
    const IndexedItem doneOne = flipped.groups[0].sections[0].rows[0].get();
    const TaskList back = TasksCompletion::flipping(doneOne, flipped);
    EXPECT_EQ(back, list);
}

TEST_F(HoldTest, ATickShowsUntilTheReadBackAndSixTenthsHavePassed)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    const IndexedItem& footer = row(*list, "add a footer");
    int after = 0;
    int written = 0;
    tasks.completion().tickInPlace(
        footer, [&] { ++written; }, [&] { ++after; });
    // The first callback has already run when tickInPlace() returns; the second waits for the end
    // of the tick.
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(tasks.completion().ticked().value(TaskList::key(footer)));
    EXPECT_TRUE(tasks.completion().drawn(footer).item.isDone());
    EXPECT_EQ(tasks.completion().drawn(row(*list, "update the readme")),
              row(*list, "update the readme"));

    // A second tick of the same row takes over: the first one's end does nothing.
    tasks.completion().tickInPlace(
        footer, [&] { ++written; }, [&] { after += 10; });
    timers.advance(300ms);
    refresh();  // seen at the next look, 0.4 s in: 0.2 s more make 0.6 s
    timers.advance(299ms);
    EXPECT_TRUE(tasks.completion().ticked().contains(TaskList::key(footer)));
    timers.advance(1ms);
    EXPECT_FALSE(tasks.completion().ticked().contains(TaskList::key(footer)));
    EXPECT_EQ(after, 10);
    EXPECT_EQ(tasks.completion().drawn(footer), footer);
    EXPECT_EQ(timers.waiting(), 0);
}

TEST_F(HoldTest, FinishingAGroupFocusOrTheListFocusRecordsItsOffer)
{
    TasksController& tasks = start();
    TaskList list;
    list.promptID = "all";
    const IndexedItem first = line("a", "web/TODO.md", 0, "fix the login form #p1", "web");
    const IndexedItem second = line("a", "web/TODO.md", 1, "add a footer", "web");
    list.groups = {group("web", {section("web", "web/TODO.md", {first, second})})};
    list.groups[0].focus = first;
    const QString id = list.groups[0].id();

    // The task is the group's focus but not the list's, so the offer is filed under the group's
    // id, with true as its second value.
    tasks.completion().finishRow(first, list.groups[0], list);
    EXPECT_EQ(tasks.focusQueue().offers().value(id),
              (TasksFinished{TaskList::key(first), true, std::nullopt}));
    EXPECT_EQ(tasks.focusQueue().leadOffer(), id);
    // The offer is stored in the settings as well as in memory, along with the group that leads.
    EXPECT_TRUE(defaults->contains("focusOffers"));
    EXPECT_EQ(defaults->value("focusOfferLeading").toString(), id);

    // The list's own focus is finished as the focus, not as a row.
    list.focus = second;
    // The offer follows the list's focusGroup and not the group passed to finishRow(). That is why
    // it turns up under "elsewhere", with false as its second value.
    list.focusGroup = "elsewhere";
    tasks.completion().finishRow(second, list.groups[0], list);
    EXPECT_EQ(tasks.focusQueue().offers().value("elsewhere"),
              (TasksFinished{TaskList::key(second), false, std::nullopt}));
    EXPECT_EQ(tasks.focusQueue().leadOffer(), "elsewhere");
    EXPECT_EQ(tasks.completion().holds(), 2);
    settle([&] { return performed() == QStringList({"Complete", "Complete"}); });
}

TEST_F(HoldTest, ReopeningDropsTheOfferAndABlockRowIsNeverTicked)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    const IndexedItem& footer = row(*list, "add a footer");
    TaskList offering;
    offering.promptID = "today";
    offering.focusGroup = "web";
    tasks.completion().finishFocus(footer, offering);
    ASSERT_EQ(tasks.focusQueue().offers().size(), 1);
    EXPECT_EQ(tasks.focusQueue().leadOffer(), "web");

    IndexedItem reopened = footer;
    // toggle() goes by the status of the item it is given: a done one is reopened. The key does
    // not depend on the status, so the offer and the finished mark left by the open item are found
    // and removed.
    reopened.item.status = ItemStatus::done;
    tasks.completion().toggle(reopened);
    EXPECT_TRUE(tasks.focusQueue().offers().isEmpty());
    EXPECT_FALSE(tasks.focusQueue().leadOffer());
    EXPECT_FALSE(tasks.completion().finished().contains(TaskList::key(footer)));

    // A done focus finished again is reopened and leaves no offer.
    tasks.completion().finishFocus(
        done(line("a", "web/TODO.md", 6, "write the changelog", "web"), at(8, 0)), offering);
    EXPECT_TRUE(tasks.focusQueue().offers().isEmpty());

    IndexedItem block = row(*list, "update the readme");
    // Facts about a file's focus make this a row for a whole block and not a single task, so
    // toggling it writes nothing.
    block.fileFocus = FileFocusFacts();
    tasks.completion().toggle(block);
    settle([&] { return performed().size() == 3; });
    // The three writes are in; this gives a fourth from the block row time to show up before the
    // list is compared.
    drain();
    EXPECT_EQ(performed(), QStringList({"Complete", "Reopen", "Reopen"}));
}

TEST_F(HoldTest, LeavingClearsTheListsPassingState)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    // From here to the question about the focus, one of each passing state is set up: a hold with
    // a finished row, an open fold, an opened "more" and an unanswered question.
    tasks.completion().finishRow(row(*list, "add a footer"), groupOf(*list, "add a footer"), *list);
    tasks.choices().setFoldOpen(true);
    tasks.choices().toggleMore("web");
    tasks.focusQueue().focus(row(*list, "update the readme"), row(*list, "move the assets"));
    ASSERT_TRUE(tasks.focusQueue().confirmingFocus());
    int selections = 0;
    QObject::connect(&tasks, &TasksController::selectionChanged, [&] { ++selections; });

    tasks.leave();
    EXPECT_FALSE(tasks.completion().hold());
    EXPECT_TRUE(tasks.completion().finished().isEmpty());
    EXPECT_FALSE(tasks.focusQueue().confirmingFocus());
    EXPECT_FALSE(tasks.choices().foldOpen());
    EXPECT_TRUE(tasks.choices().moreOpen().isEmpty());
    EXPECT_EQ(tasks.focusQueue().peek(), TasksFocus::Peek{});
    EXPECT_EQ(selections, 0);  // nothing was selected, so nothing is announced
    // Well past the 2 s a hold can wait for its read-back, so a look left over from before leave()
    // would have come due.
    timers.advance(3s);
    EXPECT_FALSE(tasks.completion().hold());
    // Leaving clears what is shown but does not call back the write already sent.
    settle([&] { return performed() == QStringList{"Complete"}; });
    drain();
}

}  // namespace

namespace {

TEST_F(HoldTest, TodaysFinishedRowsKeepToTheirScope)
{
    // Replaces the fixture's 10:00 before the controller is made.
    clock.set(at(8, 2));
    TasksController& tasks = start();
    std::vector<QString> texts;
    for (const IndexedItem& item : tasks.todayFinished(std::nullopt))
        texts.push_back(item.item.anchor.text);
    EXPECT_EQ(texts, std::vector<QString>{"write the changelog"});
    // The one finished row belongs to another project, so this scope has none.
    EXPECT_TRUE(tasks.todayFinished(RootPath{"b", "tool"}).empty());
}

TEST_F(HoldTest, ATestLineOrABlockRowIsWrittenWithoutATick)
{
    TasksController& tasks = start();
    IndexedItem test = line("a", "web/TESTING.md", 0, "logs in", "web");
    IndexedItem block = line("a", "web/TODO.md", 0, "#focus", "web");
    block.fileFocus = FileFocusFacts();
    int after = 0;
    tasks.completion().tickInPlace(test, {}, [&] { ++after; });
    tasks.completion().tickInPlace(
        block, [&] { ++after; }, [&] { ++after; });
    // One from the test line, whose first callback is empty, and two from the block row. With no
    // tick to wait for, the end callbacks run during the call.
    EXPECT_EQ(after, 3);
    EXPECT_TRUE(tasks.completion().ticked().isEmpty());
    settle([&] { return performed() == QStringList{"Pass Test"}; });
    drain();
}

// A redraw while the hold stands draws the very list it drew before, and asking changes nothing.
TEST_F(HoldTest, AStandingHoldIsShownAsTheSameListWithNothingSignalled)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    tasks.completion().finishRow(row(*list, "add a footer"), groupOf(*list, "add a footer"), *list);
    ASSERT_TRUE(tasks.completion().hold());
    // Connected after the hold has begun, so the signals of its start are not counted.
    QSignalSpy inputs(&tasks, &TasksController::listInputsChanged);
    QSignalSpy marks(&tasks, &TasksController::rowStateChanged);
    const auto first = tasks.shown(list, "Tasks");
    const auto again = tasks.shown(list, "Tasks");
    EXPECT_EQ(first, again);
    // The flip comes from held(), laid over the row when asked, which is why the same list can be
    // drawn again unchanged.
    EXPECT_TRUE(tasks.completion().held(row(*first, "add a footer"), first.get()).item.isDone());
    EXPECT_EQ(inputs.count(), 0);
    EXPECT_EQ(marks.count(), 0);
    settle([&] { return performed() == QStringList{"Complete"}; });
}

TEST_F(HoldTest, ARefusedCompletionLetsTheRowGoAtOnce)
{
    TasksController& tasks = start();
    const auto list = all(tasks);
    const IndexedItem& footer = row(*list, "add a footer");
    // Queued before the row is finished, so that the completion's write is the one refused.
    engine->refusals.push_back(WriteRefusal::failed(QString("disk full")));
    tasks.completion().finishRow(footer, groupOf(*list, "add a footer"), *list);
    // No timer is advanced here: the refusal itself ends the hold, without the 0.6 s minimum.
    settle([&] { return tasks.writer().refusal().has_value(); });
    EXPECT_FALSE(tasks.completion().hold());
    EXPECT_FALSE(tasks.completion().finished().contains(TaskList::key(footer)));
    EXPECT_EQ(signposts, (std::vector<std::optional<qint64>>{1, std::nullopt}));
    // The stale hold's next look finds another hold (none) and stops.
    timers.advance(3s);
    EXPECT_EQ(timers.waiting(), 0);
    // Still the start and the end alone: the late look must not announce a second end.
    EXPECT_EQ(signposts.size(), 2u);
}

}  // namespace
