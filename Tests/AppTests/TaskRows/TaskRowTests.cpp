/*
 * Tests which form a task row takes, what it draws, and where its clicks, menus and choices lead.
 * The fixture builds a controller and fills the row's actions and views with lambdas that record
 * their arguments. A test calls list() first and row() after it, because a row is given the shared
 * shown list when it is constructed. Stubbed actions can be checked at once in the fixture's
 * string lists, while writes made through the controller are awaited with settle() and read from
 * performed().
 */
#include "../Tasks/ControllerFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "Rows/ItemMarker.h"
#include "Rows/ItemRow.h"
#include "Rows/SnoozedMark.h"
#include "Rows/TaggedText.h"
#include "TaskRows/Arrival.h"
#include "TaskRows/RowActions.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TaskRowForm.h"
#include "TaskRows/TierButton.h"
#include "TaskRows/TierStrip.h"
#include "TaskRows/TriageChips.h"
#include "TaskRows/TriageFoldedLine.h"
#include "TaskRows/TriageLine.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Reduces choices to their titles in order, so one comparison checks which are offered and how
// they are arranged.
QStringList titles(const std::vector<Choice>& choices)
{
    QStringList made;
    for (const Choice& choice : choices) made << choice.title;
    return made;
}

// A separator becomes a dash in the list, so a comparison checks the grouping of the entries as
// well as their order.
QStringList titles(const QMenu& menu)
{
    QStringList made;
    for (const QAction* action : menu.actions())
        made << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return made;
}

TEST(TaskRowForm, TheFirstFormThatAppliesWins)
{
    struct Case {
        ItemKind kind;
        ItemStatus status;
        bool tracked;
        TaskRowForm form;
    };
    using K = ItemKind;
    using S = ItemStatus;
    using F = TaskRowForm;
    const Case cases[] = {
        {K::triage, S::open, true, F::tracked},  // a tracked triage item draws as tracked
        {K::todo, S::done, true, F::tracked},   {K::triage, S::open, false, F::triage},
        {K::triage, S::done, false, F::triage}, {K::idea, S::open, false, F::openIdea},
        {K::bug, S::open, false, F::openTask},  {K::principle, S::open, false, F::openTask},
        {K::idea, S::done, false, F::done},     {K::todo, S::done, false, F::done},
    };
    for (const Case& c : cases) {
        Item item{.kind = c.kind, .status = c.status};
        const auto tracked =
            c.tracked ? std::optional<RootPath>(RootPath{"r", "web"}) : std::nullopt;
        EXPECT_EQ(taskRowForm(item, tracked), c.form) << toRaw(c.kind).toStdString();
    }
}

// Rows of the project "r/app" in a list the controller shares, with a stand-in for the
// controller operations the rows reach through their actions.
class TaskRowTest : public ControllerTest {
protected:
    void SetUp() override
    {
        // Set before the library starts, so that its snapshot links the tag "web" to the root
        // r/web. An item tagged #web then counts as tracked there.
        fill = [](IndexSnapshot& snapshot) {
            TagLink web;
            web.value = TagLink::Matched{RootPath{"r", "web"}};
            snapshot.setTagLinks({{"web", web}});
        };
        if (startsLibrary()) {
            startLibrary();
            // The first snapshot must exist before the controller is made below.
            settle([this] { return library->snapshot() != nullptr; });
        }
        make();
        // Records the title of the home group with the item, so a test can tell which group a tick
        // was charged to.
        actions.finishRow = [this](const IndexedItem& item, const TaskList::Group& home,
                                   const TaskList&) {
            ticked << item.item.text + " in " + home.title;
        };
        // The second item is the group's current focus, if it has one; it is recorded after
        // "behind".
        actions.focus = [this](const IndexedItem& item, const std::optional<IndexedItem>& b) {
            focused << item.item.text + (b ? " behind " + b->item.text : QString());
        };
        // This and openTriage share one set, so a triage line opened by a click still reads as
        // opened when the row refreshes.
        actions.triageOpened = [this](const TaskListKey& key) { return opened.contains(key); };
        actions.openTriage = [this](const IndexedItem& item) {
            opened.insert(TaskList::key(item));
        };
        actions.sortTriage = [this](const IndexedItem& item, TriageChoice choice) {
            sorted << item.item.text + " " + toRaw(choice);
        };
        // Reads the fixture's field at each call, so a test can change the length between two
        // rows.
        actions.snoozeFor = [this] { return length; };
        // Returns an empty menu and keeps the toggle it was given, so a test can run the toggle
        // without showing a menu.
        views.itemMenu = [this](const IndexedItem& item, const std::optional<IndexedItem>& focus,
                                TaskRowViews::Action toggle) {
            menus << item.item.text + (focus ? " focus " + focus->item.text : QString());
            toggles.push_back(std::move(toggle));
            return std::make_unique<QMenu>();
        };
        views.refusalLine = [](const RefusalText& text) { return new QLabel(text.message); };
    }

