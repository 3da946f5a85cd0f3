/*
 * Runs the task page against a controller over a temporary folder and checks which cards, notes
 * and group lines it puts up as the panel state changes. A typical test calls start with its
 * items, sets tab, scope or query, then builds a page with view, whose slots write into asked and
 * selected instead of drawing rows. The page follows later state changes on a turn of the event
 * loop, so a test changes the state, calls drain and reads the last entry of asked. Work that
 * passes through the library or the writer takes longer and is waited for with settle. The last
 * tests build the card for test folders by itself, without a page.
 */
#include "Today/TasksView.h"

#include "../Panel/SteppedTimers.h"
#include "../Tasks/ControllerFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "Cards/SuggestionCard.h"
#include "Model/JsonSettingsFormat.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "Rows/QuietButton.h"
#include "TaskRows/ClosingLines.h"
#include "TaskRows/ListSpring.h"
#include "TaskRows/MoreLine.h"
#include "TaskRows/TaskGroupLines.h"
#include "TaskRows/TaskLines.h"
#include "TaskRows/TaskRow.h"
#include "Today/EmptyNote.h"
#include "Today/InterruptedCard.h"
#include "Today/TestFoldersCard.h"
#include "Writer/Writer.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::drain;
using support::task;

// The page borrows the state, timers and controller held here, and its slots capture this, so a
// page must be gone before the fixture is. Tests keep theirs in a local variable, which sees to
// that.
class TasksViewTest : public support::ControllerTest {
protected:
    // The library over a real folder "r" holding the items, a controller and a panel state
    // whose scope names come from the controller.
    TasksController& start(std::vector<IndexedItem> items)
    {
        // startLibrary takes no arguments, so the root and the fill have to stand in the fixture's
        // fields before it runs. The id "r" is the one the tests use in their RootPath values.
        RootInfo root;
        root.id = "r";
        root.url = QUrl::fromLocalFile(folder.path());
        roots = {root};
        // The items are captured by value, because the fill can run after start has returned and
        // its parameter is gone.
        fill = [items](IndexSnapshot& snapshot) { snapshot.setItems(items); };
        startLibrary();
        TasksController& tasks = make();
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
        // scopeAt and placeOf turn a place into a scope name and back. Both hold the controller by
        // reference, so it has to live as long as they can be called.
        state->scopeAt = [&tasks](PanelState::TabKind, const RootPath& place) {
            return tasks.scopes().scopeName(TaskList::Scope::of(place));
        };
        // An unknown name and a scope that is no project, such as the one for all tasks, both give
        // no place.
        state->placeOf = [&tasks](PanelState::TabKind, const QString& name) {
            const auto scope = tasks.scopes().scope(name);
            return scope && scope->isProject() ? std::optional(scope->project) : std::nullopt;
        };
        return tasks;
    }

    // A page whose group lines record what they were asked to draw.
    std::unique_ptr<TasksView> view(TasksController& tasks)
    {
        TasksView::Slots parts;
        parts.groupLines = [this](const TasksView::GroupLinesArgs& args, QWidget* parent) {
            // The arguments are kept as a copy, so a test can still call their grow or pick after
            // the page has finished building.
            asked.push_back(args);
            // The lines belong to the parent the page passes in, which deletes them as Qt does
            // with children. The slot must not keep them.
            auto* lines = new QWidget(parent);
            lines->setObjectName(u"groupLines"_s);
            return lines;
        };
        // Changes of selection are recorded apart from asked, so a test can tell being told of a
        // selection from being asked to draw again. A cleared selection is recorded as an empty
        // optional.
        parts.select = [this](QWidget*, const std::optional<TasksRow>& selection) {
            selected.push_back(selection);
        };
        auto made = std::make_unique<TasksView>(*state, tasks, *preferences, clock, timers,
                                                std::move(parts));
        // The page is returned with a size but not shown. A test that depends on visibility calls
        // show itself.
        made->resize(360, 600);
        return made;
    }

