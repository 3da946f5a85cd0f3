/*
 * Drives the widget that leads a task list, which shows a focus card, a prompt asking for a focus,
 * an offer of one, or nothing. The tests build a TaskList by hand or use the fixture's tasks, show
 * the real widget on the fixture's controller, send it mouse and key events, then check both the
 * widgets and the controller's focus queue. Peek position, picking and the open card live in that
 * queue and not in a widget, so widgets made in the same test share them. Tests call start()
 * before building a widget, and day changes come from setting the fixture's clock.
 */
#include "../Panel/SteppedTimers.h"
#include "../Tasks/ListFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "Rows/TaggedText.h"
#include "TaskRows/CappedText.h"
#include "Today/FileFocusRow.h"
#include "Today/FocusCard.h"
#include "Today/FocusLead.h"
#include "Today/FocusOffer.h"
#include "Today/FocusPrompt.h"
#include "Today/PeekButton.h"
#include "Today/TodaysFocus.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Titles come back in button order, so comparisons also pin which choice is first and which is
// last. A null row gives an empty list, which turns a missing row into a plain mismatch and not a
// crash.
QStringList choiceTitles(const ChoiceRow* row)
{
    QStringList made;
    if (row)
        for (const QAbstractButton* button : row->buttons()) made << button->text();
    return made;
}

void click(QWidget* widget)
{
    // A fatal assertion returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    // Deletions posted by deleteLater() wait for an event loop, and none runs here, so they are
    // carried out at once. A child pointer read before a click may therefore dangle after it, and
    // callers that need the new state ask the lead again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FocusLeadTest : public ListTest {
protected:
    // A fixed time of day lets a test reach the next day with addDays(1), whatever the real date
    // is.
    FocusLeadTest() { clock.set(at(10, 0)); }

    TasksController& start()
    {
        open();
        return make();
    }

    // Builds a list whose tasks read "focus 0", "focus 1" and so on. The total may be larger than
    // the entries present: queued(1, 3) holds one task but reports 3, while queued(3) reports
    // max(3, 0) = 3. The count must be at least 1, since front() is taken below.
    static std::shared_ptr<TaskList> queued(qsizetype count, qsizetype queuedCount = 0)
    {
        auto list = std::make_shared<TaskList>();
        list->promptID = "today";
        for (qsizetype i = 0; i < count; ++i)
            list->queue.push_back(task("TODO.md", i, QString("focus %1").arg(i)));
        // The focus is a copy of the first entry, so a test that changes one has to write the
        // other as well.
        list->focus = list->queue.front();
        list->queued = std::max(count, queuedCount);
        return list;
    }

    // A Today list with one group and no focus: the prompt's list.
    static std::shared_ptr<TaskList> unfocused()
    {
        auto list = std::make_shared<TaskList>();
        list->promptID = "today";
        list->groups.push_back(
            group("web", {section("TODO", "web/TODO.md", {task("web/TODO.md", 0, "a task")})}));
        return list;
    }

    // The lead shares ownership of the list, so a list built inside the call stays alive. Without
    // selectTodo the prompt starts picking by itself; with it, that function is called instead.
    std::unique_ptr<FocusLead> lead(std::shared_ptr<const TaskList> list,
                                    std::function<void()> selectTodo = {},
                                    PanelState* state = nullptr)
    {
        auto made = std::make_unique<FocusLead>(std::move(list), *controller, std::move(selectTodo),
                                                state, FocusViews{});
        // A size and a show give the children real geometry, which click() relies on when it aims
        // at a widget's centre.
        made->resize(420, 200);
        made->show();
        return made;
    }

    // The settings file sits in the fixture's data folder, and the state takes ownership of the
    // settings object. A state held in a test body is destroyed before the fixture's timers.
    std::unique_ptr<PanelState> panel()
    {
        return std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
    }

    SteppedTimers timers;
};