    // Asked from SetUp, not from a constructor, so an override in a derived fixture takes effect.
    virtual bool startsLibrary() const { return true; }

    // A list of one project group holding `rows`, with `p0` as its #p0 rows.
    void list(std::vector<IndexedItem> rows, std::vector<IndexedItem> p0 = {},
              std::optional<IndexedItem> focus = std::nullopt)
    {
        auto made = std::make_shared<TaskList>();
        TaskList::Group app = group("app", {section("Now", "TODO.md", std::move(rows))});
        app.focus = std::move(focus);
        made->groups.push_back(std::move(app));
        made->p0 = std::move(p0);
        // By now `rows` has been moved from, so the first row is read back out of the group. An
        // empty list gets an empty queue.
        made->queue = made->groups[0].sections[0].rows.empty()
                          ? std::vector<IndexedItem>{}
                          : std::vector<IndexedItem>{made->groups[0].sections[0].rows[0]};
        shown = controller->shownState().wrapped(made);
    }

    // The row has no parent, so the caller owns it, and it is shown at a fixed width so that
    // clicks land on a laid-out widget. The default group ID names the group list() makes; another
    // ID puts the row on the #p0 card or outside the list.
    std::unique_ptr<TaskRow> row(const IndexedItem& item, QString groupID = "r/app",
                                 std::optional<QString> source = std::nullopt)
    {
        auto made = std::make_unique<TaskRow>(item, *controller, shown, std::move(groupID), false,
                                              std::move(source), actions, views);
        made->resize(360, made->sizeHint().height());
        made->show();
        return made;
    }

    std::shared_ptr<const ShownList> shown;
    TaskRowActions actions;
    TaskRowViews views;
    SnoozeLength length = SnoozeLength::twoDays;
    QStringList ticked, focused, sorted, menus;
    // Filled in step with `menus`: the toggle at an index belongs to the item recorded at that
    // index.
    std::vector<TaskRowViews::Action> toggles;
    QSet<TaskListKey> opened;
};

TEST_F(TaskRowTest, ATrackedTriageItemDrawsAsTrackedAndGoesThere)
{
    // This item is both triage and linked to another project by its tag, so two forms could apply
    // and the tracked one has to win.
    const IndexedItem idea = task("TODO.md", 0, "sort me #web", {"web"}, {}, ItemKind::triage);
    list({idea});
    auto shownRow = row(idea);
    EXPECT_EQ(shownRow->form(), TaskRowForm::tracked);
    EXPECT_EQ(shownRow->tracked(), (RootPath{"r", "web"}));
    ASSERT_NE(shownRow->itemRow(), nullptr);
    EXPECT_EQ(shownRow->triageLine(), nullptr);
    EXPECT_EQ(shownRow->itemRow()->toolTip(), "Tracked in web. Click to go there.");
    EXPECT_FALSE(shownRow->itemRow()->hasDetail());

    const auto menu = shownRow->menu();
    // The itemMenu stub returns an empty menu, so these entries cannot have come from it: a
    // tracked row supplies its own.
    EXPECT_EQ(titles(*menu), (QStringList{"Go to web", "—", "Open", "—", "Copy"}));

    // Its marker does nothing; a click on the line selects it.
    QTest::mouseClick(shownRow->itemRow()->marker(), Qt::LeftButton);
    EXPECT_TRUE(ticked.isEmpty());
    QTest::mouseClick(shownRow->itemRow(), Qt::LeftButton, {},
                      shownRow->itemRow()->rect().center());
    ASSERT_TRUE(controller->selecting().selected().has_value());
    EXPECT_EQ(controller->selecting().selected()->line, 0);
}