    // Finds the children of a kind, at any depth, that are not hidden. It asks isHidden and not
    // isVisible, because a child of a page that was never shown is not visible, yet it counts
    // here.
    template <class T>
    static std::vector<T*> shown(const QWidget& page)
    {
        std::vector<T*> found;
        for (T* child : page.findChildren<T*>())
            if (!child->isHidden()) found.push_back(child);
        return found;
    }

    QTemporaryDir folder;
    // Time moves only when a test calls advance, so an animation can be stopped halfway and looked
    // at.
    support::SteppedTimers timers;
    // Declared after timers, which it was given, so it is destroyed before them.
    std::unique_ptr<PanelState> state;
    // One entry for each call of the groupLines slot in view, oldest first. The last entry tells
    // what the page asked for most recently, and a size that stays the same tells that nothing was
    // drawn anew.
    std::vector<TasksView::GroupLinesArgs> asked;
    std::vector<std::optional<TasksRow>> selected;
};

// make is called without start, so no root is ever set and the state is put together by hand. The
// page has to choose the note before it asks for any group lines, on either tab.
TEST_F(TasksViewTest, WithoutAGrantedFolderOnlyTheNoteShowsOnEveryTab)
{
    TasksController& tasks = make();
    state = std::make_unique<PanelState>(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))), timers);
    int settingsShown = 0;
    state->showSettings = [&] { ++settingsShown; };
    ASSERT_TRUE(library->nothingGranted());
    // Each round builds a page of its own, so this covers the first build on a tab and not a
    // switch between tabs on one page.
    for (PanelState::Tab tab : {PanelState::Tab::today, PanelState::Tab::tasks}) {
        state->setTab(tab);
        auto page = view(tasks);
        const auto notes = shown<EmptyNote>(*page);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0]->text(), u"Add a folder to see its tasks."_s);
        EXPECT_EQ(page->parts().page, TodayPageModel::Page::noFolders);
        EXPECT_TRUE(asked.empty());
        page->show();
        QTest::mouseClick(notes[0]->actionButton(), Qt::LeftButton);
        EXPECT_EQ(notes[0]->actionButton()->text(), u"Open Settings…"_s);
    }
    // One click in each of the two rounds, both reaching the same callback in the state.
    EXPECT_EQ(settingsShown, 2);
}

TEST_F(TasksViewTest, GrownLinesHoldForTheirViewAndStartAgainOnAnother)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "ship it", {"p1"}), task("TODO.md", 2, "write docs", {"p1"})});
    state->setTab(PanelState::Tab::tasks);
    state->setScope(u"All tasks"_s);
    auto page = view(tasks);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().limit, 80);
    EXPECT_EQ(asked.back().scope, TaskListScope::all());
    ASSERT_TRUE(asked.back().list);
    // The two tasks share a file and the same last argument, and are listed as one group.
    EXPECT_EQ(asked.back().list->groups.size(), 1u);

    // A limit below the one already drawn is not taken: 79 against 80 leaves 80. Lines can only be
    // added this way, not withdrawn.
    asked.back().grow(79);
    drain();
    EXPECT_EQ(page->lineLimit(), 80);
    // The larger number replaces the limit as it stands; it is not added to it. 80 lines and a
    // call with 180 give 180, not 260.
    asked.back().grow(180);
    drain();
    EXPECT_EQ(asked.back().limit, 180);

    // Another query is another line view: 80 lines again, and the first view's growth is gone
    // once the query is cleared and another view grew meanwhile.
    state->setQuery(u"ship"_s);
    drain();
    EXPECT_EQ(asked.back().limit, 80);
    // The search did not grow its own lines, so clearing the query comes back to the first view
    // with its 180 still kept.
    state->setQuery({});
    drain();
    EXPECT_EQ(asked.back().limit, 180);
    // A filter makes another view just as a query does, so the count starts at 80 again.
    state->setFilters({PanelState::Filter::ideas});
    drain();
    EXPECT_EQ(asked.back().limit, 80);
}