TEST_F(FocusLeadTest, AltArrowsStepThroughAQueueOfThree)
{
    start();
    auto shown = lead(queued(3));
    ASSERT_EQ(shown->shown(), FocusLeadModel::Shown::card);
    FocusCard* card = shown->card();
    EXPECT_EQ(card->position()->text(), "1 of 3");
    EXPECT_EQ(card->position()->accessibleName(), "1 of 3 in the focus queue");
    EXPECT_FALSE(card->backArrow()->isEnabled());
    EXPECT_TRUE(card->forwardArrow()->isEnabled());
    EXPECT_EQ(card->forwardArrow()->toolTip(), "Next in the queue (Alt+Right)");
    EXPECT_FALSE(card->peeking());
    // Skip and Focus Now belong to a peeked task, so the row does not exist while the lead task
    // itself is shown.
    EXPECT_EQ(card->peekChoices(), nullptr);

    QTest::keyClick(shown.get(), Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(shown.get(), Qt::Key_Right, Qt::AltModifier);
    // Two steps go from index 0 to index 2, which reads "focus 2" in the text but "3 of 3" in the
    // one-based position. The card is read again because stepping may have replaced it.
    card = shown->card();
    EXPECT_EQ(card->item().item.text, "focus 2");
    EXPECT_EQ(card->position()->text(), "3 of 3");
    EXPECT_FALSE(card->forwardArrow()->isEnabled());
    EXPECT_TRUE(card->backArrow()->isEnabled());
    // The disabled forward arrow never looks like the enabled back arrow.
    EXPECT_EQ(card->backArrow()->colour(), Palette::Name::dim);
    EXPECT_EQ(card->backArrow()->opacity(), 1.0);
    EXPECT_EQ(card->forwardArrow()->colour(), Palette::Name::faint);
    EXPECT_LT(card->forwardArrow()->opacity(), 0.5);
    EXPECT_TRUE(card->peeking());
    EXPECT_EQ(choiceTitles(card->peekChoices()), (QStringList{"Skip", "Focus Now"}));

    // A further step changes nothing; the back arrow steps back.
    QTest::keyClick(shown.get(), Qt::Key_Right, Qt::AltModifier);
    // The same pointer shows that a step past the end does not even rebuild the card.
    EXPECT_EQ(shown->card(), card);
    click(card->backArrow());
    EXPECT_EQ(shown->card()->position()->text(), "2 of 3");
    EXPECT_EQ(shown->card()->backArrow()->toolTip(), "Back (Alt+Left)");
}

TEST_F(FocusLeadTest, AnAltArrowThatCannotStepGoesOnToTheWindow)
{
    start();
    // Sends the event directly because QTest::keyClick does not report whether it was accepted. Qt
    // passes an unaccepted key press on to the parent widget, so this flag decides whether the
    // window gets to see the key.
    const auto pressed = [](QWidget& widget, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::AltModifier);
        QCoreApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    };
    auto three = lead(queued(3));
    EXPECT_FALSE(pressed(*three, Qt::Key_Left));  // at the lead already
    EXPECT_TRUE(pressed(*three, Qt::Key_Right));
    EXPECT_TRUE(pressed(*three, Qt::Key_Right));
    EXPECT_FALSE(pressed(*three, Qt::Key_Right));  // at the end
    controller->leave();
    auto one = lead(queued(1));
    EXPECT_FALSE(pressed(*one, Qt::Key_Right));
}

TEST_F(FocusLeadTest, AShortQueueShowsOnlyTheCountOrNothing)
{
    start();
    // One entry present out of a total of 3: the count is shown, but there is nothing to step to,
    // so the arrows are not created. With a total of 1 the position label is missing too.
    auto three = lead(queued(1, 3));
    QLabel* position = three->card()->position();
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->text(), "1 of 3");
    EXPECT_EQ(position->accessibleName(), "First of 3 in the focus queue");
    EXPECT_EQ(three->card()->backArrow(), nullptr);

    auto one = lead(queued(1, 1));
    EXPECT_EQ(one->card()->position(), nullptr);
}

TEST_F(FocusLeadTest, APeekFromYesterdayShowsTheFocusToday)
{
    TasksController& tasks = start();
    const auto list = queued(3);
    // The peek is set straight on the queue, before the clock moves, so it belongs to the earlier
    // day when the lead is built.
    ASSERT_TRUE(tasks.focusQueue().step(1, *list));
    clock.set(at(10, 0).addDays(1));
    auto shown = lead(list);
    EXPECT_EQ(tasks.focusQueue().peekIndex(*list), 0);
    EXPECT_EQ(shown->card()->item().item.text, "focus 0");
    EXPECT_EQ(shown->card()->position()->text(), "1 of 3");
}