TEST_F(TaskRowTest, EachFormGetsItsMenuDetailAndUnsnooze)
{
    const IndexedItem doneIdea =
        task("TODO.md", 0, "an old idea", {}, {}, ItemKind::idea, ItemStatus::done);
    const IndexedItem idea = task("TODO.md", 1, "a new idea", {}, {}, ItemKind::idea);
    const IndexedItem asleep = task("TODO.md", 2, "asleep", {"snooze"});
    list({doneIdea, idea, asleep});

    auto done = row(doneIdea);
    EXPECT_EQ(done->form(), TaskRowForm::done);
    EXPECT_FALSE(done->itemRow()->hasDetail());
    EXPECT_EQ(done->itemRow()->snoozedMark(), nullptr);
    ASSERT_NE(done->menu(), nullptr);
    EXPECT_EQ(menus, QStringList{"an old idea"});
    // The menu's toggle ticks the row in its home group.
    toggles.at(0)();
    EXPECT_EQ(ticked, QStringList{"an old idea in app"});

    auto open = row(idea);
    EXPECT_EQ(open->form(), TaskRowForm::openIdea);
    EXPECT_EQ(titles(open->ideaChoices()), (QStringList{"Snooze", "Let Go", "Make a Task"}));
    // Taken before the click, as the height the unfolded detail has to exceed.
    const int folded = open->arrival()->content()->height();
    QTest::mouseClick(open->itemRow(), Qt::LeftButton, {}, open->itemRow()->rect().center());
    ASSERT_NE(open->rowActions(), nullptr);
    EXPECT_EQ(open->rowActions()->choices()->buttons().size(), 3u);
    // The unfolded detail makes room for itself.
    drain();
    EXPECT_GT(open->arrival()->content()->height(), folded);
    EXPECT_GT(open->heightForWidth(360), folded);

    auto snoozed = row(asleep);
    // unsnooze() returns a function that is empty when there is nothing to undo. The second pair
    // of parentheses below runs it.
    EXPECT_TRUE(snoozed->unsnooze() != nullptr);
    EXPECT_NE(snoozed->itemRow()->snoozedMark(), nullptr);
    EXPECT_EQ(titles(snoozed->snoozeChoice()), QStringList{"Unsnooze"});
    EXPECT_EQ(snoozed->snoozeChoice()[0].help, QString("Unsnooze (S)"));
    snoozed->unsnooze()();
    // The unsnooze goes through the controller and finishes later, so the test waits for its
    // result before reading performed().
    settle([this] { return controller->snoozes().unsnoozed().has_value(); });
    EXPECT_EQ(performed(), QStringList{"Unsnooze"});
}