// A page put away is not built for what changes meanwhile, as the page left for another tab
// is not on its way out; shown again, it draws what is there then.
TEST_F(TasksViewTest, APagePutAwayIsBuiltOnlyOnceShownAgain)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "ship it", {"p1"}), task("TODO.md", 2, "write docs", {"p1"})});
    state->setTab(PanelState::Tab::tasks);
    state->setScope(u"All tasks"_s);
    auto page = view(tasks);
    page->show();
    drain();
    // The number of builds so far is the mark to compare with. It must be above zero, or the check
    // that hiding stops the builds would pass for a page that never built at all.
    const size_t built = asked.size();
    ASSERT_GT(built, 0u);
    page->hide();
    // The query changes while the page is hidden. After drain the count must be the same, which
    // shows that the build was held back and not merely late.
    state->setQuery(u"ship"_s);
    drain();
    EXPECT_EQ(asked.size(), built);
    page->show();
    drain();
    ASSERT_GT(asked.size(), built);
    ASSERT_TRUE(asked.back().list);
    EXPECT_EQ(asked.back().list->groups.size(), 1u);
    // Of the two tasks only "ship it" matches the query set while the page was hidden, so one row
    // proves that the new build used the current state.
    EXPECT_EQ(asked.back().list->groups[0].sections[0].rows.size(), 1u);
}

// A build again from the same inputs keeps every part: the page makes and deletes no widget.
// A draft line made anew for the draft drawn gives way to the one drawn; another draft's line
// takes its place, and the one drawn goes.
TEST_F(TasksViewTest, ABuildFromTheSameInputsMakesAndDeletesNoWidget)
{
    TasksController& tasks =
        start({task("TODO.md", 1, "ship it", {"p1"}), task("TODO.md", 2, "write docs", {"p1"})});
    state->setTab(PanelState::Tab::today);
    // The draftLine slot reads this by reference. Giving it another value later is what makes the
    // next build receive a line for another draft.
    QString draft = u"trip"_s;
    int copyLines = 0;
    TasksView::Slots parts;
    parts.groupLines = [](const TasksView::GroupLinesArgs&, QWidget* parent) {
        return new QWidget(parent);
    };
    // Answering true tells the page that the existing lines took the list, so it can keep their
    // widget instead of asking groupLines for another.
    parts.relist = [](QWidget*, const TasksView::GroupLinesArgs&) { return true; };
    parts.draftLine = [&draft](QWidget* parent) {
        auto* line = new QLabel(draft, parent);
        line->setObjectName(u"draftLine"_s);
        // Each line gets the same object name, so only this property and the label's text tell
        // which draft a line shows.
        line->setProperty("shows", draft);
        return line;
    };
    parts.latestCopyLine = [&copyLines](QWidget* parent) {
        ++copyLines;
        return new QLabel(u"copy"_s, parent);
    };
    // Declared after draft and copyLines, which its slots use by reference, so the page is
    // destroyed before they are.
    TasksView page(*state, tasks, *preferences, clock, timers, std::move(parts));
    page.resize(360, 600);
    page.show();
    drain();
    // Collects the widgets by address. Comparing two such sets shows whether the very same widgets
    // are still there, which a comparison of counts would miss if one were swapped for another.
    const auto widgets = [&page] {
        const QList<QWidget*> found = page.findChildren<QWidget*>();
        return QSet<QWidget*>(found.begin(), found.end());
    };
    const QSet<QWidget*> before = widgets();
    // A QPointer turns null when its widget is deleted. The check further down depends on that, as
    // a plain pointer would be left dangling.
    QPointer<QLabel> line = page.findChild<QLabel*>(u"draftLine"_s);
    ASSERT_TRUE(line);
    ASSERT_EQ(copyLines, 1);

    // Built again at once and on the next turn, from the same inputs.
    page.rebuildNow();
    page.rebuild();
    drain();
    // Widgets given to deleteLater go only when their DeferredDelete event is delivered. Sending
    // those events here makes sure that a widget on its way out is gone before the sets are
    // compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(widgets(), before);
    EXPECT_EQ(page.findChild<QLabel*>(u"draftLine"_s), line.data());
    EXPECT_EQ(copyLines, 1);

    draft = u"essay"_s;
    page.rebuildNow();
    drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The old line has to be gone by now. Both lines have the same object name, so findChild could
    // otherwise return the old one.
    EXPECT_FALSE(line);
    const QLabel* now = page.findChild<QLabel*>(u"draftLine"_s);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->text(), u"essay"_s);
}