TEST_F(FocusLeadTest, LaterPutsThePromptAwayUntilTheDayChanges)
{
    start();
    auto list = unfocused();
    EXPECT_TRUE(FocusLead::shows(*list, *controller));
    auto shown = lead(list);
    ASSERT_EQ(shown->shown(), FocusLeadModel::Shown::prompt);
    EXPECT_EQ(shown->prompt()->title()->text(), "What is your focus today?");
    EXPECT_EQ(choiceTitles(shown->prompt()->choices()),
              (QStringList{"Later", "Select your #focus"}));

    click(shown->prompt()->choices()->buttons().front());
    EXPECT_EQ(shown->shown(), FocusLeadModel::Shown::nothing);
    EXPECT_FALSE(FocusLead::shows(*list, *controller));

    // Also after a relaunch on the same day.
    shown.reset();
    // The lead was built on the earlier controller, so it is destroyed before make() runs again.
    // The answer has to outlive both objects for the next check to hold.
    make();
    EXPECT_FALSE(FocusLead::shows(*list, *controller));
    clock.set(at(10, 0).addDays(1));
    EXPECT_TRUE(FocusLead::shows(*list, *controller));

    // A list with no groups asks nothing.
    TaskList empty;
    // The prompt is named and the day is new, so the missing groups alone account for the false
    // below.
    empty.promptID = "today";
    EXPECT_FALSE(FocusLead::shows(empty, *controller));
}

TEST_F(FocusLeadTest, SelectYourFocusPicksUntilCancelledOrRunsTheGivenAction)
{
    TasksController& tasks = start();
    auto shown = lead(unfocused());
    click(shown->prompt()->choices()->buttons().back());
    // Picking is recorded under the list's promptID, here "today", and Cancel clears it.
    EXPECT_EQ(tasks.focusQueue().picking(), QString("today"));
    EXPECT_EQ(shown->prompt()->title()->text(), "Click what to focus on");
    ASSERT_EQ(choiceTitles(shown->prompt()->choices()), QStringList{"Cancel"});
    EXPECT_EQ(shown->prompt()->choices()->buttons().front()->toolTip(), "Stop picking (Esc)");
    click(shown->prompt()->choices()->buttons().front());
    EXPECT_FALSE(tasks.focusQueue().picking());
    EXPECT_EQ(shown->prompt()->title()->text(), "What is your focus today?");

    int selected = 0;
    auto other = lead(unfocused(), [&] { ++selected; });
    click(other->prompt()->choices()->buttons().back());
    EXPECT_EQ(selected, 1);
    // Cancel left picking empty above, so this shows that the given action replaces picking and
    // does not run beside it.
    EXPECT_FALSE(tasks.focusQueue().picking());
}

TEST_F(FocusLeadTest, TheOfferLeadsAndItsTestsChoiceActsOnlyWhileTheOfferHoldsTests)
{
    TasksController& tasks = start();
    auto list = queued(1);
    const FailedTests failed{RootPath{"a", "web/tests/login_test.py"}, {"a", "b", "c"}};
    list->offer = TaskList::Offer{line("a", "web/TODO.md", 1, "add a footer", "web"), failed, "g"};
    auto shown = lead(list);
    ASSERT_EQ(shown->shown(), FocusLeadModel::Shown::offer);
    FocusOffer* offer = shown->offer();
    EXPECT_EQ(choiceTitles(offer->choiceRow()),
              (QStringList{"Not Now", "Make It the Focus", "Focus the 3 Failed Tests"}));
    EXPECT_NE(offer->divider(), nullptr);
    ASSERT_NE(offer->sourceLine(), nullptr);
    EXPECT_EQ(offer->sourceLine()->text(), "Web · TODO.md:2");
    EXPECT_EQ(offer->menu()->actions().size(), 1);

    // A click on the card opens the focus card and the candidate's text; another closes them.
    const bool open = tasks.focusQueue().cardOpen();
    ASSERT_NE(offer->cappedText(), nullptr);
    // The starting state is read and not assumed; each click must then flip the queue's flag and
    // the text together.
    EXPECT_EQ(offer->cappedText()->isOpen(), open);
    click(offer);
    EXPECT_EQ(tasks.focusQueue().cardOpen(), !open);
    EXPECT_EQ(offer->cappedText()->isOpen(), !open);
    click(offer);
    EXPECT_EQ(tasks.focusQueue().cardOpen(), open);

    // Once the offer is gone the failed-tests choice does nothing.
    auto gone = std::make_shared<TaskList>(*list);
    // Only the copy loses its offer, so the untouched list can be handed back later to show that
    // the same button works again.
    gone->offer.reset();
    offer->setList(gone);
    // The button is still there after setList(), so the choice must look at the current list when
    // clicked, not at the one it was built from.
    click(offer->choiceRow()->buttons().back());
    EXPECT_TRUE(tasks.focusQueue().kept().tests.empty());
    offer->setList(list);
    click(offer->choiceRow()->buttons().back());
    ASSERT_EQ(tasks.focusQueue().kept().tests.size(), 1u);
    EXPECT_EQ(tasks.focusQueue().kept().tests.front().tests, failed.tests);
}