TEST_F(TaskRowTest, TaskChoicesFollowFocusAndSnooze)
{
    struct Case {
        QStringList own;
        QStringList inherited;
        QStringList choices;
        bool dim;
    };
    // An inherited tag removes a choice instead of turning it around. The task's own focus tag
    // turns "Focus" into "Remove Focus", while a focus from the heading leaves neither. A snooze
    // from the heading dims the row but leaves nothing to unsnooze on the task itself.
    const Case cases[] = {
        {{}, {}, {"Snooze", "Focus"}, false},
        {{"focus"}, {}, {"Snooze", "Remove Focus"}, false},
        {{}, {"focus"}, {"Snooze"}, false},  // focus only through its heading
        {{}, {"snooze"}, {"Focus"}, true},   // snoozed only through its heading
        {{"snooze/2025-03-01"}, {}, {"Snooze", "Focus"}, false},  // its day has passed
    };
    for (const Case& c : cases) {
        const IndexedItem item = task("TODO.md", 0, "a task", c.own, c.inherited);
        list({item});
        auto shownRow = row(item);
        const std::string name = (c.own + c.inherited).join(",").toStdString();
        EXPECT_EQ(titles(shownRow->taskChoices()), c.choices) << name;
        EXPECT_EQ(shownRow->dims(), c.dim) << name;
        // None of these is snoozed by a tag of its own now.
        EXPECT_FALSE(shownRow->unsnooze()) << name;
        EXPECT_EQ(shownRow->itemRow()->snoozedMark(), nullptr) << name;
    }
}

TEST_F(TaskRowTest, ASnoozeEndsByTheClockWithoutWaitingForARollOff)
{
    const IndexedItem item = task("TODO.md", 0, "a task", {"snooze/2025-03-12"});
    list({item});
    auto asleep = row(item);
    EXPECT_TRUE(asleep->dims());
    EXPECT_EQ(titles(asleep->snoozeChoice()), QStringList{"Unsnooze"});

    // Days later, with nothing rolled off in between.
    clock.set(QDateTime(QDate(2025, 3, 13), QTime(9, 0), Qt::UTC));
    // The item and the shown list are the same as before and only the clock has moved, so the new
    // row has to compare the date in the tag, 12 March, with the clock's 13 March itself.
    auto awake = row(item);
    EXPECT_FALSE(awake->dims());
    EXPECT_FALSE(awake->unsnooze());
    EXPECT_EQ(titles(awake->snoozeChoice()), QStringList{"Snooze"});
}

TEST_F(TaskRowTest, OnlyTheRowBuiltForItsTickWaitsTheLagBeforeItsDoneLook)
{
    const IndexedItem open = task("TODO.md", 0, "a task");
    const IndexedItem other = task("TODO.md", 1, "another task");
    list({open, other});
    // A copy of the same task as it reads after the tick. The hold below is given the task as it
    // was before.
    IndexedItem ticked = open;
    ticked.item.status = ItemStatus::done;
    // The tick holds the list with the row flipped; the list drawn for it shows the lag.
    controller->completion().holdInPlace(shown->list(), open);
    auto forTick = row(ticked);
    // done() follows the item and shownDone() the look on screen. During the lag they differ: the
    // task is done but is not yet drawn so.
    EXPECT_TRUE(forTick->itemRow()->text().done());
    EXPECT_FALSE(forTick->itemRow()->text().shownDone());
    // Built again once the hold is over, the done row shows its done look at once.
    controller->completion().holdInPlace(shown->list(), other);
    auto again = row(ticked);
    EXPECT_TRUE(again->itemRow()->text().shownDone());
}

TEST_F(TaskRowTest, TheSnoozeHelpNamesTheSnoozeLength)
{
    const IndexedItem item = task("TODO.md", 0, "a task");
    list({item});
    // For two days the help starts "Snooze until a day (S snoozes for " and ends "2 days)", so the
    // length shown has to come from the setting.
    for (const auto& [setting, ending] : {std::pair{SnoozeLength::noDate, QString("no date)")},
                                          std::pair{SnoozeLength::twoDays, QString("2 days)")}}) {
        // Set before the row is built, because the snoozeFor action reads this field.
        length = setting;
        auto shownRow = row(item);
        const auto choice = shownRow->snoozeChoice();
        ASSERT_EQ(choice.size(), 1u);
        EXPECT_TRUE(choice[0].help->endsWith(ending)) << choice[0].help->toStdString();
        EXPECT_TRUE(choice[0].help->startsWith("Snooze until a day (S snoozes for "));
    }
}