// The query matches none of the tasks, so the page shows a note with no button. The note for no
// folders differs in this, as it has an action to offer.
TEST_F(TasksViewTest, ASearchWithoutResultsSaysSo)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it", {"p1"})});
    state->setTab(PanelState::Tab::today);
    state->setQuery(u"nothing-matches-this"_s);
    auto page = view(tasks);
    const auto notes = shown<EmptyNote>(*page);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->text(), u"No matching tasks."_s);
    EXPECT_EQ(notes[0]->actionButton(), nullptr);
}

TEST_F(TasksViewTest, ARefusedRestoreShowsItsSentenceUnderItsCard)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it")});
    // The interruption and the refusal are set on the engine before the update below, so they are
    // in place when the library and the writer ask for them. The id 7 comes back in the recorded
    // call.
    engine->interruptions = {
        InterruptedWrite{7, RootPath{"r", "notes/PLAN.md"}, "Complete", clock.now()}};
    engine->resolveRefusal = WriteRefusal::notApplicable(RootPath{"r", "notes/PLAN.md"},
                                                         "The journal has no earlier bytes.");
    library->update(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
    // The interruption arrives at the library some turns after the update. The page is built only
    // once it is there, so the first look at the cards can expect exactly one.
    support::settle([&] { return !library->interrupted().empty(); });
    state->setTab(PanelState::Tab::today);
    auto page = view(tasks);
    page->show();
    drain();

    auto cards = shown<InterruptedCard>(*page);
    ASSERT_EQ(cards.size(), 1u);
    const auto& buttons = cards[0]->choiceRow()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->text(), u"Open PLAN.md"_s);
    EXPECT_EQ(buttons[1]->text(), u"Restore Original"_s);
    EXPECT_EQ(buttons[2]->text(), u"Keep File"_s);
    EXPECT_EQ(cards[0]->refusalLabel(), nullptr);

    // The buttons are used by position: 0 opens the file, 1 restores, 2 keeps. The texts checked
    // above pin that order for the clicks.
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, (RootPath{"r", "notes/PLAN.md"}));
    EXPECT_EQ(opened[0].second, std::nullopt);

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    // The refusal comes back through the writer and then a build of the page, so each try drains
    // first and looks the card up again.
    support::settle([&] {
        drain();
        const auto now = shown<InterruptedCard>(*page);
        return !now.empty() && now[0]->refusalLabel();
    });
    // The page may have put a new card in place of the one clicked. The earlier cards and buttons
    // must not be used from here on.
    cards = shown<InterruptedCard>(*page);
    ASSERT_EQ(cards.size(), 1u);
    ASSERT_NE(cards[0]->refusalLabel(), nullptr);
    ASSERT_TRUE(tasks.writer().interruptedRefusal());
    EXPECT_EQ(cards[0]->refusalLabel()->text(), tasks.writer().interruptedRefusal()->message);
    // The prefix also accepts a call with more words after the choice, such as one ending in
    // "overwriting". The next test tells these two apart.
    EXPECT_TRUE(engine->calls.contains(u"resolveInterrupted 7 1"_s) ||
                std::ranges::any_of(engine->calls, [](const QString& call) {
                    return call.startsWith(u"resolveInterrupted 7 1"_s);
                }));

    // A search hides the card.
    state->setQuery(u"x"_s);
    drain();
    EXPECT_TRUE(shown<InterruptedCard>(*page).empty());
}