TEST_F(FocusLeadTest, AnOfferWithOnlyACandidateHasNoDividerAndMakeItTheFocusLast)
{
    start();
    auto list = std::make_shared<TaskList>();
    list->offer =
        TaskList::Offer{line("a", "web/TODO.md", 1, "add a footer", "web"), std::nullopt, "g"};
    // This list has no promptID, groups or queue, so an offer alone is enough for the lead to
    // show.
    EXPECT_TRUE(FocusLead::shows(*list, *controller));
    auto shown = lead(list);
    EXPECT_EQ(choiceTitles(shown->offer()->choiceRow()),
              (QStringList{"Not Now", "Make It the Focus"}));
    EXPECT_EQ(shown->offer()->divider(), nullptr);
    EXPECT_EQ(shown->offer()->candidateText()->toolTip(), QString());

    auto tests = std::make_shared<TaskList>(*list);
    tests->offer = TaskList::Offer{std::nullopt, FailedTests{RootPath{"a", "t.py"}, {"x"}}, "g"};
    auto testsOnly = lead(tests);
    EXPECT_TRUE(testsOnly->offer()->menu()->isEmpty());  // "Copy" needs a candidate
}

TEST_F(FocusLeadTest, ClicksFollowTheKindOfFocus)
{
    TasksController& tasks = start();
    const auto state = panel();
    QStringList pages;
    QObject::connect(&tasks.requests(), &TasksRequests::showPageRequested,
                     [&](const RootPath& project) { pages << project.path; });

    // A single task opens its detail.
    auto single = queued(1);
    auto one = lead(single, {}, state.get());
    EXPECT_EQ(one->card()->toolTip(), "Open the focus's detail");
    click(one->card());
    ASSERT_TRUE(tasks.detail().detailItem());
    EXPECT_EQ(tasks.detail().detailItem()->item.text, "focus 0");

    // A project focus without a project does nothing.
    auto project = queued(1);
    FileFocusFacts facts("Web", "a", 3, std::nullopt, std::nullopt);
    facts.files = 2;
    project->focus->fileFocus = facts;
    // Keeps the first queue entry equal to the changed focus, as queued() set them up.
    project->queue.front() = *project->focus;
    auto noProject = lead(project, {}, state.get());
    EXPECT_EQ(noProject->card()->toolTip(), "Open the project's page");
    const bool open = tasks.focusQueue().cardOpen();
    click(noProject->card());
    EXPECT_TRUE(pages.isEmpty());
    // The click must not fall back to toggling the card either. The last check of this test also
    // depends on that, as it compares with the value read here.
    EXPECT_EQ(tasks.focusQueue().cardOpen(), open);

    // With its project it shows the project's page.
    project->focus->project = RootPath{"a", "web"};
    project->queue.front() = *project->focus;
    auto withProject = lead(project, {}, state.get());
    click(withProject->card());
    // Exactly one entry: the click without a project added none.
    EXPECT_EQ(pages, QStringList{"web"});

    // Failed tests: the file-focus row; a click opens the card and lifts its line limits.
    auto tests = queued(1);
    FileFocusFacts failed("login_test.py", "web", 2, QString("fix the form"), 3);
    failed.tests = QStringList{"logs in", "logs out"};
    tests->focus->fileFocus = failed;
    tests->queue.front() = *tests->focus;
    auto testsLead = lead(tests, {}, state.get());
    auto* row = qobject_cast<FileFocusRow*>(testsLead->card()->body());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->icon(), "flask");
    // The test names are joined with commas, followed by the second argument of the facts, "web".
    EXPECT_EQ(row->detail()->text(), "logs in, logs out · web");
    EXPECT_EQ(testsLead->card()->box(), nullptr);
    click(testsLead->card());
    EXPECT_EQ(tasks.focusQueue().cardOpen(), !open);
}