TEST_F(TaskRowTest, FocusWritesAndTicksActOnTheHomeGroupFromTheP0Card)
{
    const IndexedItem current = task("TODO.md", 9, "the focus");
    const IndexedItem urgent = task("TODO.md", 0, "urgent #p0", {"p0"});
    // The urgent task is listed twice, in its project section and among the #p0 rows, and the
    // project group already has another task as its focus.
    list({urgent}, {urgent}, current);
    // Built under the #p0 card's group ID, so the row has to find the project group that is the
    // task's home: the tick is recorded "in app", not under the card.
    auto card = row(urgent, TaskList::p0GroupID());
    QTest::mouseClick(card->itemRow()->marker(), Qt::LeftButton);
    EXPECT_EQ(ticked, QStringList{"urgent #p0 in app"});
    const auto choices = card->taskChoices();
    ASSERT_EQ(titles(choices), (QStringList{"Snooze", "Focus"}));
    // Index 1 is "Focus", as the titles above confirm. It passes on the home group's current focus
    // along with the task.
    choices[1].action();
    EXPECT_EQ(focused, QStringList{"urgent #p0 behind the focus"});
    ASSERT_NE(card->menu(), nullptr);
    EXPECT_EQ(menus, QStringList{"urgent #p0 focus the focus"});
}

TEST_F(TaskRowTest, WhilePickingAClickOnATaskFocusesItAndOnAnIdeaOnlySelects)
{
    const IndexedItem todo = task("TODO.md", 0, "pick me");
    const IndexedItem idea = task("TODO.md", 1, "not me", {}, {}, ItemKind::idea);
    list({todo, idea});
    // From here a click on a row's line counts as an answer to the pick, until the pick is
    // cleared.
    controller->focusQueue().setPicking(QString("today"));
    auto ideaRow = row(idea);
    QTest::mouseClick(ideaRow->itemRow(), Qt::LeftButton, {}, ideaRow->itemRow()->rect().center());
    // The idea was selected, but the pick goes on, still waiting for a task.
    EXPECT_EQ(controller->focusQueue().picking(), QString("today"));
    EXPECT_EQ(controller->selecting().selected()->line, 1);

    auto taskRow = row(todo);
    QTest::mouseClick(taskRow->itemRow(), Qt::LeftButton, {}, taskRow->itemRow()->rect().center());
    EXPECT_EQ(controller->focusQueue().picking(), std::nullopt);
    // This focus goes through the controller and not the stubbed focus action, so it shows up in
    // performed() after a wait.
    settle([this] { return performed().contains("Focus"); });
    // With the pick over, the line is built again: a click now opens its detail.
    QTest::mouseClick(taskRow->itemRow(), Qt::LeftButton, {}, taskRow->itemRow()->rect().center());
    EXPECT_TRUE(taskRow->itemRow()->expanded());
}

// With the index not open, every write is refused.
class RefusedRowTest : public TaskRowTest {
protected:
    bool startsLibrary() const override { return false; }
};

TEST_F(RefusedRowTest, ARefusedWriteShowsUnderItsRowUntilTheNextWrite)
{
    const IndexedItem item = task("TODO.md", 0, "a task");
    const IndexedItem other = task("TODO.md", 1, "another");
    list({item, other});
    auto refused = row(item);
    auto quiet = row(other);
    // Both rows exist before this write and neither is refreshed by hand, so the refused one has
    // to pick up the change itself.
    controller->write("Set Priority", item, Mutation::setPriority(Priority::p1));
    settle([this] { return controller->writer().refusal().has_value(); });
    ASSERT_NE(refused->refusalLine(), nullptr);
    // The cast holds because the fixture's refusalLine view makes a QLabel.
    EXPECT_EQ(static_cast<QLabel*>(refused->refusalLine())->text(),
              controller->writer().refusal()->text.message);
    EXPECT_EQ(quiet->refusalLine(), nullptr);

    controller->write("Snooze", other, Mutation::snooze(std::nullopt));
    // Checked without waiting: the old refusal has to go as soon as another write starts, even one
    // for a different row, and not when that write ends.
    EXPECT_EQ(refused->refusalLine(), nullptr);
}