// A half-written file holds neither version, so the writer asks before restoring over it: the
// card shows the writer's own sentence and a choice that restores with that confirmation.
TEST_F(TasksViewTest, RestoringOverNeitherVersionAsksAndThenRestores)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it")});
    const RootPath plan{"r", "notes/PLAN.md"};
    engine->interruptions = {InterruptedWrite{7, plan, "Complete", clock.now()}};
    // This refusal carries the very sentence the writer uses when a restore would overwrite. It is
    // what turns the middle choice into "Restore Anyway"; the refusal in the test above only adds
    // its own text.
    engine->resolveRefusal = WriteRefusal::failed(Writer::restoreWouldOverwrite(), plan);
    library->update(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
    support::settle([&] { return !library->interrupted().empty(); });
    state->setTab(PanelState::Tab::today);
    auto page = view(tasks);
    page->show();
    drain();

    // Looks the card up at each call, because the page can replace it between steps. It gives null
    // unless exactly one card shows, so two cards fail the test just as none does.
    const auto card = [&] {
        const auto cards = shown<InterruptedCard>(*page);
        return cards.size() == 1 ? cards[0] : nullptr;
    };
    ASSERT_NE(card(), nullptr);
    QTest::mouseClick(card()->choiceRow()->buttons()[1], Qt::LeftButton);
    support::settle([&] {
        drain();
        return card() && card()->refusalLabel();
    });
    ASSERT_NE(card(), nullptr);
    ASSERT_NE(card()->refusalLabel(), nullptr);
    EXPECT_EQ(card()->refusalLabel()->text(), Writer::restoreWouldOverwrite());
    const auto buttons = card()->choiceRow()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[1]->text(), u"Restore Anyway"_s);
    EXPECT_EQ(buttons[2]->text(), u"Keep File"_s);
    // The first click has only asked. Nothing may have been restored with the confirmation before
    // the second click.
    EXPECT_FALSE(engine->calls.contains(u"resolveInterrupted 7 1 overwriting"_s));

    // Both are cleared before the click, so that the engine now accepts the restore and the
    // library then finds nothing interrupted. The card can go away only if both hold.
    engine->resolveRefusal.reset();
    engine->interruptions.clear();
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    support::settle([&] {
        drain();
        return card() == nullptr;
    });
    EXPECT_TRUE(engine->calls.contains(u"resolveInterrupted 7 1 overwriting"_s));
    EXPECT_FALSE(tasks.writer().interruptedRefusal());
    // A confirmation left standing after the restore would carry over to a later interruption.
    EXPECT_EQ(tasks.writer().restoreAsksConfirmation(), std::nullopt);
}

// A selected row past the drawn lines would be out of sight, so the page raises its limit by
// itself, without a call to grow.
TEST_F(TasksViewTest, ASelectionBeyondTheDrawnLinesDrawsFiftyMorePastIt)
{
    std::vector<IndexedItem> items;
    // The number is padded to three digits, as in "task 007", so the titles sort by text in the
    // same order as by number.
    for (int n = 0; n < 150; ++n)
        items.push_back(task("TODO.md", n + 2, QString(u"task %1"_s).arg(n, 3, 10, QChar(u'0'))));
    TasksController& tasks = start(items);
    state->setTab(PanelState::Tab::tasks);
    state->setScope(u"All tasks"_s);
    auto page = view(tasks);
    ASSERT_TRUE(page->list());
    EXPECT_EQ(page->lineLimit(), 80);
    // list, group and far all point into the list the page holds now. The drain below may replace
    // that list, so they are used only up to the call of select.
    const TaskList& list = *page->list();
    ASSERT_FALSE(list.groups.empty());
    const TaskList::Group& group = list.groups.front();
    const IndexedItem& far = group.sections.back().rows.back();
    tasks.selecting().select(far, group, list);
    drain();

    // Stays -1 when no line matches the selected row, and the check for at least 80 then fails.
    qsizetype index = -1;
    const TaskLines lines(*page->list());
    const auto row = tasks.selecting().selection(*page->list());
    ASSERT_TRUE(row);
    for (qsizetype i = 0; i < qsizetype(lines.lines().size()); ++i)
        if (lines.lines()[size_t(i)].id == TaskLines::ID(TaskLines::Of::rowOf(*row))) index = i;
    // The group lines were told of the new selection, then drawn again with more lines.
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.front(), row);
    ASSERT_GE(index, 80);
    // The limit follows the selected line's own index and not the old limit: a row at index 100
    // would give 150, not 130.
    EXPECT_EQ(page->lineLimit(), index + 50);
    EXPECT_EQ(asked.back().limit, index + 50);
}