TEST_F(FocusLeadTest, TheFileFocusRowsNextTaskOpensItsFileAtItsLine)
{
    start();
    FileFocusFacts facts("Plan", "web", 3, QString("draft the intro"), 12);
    facts.nextFile = RootPath{"a", "web/PLAN.md"};
    FileFocusRow row(task("web/TODO.md", 0, "x"), facts, controller->focusQueue(),
                     controller->intents());
    ASSERT_NE(row.next(), nullptr);
    // The line is shown and opened as given, 12 in both places, unlike the zero-based line of an
    // offer's candidate.
    EXPECT_EQ(row.next()->toolTip(), "Open at line 12");
    row.resize(300, 100);
    row.show();
    click(row.next());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().first, (RootPath{"a", "web/PLAN.md"}));
    EXPECT_EQ(opened.front().second, 12);

    facts.nextLine.reset();
    FileFocusRow without(task("web/TODO.md", 0, "x"), facts, controller->focusQueue(),
                         controller->intents());
    // The text and file of the next task are still set, so the missing line alone removes the
    // link.
    EXPECT_EQ(without.next(), nullptr);
}

TEST_F(FocusLeadTest, TodaysFocusSelectsOnTheTodayScopeAndStaysOnThePostsTab)
{
    TasksController& tasks = start();
    const auto state = panel();
    struct Case {
        PanelState::Tab from;
        PanelState::Tab to;  // the Today scope is shown by the Today tab
    };
    for (const Case& c : {Case{PanelState::Tab::clipboard, PanelState::Tab::today},
                          Case{PanelState::Tab::posts, PanelState::Tab::posts}}) {
        state->setTab(c.from);
        // The controller outlives each turn of the loop. Picking left over from the first case
        // would otherwise satisfy the last check of the second without any click.
        tasks.focusQueue().setPicking(std::nullopt);
        TodaysFocus focus(*state, tasks);
        ASSERT_NE(focus.lead(), nullptr);
        ASSERT_EQ(focus.lead()->shown(), FocusLeadModel::Shown::prompt);
        click(focus.lead()->prompt()->choices()->buttons().back());
        EXPECT_EQ(state->tab(), c.to);
        EXPECT_EQ(tasks.focusQueue().picking(), QString("today"));
    }
}

TEST_F(FocusLeadTest, TodaysFocusOnAPagePutAwayFollowsOnceThePageShowsAgain)
{
    TasksController& tasks = start();
    const auto state = panel();
    state->setTab(PanelState::Tab::clipboard);
    QWidget window;
    auto* page = new QWidget(&window);
    // The window on the stack owns the page, and the focus widget is handed that page. Declared
    // after the state, the window goes first, so its children are gone before the state is.
    auto* focus = new TodaysFocus(*state, tasks, {}, page);
    window.show();
    ASSERT_NE(focus->lead(), nullptr);
    page->hide();
    // The prompt answered elsewhere: the page put away does not follow yet.
    tasks.intents().putAway(QString("today"));
    // Lets queued updates run, so the lead that remains is due to the hidden page and not to an
    // update still waiting.
    QCoreApplication::processEvents();
    EXPECT_NE(focus->lead(), nullptr);
    page->show();
    // No events are processed in between, so the page's return has to bring the change about
    // during show() itself.
    EXPECT_EQ(focus->lead(), nullptr);
}

}  // namespace