TEST_F(TaskRowTest, ATriageLineFoldsWhenSortedAndShowsItsChipWhenOpenedAgain)
{
    const IndexedItem fresh = task("TODO.md", 0, "- [ ] try dark mode", {}, {}, ItemKind::triage);
    // The "→ Future" at the end of the text is the record of an earlier sorting. It is read as the
    // choice `later`, so this line starts folded while the one above does not.
    const IndexedItem later =
        task("TODO.md", 1, "- [ ] rewrite it all → Future", {}, {}, ItemKind::triage);
    list({fresh, later});

    auto unsorted = row(fresh);
    ASSERT_NE(unsorted->triageLine(), nullptr);
    EXPECT_FALSE(unsorted->triageLine()->folded());
    for (const TriageChoice choice : allCases<TriageChoice>())
        EXPECT_FALSE(unsorted->triageLine()->chips()->chip(choice)->isChecked());
    QTest::mouseClick(unsorted->triageLine()->chips()->chip(TriageChoice::plan), Qt::LeftButton);
    EXPECT_EQ(sorted, QStringList{"- [ ] try dark mode plan"});

    auto sortedRow = row(later);
    TriageLine* line = sortedRow->triageLine();
    ASSERT_TRUE(line->folded());
    EXPECT_EQ(line->foldedLine()->record(), TriageRecord::later());
    // The click only adds the item's key to the fixture's opened set. The refresh after it makes
    // the row ask again and unfold.
    QTest::mouseClick(line->foldedLine(), Qt::LeftButton);
    sortedRow->refresh();
    // Fetched again, so that the checks do not rely on the line from before the refresh.
    line = sortedRow->triageLine();
    ASSERT_FALSE(line->folded());
    EXPECT_TRUE(line->chips()->chip(TriageChoice::later)->isChecked());
    EXPECT_FALSE(line->chips()->chip(TriageChoice::plan)->isChecked());
    // A click on the recorded chip sorts it again with that choice.
    QTest::mouseClick(line->chips()->chip(TriageChoice::later), Qt::LeftButton);
    EXPECT_EQ(sorted.last(), "- [ ] rewrite it all → Future later");

    const auto menu = sortedRow->menu();
    EXPECT_EQ(titles(*menu), (QStringList{"Open", "—", "Copy"}));  // no file URL here
}