TEST_F(TasksViewTest, FewerClosesTheRowsItFoldsThoughThePageIsBuiltAnew)
{
    std::vector<IndexedItem> items;
    // Twelve tasks are more than Today lists at first, so a line for showing more appears. Without
    // it there would be nothing to fold.
    for (int n = 0; n < 12; ++n)
        items.push_back(task("TODO.md", n + 2, QString(u"task %1"_s).arg(n)));
    TasksController& tasks = start(items);
    state->setTab(PanelState::Tab::today);
    // The page with the real group lines, as the panel builds it.
    TasksView::Slots parts;
    parts.groupLines = [this, &tasks](const TasksView::GroupLinesArgs& args, QWidget* parent) {
        // Copied out because args is only a reference for the length of this call, while the lines
        // call grow later, upon a click.
        auto grow = args.grow;
        return new TaskGroupLines(
            state.get(), tasks, args.list, args.scope, args.selection, args.limit,
            [grow](qsizetype limit) {
                if (grow) grow(int(limit));
            },
            {}, parent);
    };
    TasksView page(*state, tasks, *preferences, clock, timers, std::move(parts));
    // Puts the animations of this page on the stepped timers, so the heights below change only
    // when the test advances them.
    MotionEnvironment::set(&page, timers, [] { return false; });
    page.resize(360, 900);
    page.show();
    drain();
    // Searches again at each call, since a click can build the page anew and delete the line found
    // before.
    const auto more = [&]() -> MoreLine* {
        for (auto* child : page.findChildren<QWidget*>())
            if (auto* line = dynamic_cast<MoreLine*>(child); line && line->isVisible()) return line;
        return nullptr;
    };
    const auto rows = [&] {
        return std::ranges::count_if(page.findChildren<TaskRow*>(),
                                     [](const TaskRow* row) { return row->isVisible(); });
    };
    ASSERT_NE(more(), nullptr);
    // The number of rows before opening. The fold has to come back to exactly this number.
    const auto share = rows();
    more()->click();
    support::settle([&] { return more() && more()->isOpen(); });
    // One frame past the length of the spring, so the opening is over before the rows are counted
    // and the fold begins.
    timers.advance(Tween::springDuration + Tween::frame);
    drain();
    ASSERT_GT(rows(), share);
    ASSERT_TRUE(more()->isOpen());

    more()->click();
    drain();
    // The page drew its lists anew; the rows folded away close in the new drawing.
    const auto closings = ClosingLines::of(&tasks.state());
    ASSERT_EQ(closings.size(), 1u);
    const auto strips = [&] {
        std::vector<QWidget*> found;
        for (auto* strip : page.findChildren<QWidget*>(u"closingLines"_s))
            if (strip->isVisible()) found.push_back(strip);
        return found;
    };
    ASSERT_EQ(strips().size(), 1u);
    EXPECT_FALSE(closings[0]->runs()[0].picture.isNull());
    // The strip begins with some height, is lower but still there after three frames, and is gone
    // after a further full spring. The three looks together show that it shrinks and does not just
    // vanish.
    const int start = strips()[0]->height();
    EXPECT_GT(start, 0);
    timers.advance(Tween::frame * 3);
    drain();
    ASSERT_EQ(strips().size(), 1u);
    EXPECT_LT(strips()[0]->height(), start);
    timers.advance(Tween::springDuration);
    drain();
    EXPECT_TRUE(strips().empty());
    EXPECT_TRUE(ClosingLines::of(&tasks.state()).empty());
    EXPECT_EQ(rows(), share);
    // Ends whatever spring is still running before the page and the fixture's timers are
    // destroyed.
    ListSpring::finishAll();
}

TEST_F(TasksViewTest, TheFocusPickPutsTheDaysPromptAwayOnce)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it", {"p1"})});
    state->setTab(PanelState::Tab::today);
    auto page = view(tasks);
    EXPECT_FALSE(asked.back().pick);

    tasks.focusQueue().setPicking(u"2025-03-10"_s);
    drain();
    ASSERT_TRUE(asked.back().pick);
    // Kept as a copy, because the test calls it again after picking has ended, when the page may
    // have recorded newer arguments.
    const auto pick = asked.back().pick;
    int ran = 0;
    // pick runs the change it is given and ends the picking in the same call, so the next call
    // finds no picking and leaves ran at 1.
    pick([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(tasks.focusQueue().picking());
    // A call made after the picking ended does nothing.
    pick([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    drain();
    EXPECT_FALSE(asked.back().pick);
}

TEST_F(TasksViewTest, TheProjectsChoiceShowsTheBoardOnTodayOnly)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it", {"p1"})});
    state->setTab(PanelState::Tab::today);
    state->show(PanelState::TodayShow::projects);
    // Counts the calls of the slot. The constructor builds the page at once, so the count is 1
    // without a drain.
    int boards = 0;
    TasksView::Slots parts;
    parts.projectBoard = [&](QWidget* parent) {
        ++boards;
        return new QWidget(parent);
    };
    TasksView page(*state, tasks, *preferences, clock, timers, parts);
    EXPECT_EQ(page.parts().page, TodayPageModel::Page::board);
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(page.list(), nullptr);

    // The choice of projects stays set in the state, but the Tasks tab does not heed it: the list
    // comes up and no second board is made.
    state->setTab(PanelState::Tab::tasks);
    drain();
    EXPECT_EQ(page.parts().page, TodayPageModel::Page::list);
    EXPECT_EQ(boards, 1);
}

TEST_F(TasksViewTest, AClickInTheBodyTakesTheFocusFromTheSearchField)
{
    TasksController& tasks = start({task("TODO.md", 1, "ship it", {"p1"})});
    state->setTab(PanelState::Tab::today);
    auto page = view(tasks);
    page->show();
    // The focus of the search field is kept in the panel state, so the test needs no field on the
    // page to see it taken away.
    state->setSearchFocused(true);
    drain();
    QWidget* content = page->bodyContent();
    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(10, content->height() - 5));
    EXPECT_FALSE(state->searchFocused());
}

// The "ignore" list of a settings file as Python's TOML reader sees it.
QString tomlIgnores(const QString& path)
{
    // Needs a python3 with tomllib on the path. It prints the whole document and not only the one
    // list, so an extra key in the file would also fail the comparison.
    QProcess python;
    python.start(u"python3"_s, {u"-c"_s,
                                u"import sys, tomllib, json\n"
                                u"print(json.dumps(tomllib.load(open(sys.argv[1], 'rb'))))"_s,
                                path});
    // A Python that does not start, runs past 20 seconds or ends with an error gives a word that
    // can't equal the expected JSON, so the test fails instead of passing on an empty result.
    if (!python.waitForFinished(20000) || python.exitCode() != 0) return u"unreadable"_s;
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

TEST_F(TasksViewTest, IgnoreOnAProjectWithoutSettingsCreatesThem)
{
    TasksController& tasks = start({});
    // The project folder exists but holds no settings file, so the file found later can only come
    // from the click.
    QDir(folder.path()).mkpath(u"web"_s);
    const TestFolderSuggestion suggestion{RootPath{"r", "web"}, 5, {"tests", "examples"}};
    TestFoldersCard card(suggestion, tasks.testFoldersRefusal(), tasks.intents());
    card.show();
    card.card()->setOpen(true);
    const auto& buttons = card.card()->choiceRow()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), u"Not Now"_s);
    EXPECT_EQ(buttons[1]->text(), u"Ignore"_s);
    EXPECT_EQ(buttons[1]->toolTip(), u"Add these folders to the project's ignored paths"_s);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    const QString file = folder.filePath(u"web/.quorlen.toml"_s);
    // The file is written after the click has returned, so the test waits for it to appear before
    // reading it.
    support::settle([&] { return QFile::exists(file); });
    // Each folder is saved with a slash at its end: "tests" becomes "tests/", in the order of the
    // suggestion.
    EXPECT_EQ(tomlIgnores(file), uR"({"ignore": ["tests/", "examples/"]})"_s);
    EXPECT_EQ(performed(), QStringList{u"Ignore Test Folders"_s});
}