TEST_F(TaskRowTest, TheRowFollowsPeekLeaveAndTheSnoozeDatePicker)
{
    const IndexedItem first = task("TODO.md", 0, "first");
    const IndexedItem second = task("TODO.md", 1, "second");
    list({first, second});
    actions.peekIndex = [](const TaskList&) { return std::optional<qsizetype>(0); };
    // The stubs below capture locals by reference, so the test changes what the row sees by
    // setting a variable and refreshing.
    bool fading = false;
    actions.isFading = [&fading](const IndexedItem&) { return fading; };
    std::optional<TaskListKey> picking;
    actions.pickingSnoozeDate = [&picking] { return picking; };
    actions.setPickingSnoozeDate = [&picking](const std::optional<TaskListKey>& key) {
        picking = key;
    };
    // Keeps the callback the row hands to its date picker, so the test can answer in the user's
    // place.
    std::function<void(std::optional<SnoozeDay>)> done;
    views.snoozeDatePicker = [&done](std::function<void(std::optional<SnoozeDay>)> given) {
        done = std::move(given);
        auto* popup = new QWidget(nullptr, Qt::Popup);
        popup->resize(120, 80);
        return popup;
    };
    auto peekedRow = row(first);
    auto other = row(second);
    EXPECT_TRUE(peekedRow->peeked());
    EXPECT_FALSE(other->peeked());

    fading = true;
    other->refresh();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(other->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // An effect at zero opacity makes the row invisible without taking it out of the layout, so
    // its space stays while it leaves.
    EXPECT_EQ(effect->opacity(), 0);
    fading = false;
    other->refresh();
    // The effect is removed altogether, not left in place at full opacity.
    EXPECT_EQ(other->graphicsEffect(), nullptr);

    // The key names one task, so of the two refreshed rows only the one for `first` may open a
    // picker.
    picking = TaskList::key(first);
    peekedRow->refresh();
    other->refresh();
    ASSERT_NE(peekedRow->datePicker(), nullptr);
    EXPECT_EQ(other->datePicker(), nullptr);
    // Choosing a day does two things: it clears the picking key at once and starts a Snooze write
    // that finishes later.
    done(SnoozeDay{2025, 3, 20});
    EXPECT_EQ(picking, std::nullopt);
    settle([this] { return performed().contains("Snooze"); });
    peekedRow->refresh();
    EXPECT_EQ(peekedRow->datePicker(), nullptr);

    // Dismissing the picker closes it for the row that holds it.
    picking = TaskList::key(first);
    peekedRow->refresh();
    ASSERT_NE(peekedRow->datePicker(), nullptr);
    // Closing without a choice never runs the callback, so the key has to be cleared by the close
    // itself.
    peekedRow->datePicker()->close();
    EXPECT_EQ(picking, std::nullopt);
}

TEST_F(TaskRowTest, TheContextMenuOpensOnARightClickAndARowOutsideTheListActsOnNothing)
{
    const IndexedItem item = task("TODO.md", 0, "a task");
    list({item});
    auto shownRow = row(item);
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(40, 8),
                            shownRow->mapToGlobal(QPoint(40, 8)));
    // Sent to the line inside the row, as a real right click would be, so the event has to find
    // its way from there to the row's menu.
    QApplication::sendEvent(shownRow->itemRow(), &click);
    EXPECT_EQ(menus, QStringList{"a task"});
    // The menu is still open when sendEvent returns, so it must not block, and the test has to
    // close it.
    auto* opened = QApplication::activePopupWidget();
    ASSERT_NE(opened, nullptr);
    opened->close();

    // A group the shown list does not hold: drawn, but nothing to tick or select in.
    auto stray = row(item, "r/elsewhere");
    EXPECT_EQ(stray->form(), TaskRowForm::openTask);
    QTest::mouseClick(stray->itemRow()->marker(), Qt::LeftButton);
    QTest::mouseClick(stray->itemRow(), Qt::LeftButton, {}, stray->itemRow()->rect().center());
    EXPECT_TRUE(ticked.isEmpty());
    EXPECT_FALSE(controller->selecting().selected().has_value());
}

TEST_F(TaskRowTest, TheSourceLineSitsUnderTheLine)
{
    const IndexedItem item = task("TODO.md", 0, "a task");
    list({item});
    auto sourced = row(item, "r/app", QString("app/TODO.md"));
    ASSERT_NE(sourced->sourceLine(), nullptr);
    EXPECT_EQ(sourced->sourceLine()->accessibleName(), "app/TODO.md");
    // Both positions are mapped into the row's own coordinates, so the top of the source line can
    // be compared with the bottom edge of the item line.
    EXPECT_GE(
        sourced->sourceLine()->mapTo(sourced.get(), QPoint()).y(),
        sourced->itemRow()->mapTo(sourced.get(), QPoint()).y() + sourced->itemRow()->height());
    // Without a source, the default in row(), no line is made at all.
    EXPECT_EQ(row(item)->sourceLine(), nullptr);
}

}  // namespace