TEST_F(TasksViewTest, ARefusedIgnoreShowsItsSentenceUnderTheCard)
{
    TasksController& tasks = start({});
    engine->refusals = {WriteRefusal::notApplicable(RootPath{"r", ".quorlen.toml"},
                                                    "The settings file changed meanwhile.")};
    // The empty path stands for the root folder itself, so its settings file is ".quorlen.toml"
    // with no folder before it.
    const TestFolderSuggestion suggestion{RootPath{"r", ""}, 1, {"tests"}};
    tasks.ignore(suggestion);
    support::settle([&] { return tasks.testFoldersRefusal().has_value(); });
    // The card takes the refusal when it is constructed, so it is made only after the controller
    // has one.
    TestFoldersCard card(suggestion, tasks.testFoldersRefusal(), tasks.intents());
    ASSERT_NE(card.refusalLabel(), nullptr);
    EXPECT_EQ(card.refusalLabel()->text(), tasks.testFoldersRefusal()->message);
}

TEST(TestFoldersCardTest, TextsForTheCountsAndKindsOfFolders)
{
    // A fixed locale keeps the expected texts the same on every machine, including the comma
    // before the last "and" in a list of three.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        qint64 count;
        QStringList folders;
        const char* text;
        const char* kind;
    };
    // The rows cover one task against several, one folder against two, and folders of the same or
    // of mixed kinds. "fixtures" counts as a test folder, and the test kind is named first even
    // where an example folder leads the list. The star in "a*b" is escaped, because the bold text
    // is Markdown and a bare star could change it.
    const Case cases[] = {
        {1, {"tests"}, "**1 task is in tests/**. Ignore test folders?", "test"},
        {5,
         {"examples", "fixtures"},
         "**5 tasks are in examples/ and fixtures/**. Ignore test and example folders?",
         "test and example"},
        {2,
         {"exampleSite", "examples"},
         "**2 tasks are in exampleSite/ and examples/**. Ignore example folders?",
         "example"},
        {3, {"a*b"}, "**3 tasks are in a\\*b/**. Ignore test folders?", "test"},
    };
    for (const Case& c : cases) {
        const TestFolderSuggestion suggestion{RootPath{"r", "app"}, c.count, c.folders};
        const auto texts = TestFoldersCard::texts(suggestion, english);
        EXPECT_EQ(texts.text, QString::fromUtf8(c.text));
        EXPECT_EQ(texts.kind, QString::fromUtf8(c.kind));
    }
    const auto three = TestFoldersCard::texts(
        TestFolderSuggestion{RootPath{"r", "app"}, 9, {"examples", "fixtures", "tests"}}, english);
    EXPECT_EQ(three.list, u"examples/, fixtures/, and tests/"_s);
    EXPECT_EQ(three.why,
              u"Test fixtures and example sites often hold tagged lines that look like real "
              u"notes. Ignore adds examples/, fixtures/, and tests/ to this project's "
              u".quorlen.toml ignored paths."_s);
}

}  // namespace
}  // namespace quorlen
