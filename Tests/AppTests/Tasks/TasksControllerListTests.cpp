#include "ListFixture.h"

#include "../Panel/SteppedTimers.h"

#include "Rows/SquashNotices.h"

#include <QSignalSpy>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

class ListsTest : public ListTest {
protected:
    // A panel state whose scope names and places come from the controller.
    std::unique_ptr<PanelState> panel(TasksController& tasks)
    {
        auto state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
        state->scopeAt = [&tasks](PanelState::TabKind, const RootPath& place) {
            return tasks.scopes().scopeName(TaskList::Scope::of(place));
        };
        state->placeOf = [&tasks](PanelState::TabKind, const QString& name) {
            const auto scope = tasks.scopes().scope(name);
            return scope && scope->isProject() ? std::optional(scope->project) : std::nullopt;
        };
        return state;
    }

    SteppedTimers timers;
};

TEST_F(ListsTest, NoSnapshotGivesNoList)
{
    TasksController& tasks = make();
    EXPECT_EQ(tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                         std::nullopt, std::nullopt, false, clock.now()),
              nullptr);
    EXPECT_EQ(tasks.list(*panel(tasks)), nullptr);
}

TEST_F(ListsTest, ThePanelStatesListTheirViews)
{
    open();
    TasksController& tasks = make();
    auto state = panel(tasks);

    // Today: a few rows per project, the #p0 rows on their card in folder and path order.
    const auto today = tasks.list(*state);
    ASSERT_NE(today, nullptr);
    QStringList p0;
    for (const IndexedItem& item : today->p0) p0 << item.item.anchor.text;
    EXPECT_EQ(p0, (QStringList{"ship the beta #p0", "order toner #p0"}));
    EXPECT_EQ(titles(*today), (QStringList{"Notes", "Tool", "Web", "a", "b"}));
    EXPECT_EQ(today->budgeted.size(), 12);
    EXPECT_EQ(today->heldBack.size(), 6);
    EXPECT_TRUE(rowTexts(*today).contains("dark mode"));  // Today shows ideas too
    EXPECT_FALSE(rowTexts(*today).contains("file the receipts #snooze/2025-03-14"));

    // All tasks: every project and folder with open tasks; nothing snoozed or rolled off.
    state->setTab(PanelState::Tab::tasks);
    const auto all = tasks.list(*state);
    ASSERT_NE(all, nullptr);
    const QStringList allTitles = titles(*all);
    for (const char* title : {"Web", "Notes", "Tool"})
        EXPECT_TRUE(allTitles.contains(QString(title))) << allTitles.join(", ").toStdString();
    const QStringList allRows = rowTexts(*all);
    EXPECT_TRUE(allRows.contains("reply to Sam"));
    EXPECT_FALSE(allRows.contains("file the receipts #snooze/2025-03-14"));
    EXPECT_FALSE(allRows.contains("write the changelog"));

    // One project: its group alone.
    state->pick(RootPath{"b", "tool"});
    const auto tool = tasks.list(*state);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(titles(*tool), QStringList{"Tool"});
    EXPECT_EQ(rowTexts(*tool).size(), 5);
    EXPECT_FALSE(rowTexts(*tool).contains("help text typo #snooze/2025-04-01"));

    // The snoozed tasks of all folders: nothing that is awake.
    state->pick(std::nullopt);
    state->showSnoozed();
    const auto snoozed = tasks.list(*state);
    ASSERT_NE(snoozed, nullptr);
    const QStringList asleep = rowTexts(*snoozed);
    EXPECT_TRUE(asleep.contains("file the receipts #snooze/2025-03-14"));
    EXPECT_TRUE(asleep.contains("help text typo #snooze/2025-04-01"));
    EXPECT_FALSE(asleep.contains("reply to Sam"));
}

TEST_F(ListsTest, APickedProjectOnTodayShowsItsNextTasks)
{
    open();
    TasksController& tasks = make();
    auto state = panel(tasks);
    state->pick(RootPath{"a", "web"});
    const auto page = tasks.list(*state);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(titles(*page), QStringList{"Web"});
    EXPECT_EQ(rowTexts(*page).size(), 5);  // no focus: its next five tasks
    EXPECT_EQ(rowTexts(*page).front(), "ship the beta #p0");
}

TEST_F(ListsTest, ARequestWithinAProjectKeepsItsGroupsAlone)
{
    open();
    TasksController& tasks = make();
    const auto within = tasks.list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                                   RootPath{"b", "tool"}, std::nullopt, false, clock.now());
    ASSERT_NE(within, nullptr);
    EXPECT_EQ(titles(*within), QStringList{"Tool"});
    EXPECT_TRUE(within->foldedGroups.isEmpty());
    EXPECT_EQ(within->foldedRows, 0);
}

TEST_F(ListsTest, QuietProjectsGoLastOrOutOfAllTasks)
{
    health.insert(RootPath{"b", "tool"},
                  ProjectHealth{RootPath{"b", "tool"}, at(9, 0).addDays(-40), {}, {}, {}});
    health.insert(RootPath{"a", "web"},
                  ProjectHealth{RootPath{"a", "web"}, at(9, 0).addDays(-40), {}, {}, {}});
    open();
    preferences->setQuietMode(true);
    TasksController& tasks = make();
    const auto all = [&] {
        return tasks.list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    };
    // "web" holds an open #p0 task, so only "tool" is quiet.
    const auto closed = all();
    EXPECT_FALSE(titles(*closed).contains("Tool"));
    EXPECT_TRUE(titles(*closed).contains("Web"));
    EXPECT_EQ(closed->quietGroups, 1);
    EXPECT_FALSE(closed->firstQuietGroup);
    tasks.choices().setQuietOpen(true);
    const auto unfolded = all();
    EXPECT_EQ(titles(*unfolded).back(), "Tool");
    EXPECT_EQ(unfolded->firstQuietGroup, unfolded->groups.back().id());
    // A search is not split.
    const auto searched = tasks.list(TaskList::Scope::all(), true, false, SearchQuery(u"slow"),
                                     std::nullopt, std::nullopt, std::nullopt, false, clock.now());
    EXPECT_EQ(searched->quietGroups, 0);
}

TEST_F(ListsTest, TheFirstListWithAFocusRecordsTodaysLeadOnce)
{
    items.push_back(line("a", "notes/Ideas.md", 7, "write the notes #focus", "notes"));
    FocusPrompts earlier;
    earlier.lead = TaskListKey{RootPath{"a", "web/TODO.md"}, "add a footer", std::nullopt};
    earlier.leadDay = "2025-03-09";
    defaults->setValue("focusPrompts", QString::fromUtf8(*earlier.toJson().write()));
    open();
    TasksController& tasks = make();
    const auto today = [&] {
        return tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    };
    const auto first = today();
    ASSERT_TRUE(first->focus);
    EXPECT_EQ(tasks.focusQueue().prompts().leadDay, QString("2025-03-10"));
    EXPECT_EQ(tasks.focusQueue().prompts().lead, TaskList::key(*first->focus));
    EXPECT_EQ(tasks.focusQueue().prompts().previous, earlier.lead);
    ASSERT_TRUE(promptsKept());
    forgetPrompts();
    today();
    EXPECT_FALSE(promptsKept());
}

TEST_F(ListsTest, AListThatLearnsNothingWritesNoPrompts)
{
    items.clear();
    open();
    TasksController& tasks = make();
    const auto shown = tasks.list(TaskList::Scope::today(), true, false, SearchQuery(),
                                  std::nullopt, std::nullopt, std::nullopt, false, clock.now());
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(promptsKept());
}

TEST_F(ListsTest, EqualRequestsShareABuildAndANewSnapshotBuildsAgain)
{
    open();
    int built = 0;
    TasksController& tasks = make([&](TasksOptions& services) {
        services.builder = [&](const SearchRequest& request, const IndexSnapshot& snapshot,
                               const QDateTime& now, const std::atomic<bool>*) {
            ++built;
            // Every build counts as quick, so none of them moves to the pool however loaded
            // the machine is: this is about sharing builds, not about slow ones.
            TasksController::Built made = TasksBuilds::build(request, snapshot, now, Calendar());
            made.took = 0;
            return made;
        };
    });
    const auto search = [&] {
        return tasks.list(TaskList::Scope::all(), true, false, SearchQuery(u"the"), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    };
    const auto first = search();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(search(), first);
    EXPECT_EQ(built, 1);

    // The Today page asks for several lists per redraw: each keeps its own build.
    tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt, std::nullopt,
               std::nullopt, false, clock.now());
    const int withToday = built;
    EXPECT_EQ(search(), first);
    EXPECT_EQ(built, withToday);

    refresh();
    search();
    EXPECT_EQ(built, withToday + 1);
}

TEST_F(ListsTest, ASideLookChangesNothing)
{
    open();
    TasksController& tasks = make();
    const FocusPrompts prompts = tasks.focusQueue().prompts();
    const auto looked = tasks.list(TaskList::Scope::today(), true, true, SearchQuery(),
                                   std::nullopt, std::nullopt, std::nullopt, true, clock.now());
    ASSERT_NE(looked, nullptr);
    EXPECT_EQ(tasks.listBuilds().builds().recentSize(), 0u);
    EXPECT_FALSE(tasks.clearAt());
    EXPECT_EQ(tasks.focusQueue().prompts(), prompts);
    EXPECT_FALSE(promptsKept());
}

// A builder the test finishes by hand: each build takes the time the test says.
class BackgroundTest : public ListsTest {
protected:
    TasksController& start()
    {
        open();
        return fresh();
    }

    // A new controller over the library as it is.
    TasksController& fresh()
    {
        return make([this](TasksOptions& services) {
            services.builder = [this](const SearchRequest& request, const IndexSnapshot& snapshot,
                                      const QDateTime&, const std::atomic<bool>* stop) {
                made << request.search.terms.join(' ');
                TasksController::Built built;
                built.request = request;
                built.generation = snapshot.generation();
                built.took = took;
                built.stopped = heeds && stop && stop->load();
                return built;
            };
            services.background = [this](std::function<TasksController::Built()> build,
                                         std::function<void(TasksController::Built)> done) {
                jobs.push_back({std::move(build), std::move(done)});
            };
        });
    }

    std::shared_ptr<const TaskList> type(TasksController& tasks, const QString& text)
    {
        return tasks.list(TaskList::Scope::all(), true, false, SearchQuery(text), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    }

    // Runs the oldest background build to its end.
    void finish()
    {
        auto job = std::move(jobs.front());
        jobs.erase(jobs.begin());
        job.second(job.first());
    }

    double took = 20.0;
    // Whether the builds end early once told to stop, as the real one does.
    bool heeds = false;
    QStringList made;
    std::vector<std::pair<std::function<TasksController::Built()>,
                          std::function<void(TasksController::Built)>>>
        jobs;
};

TEST_F(BackgroundTest, ASlowViewBuildsInTheBackgroundWithOneWaitingSlot)
{
    TasksController& tasks = start();
    type(tasks, "r");
    EXPECT_EQ(made, QStringList{"r"});  // the first build of a view is made at once

    // 20.0 ms last time: the next keystrokes go to the background, one at a time.
    type(tasks, "re");
    EXPECT_TRUE(tasks.listBuilds().searchRunning());
    ASSERT_EQ(jobs.size(), 1u);
    type(tasks, "rea");
    type(tasks, "read");
    type(tasks, "ready");
    EXPECT_EQ(jobs.size(), 1u);
    ASSERT_TRUE(tasks.listBuilds().searchWaiting());
    EXPECT_EQ(tasks.listBuilds().searchWaiting()->search, SearchQuery(u"ready"));
    EXPECT_EQ(made, QStringList{"r"});

    // The running build's result is shown, then only the last keystroke is built.
    const qint64 arrivals = tasks.listBuilds().searchArrivals();
    finish();
    EXPECT_EQ(tasks.listBuilds().searchArrivals(), arrivals + 1);
    EXPECT_EQ(made, (QStringList{"r", "re"}));
    ASSERT_EQ(jobs.size(), 1u);
    finish();
    EXPECT_EQ(made, (QStringList{"r", "re", "ready"}));
    EXPECT_FALSE(tasks.listBuilds().searchRunning());
    EXPECT_FALSE(tasks.listBuilds().searchWaiting());
    EXPECT_EQ(type(tasks, "ready"), type(tasks, "ready"));
    EXPECT_EQ(made.size(), 3);
}

// While a slow search is made in the pool the view shows the list of the one before: the list
// says which search it is the result of, for whoever reads the page from outside.
TEST_F(BackgroundTest, AListKnowsTheSearchItIsTheResultOf)
{
    TasksController& tasks = start();
    EXPECT_EQ(tasks.shownState().searchOf(type(tasks, "r")), QString("r"));
    const auto before = type(tasks, "re");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(tasks.shownState().searchOf(before), QString("r")) << "the earlier search's rows";
    finish();
    EXPECT_EQ(tasks.shownState().searchOf(type(tasks, "re")), QString("re"));

    // Today's page, with its #p0 card joined to the build, is the result of no search.
    auto state = panel(tasks);
    EXPECT_EQ(tasks.shownState().searchOf(tasks.list(*state)), QString());
}

// A Today build made in the pool comes with the list that shows its #p0 card, every row's home
// found: the page draws that list, wrapped as made, and copies no list for the card itself.
TEST_F(BackgroundTest, ATodayBuildMadeInThePoolBringsItsCard)
{
    TasksController& tasks = start();
    auto state = panel(tasks);
    ASSERT_NE(tasks.list(*state), nullptr);  // the first build is made at once
    refresh();
    tasks.list(*state);
    ASSERT_EQ(jobs.size(), 1u);
    auto job = std::move(jobs.front());
    jobs.clear();
    TasksController::Built built = job.first();
    const auto card = built.withCard;
    ASSERT_NE(card, nullptr);
    job.second(std::move(built));

    const auto today = tasks.list(*state);
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today.get(), &card->list());
    EXPECT_EQ(tasks.shownState().wrapped(today), card);
    QStringList p0;
    for (const IndexedItem& item : today->p0) p0 << item.item.anchor.text;
    EXPECT_EQ(p0, (QStringList{"ship the beta #p0", "order toner #p0"}));
    EXPECT_TRUE(jobs.empty());

    // A list that shows no card is built without one.
    type(tasks, "x");
    refresh();
    type(tasks, "x");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs.front().first().withCard, nullptr);
}

// While the next Today build is made in the pool the page goes on showing the build before
// with the card it came with, as drawn; it takes the newer rows with the newer build. While a
// completion hold stands the card shows the snapshot's own rows at once.
TEST_F(BackgroundTest, ATodayBuildKeepsItsOwnCardUntilTheNextComes)
{
    quint64 generation = 0;
    fill = [this, &generation, filled = fill](IndexSnapshot& snapshot) {
        filled(snapshot);
        snapshot.setGeneration(++generation);
    };
    TasksController& tasks = start();
    auto state = panel(tasks);
    ASSERT_NE(tasks.list(*state), nullptr);  // the first build is made at once
    refresh();
    tasks.list(*state);
    finish();
    const auto drawn = tasks.list(*state);
    ASSERT_NE(drawn, nullptr);
    const auto p0 = [](const TaskList& list) {
        QStringList texts;
        for (const IndexedItem& item : list.p0) texts << item.item.anchor.text;
        return texts;
    };
    ASSERT_EQ(p0(*drawn), (QStringList{"ship the beta #p0", "order toner #p0"}));

    std::erase_if(items, [](const IndexedItem& item) {
        return item.item.anchor.text == QStringLiteral("ship the beta #p0");
    });
    refresh();
    EXPECT_EQ(tasks.list(*state), drawn);
    EXPECT_EQ(tasks.list(*state), drawn);
    ASSERT_EQ(jobs.size(), 1u);
    finish();
    const auto next = tasks.list(*state);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(p0(*next), QStringList{"order toner #p0"});

    items.push_back(line("b", "inbox.md", 3, "post the parcel #p0"));
    refresh();
    tasks.completion().holdInPlace(*next, next->p0.front());
    ASSERT_TRUE(tasks.completion().hold());
    const auto held = tasks.list(*state);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(p0(*held), (QStringList{"order toner #p0", "post the parcel #p0"}));
}

TEST_F(BackgroundTest, ASearchLeavesTheFrameSoonerThanAList)
{
    TasksController& tasks = start();
    took = 10.0;
    const auto all = [&] {
        return tasks.list(TaskList::Scope::all(), true, false, SearchQuery(), std::nullopt,
                          std::nullopt, std::nullopt, false, clock.now());
    };
    all();
    refresh();
    all();  // 10 ms: a list without a search is still made at once
    EXPECT_EQ(made, (QStringList{"", ""}));
    EXPECT_TRUE(jobs.empty());
    type(tasks, "r");  // a keystroke after a 10 ms build goes to the pool
    EXPECT_EQ(jobs.size(), 1u);
    took = 19.9;
    finish();
    refresh();
    all();  // under 20 ms: at once
    EXPECT_EQ(made.size(), 4);
    EXPECT_TRUE(jobs.empty());
}

TEST_F(BackgroundTest, AnOlderResultIsDropped)
{
    TasksController& tasks = start();
    type(tasks, "r");    // 20 ms
    type(tasks, "re");   // to the background
    type(tasks, "rea");  // waits
    took = 2.0;
    finish();  // "re" took 2 ms; "rea" starts
    ASSERT_EQ(jobs.size(), 1u);
    const auto read = type(tasks, "read");  // the last build was quick: made at once
    EXPECT_EQ(made, (QStringList{"r", "re", "read"}));
    EXPECT_FALSE(tasks.listBuilds().searchWaiting());

    const qint64 arrivals = tasks.listBuilds().searchArrivals();
    finish();  // "rea" comes back after "read" was shown
    EXPECT_EQ(made, (QStringList{"r", "re", "read", "rea"}));
    EXPECT_EQ(tasks.listBuilds().searchArrivals(), arrivals);
    EXPECT_EQ(type(tasks, "read"), read);
    EXPECT_EQ(made.size(), 4);
}

// A keystroke that outdates the build under way stops it: its unfinished list is never shown,
// and the newest request starts as soon as it ends. Another view's request, or the same
// request again, leaves the build alone.
TEST_F(BackgroundTest, ANewerKeyStopsTheBuildUnderWay)
{
    heeds = true;
    TasksController& tasks = start();
    type(tasks, "r");
    type(tasks, "re");  // under way
    tasks.list(TaskList::Scope::all(), true, true, SearchQuery(u"x"), std::nullopt, std::nullopt,
               std::nullopt, false, clock.now());  // with ideas: another view, made at once
    type(tasks, "re");
    EXPECT_FALSE(tasks.listBuilds().searchStopping());

    type(tasks, "rea");
    EXPECT_TRUE(tasks.listBuilds().searchStopping());
    type(tasks, "read");
    const qint64 arrivals = tasks.listBuilds().searchArrivals();
    finish();  // "re" ends early
    EXPECT_EQ(tasks.listBuilds().searchArrivals(), arrivals);
    EXPECT_EQ(tasks.shownState().searchOf(type(tasks, "read")), QString("r"));
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_FALSE(tasks.listBuilds().searchStopping());
    finish();
    EXPECT_EQ(tasks.listBuilds().searchArrivals(), arrivals + 1);
    EXPECT_EQ(tasks.shownState().searchOf(type(tasks, "read")), QString("read"));
    EXPECT_EQ(made, (QStringList{"r", "x", "re", "read"}));  // each as its job ran
    EXPECT_TRUE(jobs.empty());
}

// Text the typing delay holds back is built ahead: no view is told when it comes, the panel
// shows the search applied until the delay ends, and then takes the build without another.
TEST_F(BackgroundTest, TypedTextIsBuiltAheadAndShownOnceApplied)
{
    TasksController& tasks = start();
    auto state = panel(tasks);
    state->setTab(PanelState::Tab::tasks);
    state->setTyped(u"r"_s);  // the first letter applies at once, built at once
    EXPECT_EQ(tasks.shownState().searchOf(tasks.list(*state)), u"r"_s);
    QSignalSpy arrived(&tasks.listBuilds(), &TasksBuilds::arrived);

    state->setTyped(u"re"_s);
    ASSERT_EQ(state->query(), u"r"_s);
    tasks.prepare(*state);
    tasks.prepare(*state);  // asked again: the one build
    ASSERT_EQ(jobs.size(), 1u);
    finish();
    EXPECT_EQ(arrived.count(), 0);
    EXPECT_EQ(tasks.shownState().searchOf(tasks.list(*state)), u"r"_s);
    timers.advance(40ms);
    ASSERT_EQ(state->query(), u"re"_s);
    EXPECT_EQ(tasks.shownState().searchOf(tasks.list(*state)), u"re"_s);
    EXPECT_EQ(made, (QStringList{"r", "re"}));

    // Applied before its build came: shown when it comes, as any build made in the pool.
    state->setTyped(u"rea"_s);
    tasks.prepare(*state);
    timers.advance(40ms);
    EXPECT_EQ(tasks.shownState().searchOf(tasks.list(*state)), u"re"_s);
    ASSERT_EQ(jobs.size(), 1u);
    finish();
    EXPECT_EQ(arrived.count(), 1);
    EXPECT_EQ(tasks.shownState().searchOf(tasks.list(*state)), u"rea"_s);

    // Typed over before it was applied: never shown, and another search of the view lets go of
    // it; nothing is built ahead of an applied search or an emptied field.
    state->setTyped(u"reap"_s);
    tasks.prepare(*state);
    finish();
    state->setTyped(u"real"_s);
    timers.advance(40ms);
    tasks.list(*state);
    ASSERT_EQ(jobs.size(), 1u);
    finish();
    EXPECT_EQ(tasks.shownState().searchOf(tasks.list(*state)), u"real"_s);
    tasks.prepare(*state);
    state->setTyped(QString());
    tasks.prepare(*state);
    EXPECT_TRUE(jobs.empty());
    EXPECT_EQ(made, (QStringList{"r", "re", "rea", "reap", "real"}));
}

// A view's first list over a large snapshot is made in the pool: until it comes the view has
// no list, as before a snapshot, and the interface thread built nothing.
TEST_F(BackgroundTest, AFirstListOverALargeSnapshotIsMadeInThePool)
{
    struct Case {
        size_t items;
        bool pooled;
    };
    open();
    const IndexedItem first = items.front();
    for (const Case& c : {Case{9'999, false}, Case{10'000, true}}) {
        SCOPED_TRACE(c.items);
        made.clear();
        items.assign(c.items, first);
        refresh();
        TasksController& tasks = fresh();
        const auto shown = type(tasks, "r");
        EXPECT_EQ(shown == nullptr, c.pooled);
        EXPECT_EQ(jobs.size(), c.pooled ? 1u : 0u);
        EXPECT_EQ(made.size(), c.pooled ? 0 : 1);
        if (!c.pooled) continue;
        EXPECT_EQ(type(tasks, "r"), nullptr) << "asked again while it is made";
        EXPECT_EQ(jobs.size(), 1u);
        const qint64 arrivals = tasks.listBuilds().searchArrivals();
        finish();
        EXPECT_EQ(tasks.listBuilds().searchArrivals(), arrivals + 1);
        EXPECT_NE(type(tasks, "r"), nullptr) << "the pool's build is kept";
        EXPECT_EQ(made, QStringList{"r"});
    }
}

// Today's next list is asked to hold back the finished rows the last one held back: a list
// arrives already built again with what it held back, so asked again it builds nothing more,
// made at once or in the pool.
TEST_F(BackgroundTest, TodaysListArrivesSettled)
{
    open();
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large);
        if (large)
            for (int i = 0; i < 10'000; ++i)
                items.push_back(line("a", "inbox.md", 100 + i, QString("pad %1").arg(i)));
        refresh();
        int built = 0;
        TasksController& tasks = make([&](TasksOptions& services) {
            services.builder = [&built](const SearchRequest& request, const IndexSnapshot& over,
                                        const QDateTime& now, const std::atomic<bool>* stop) {
                ++built;
                return TasksBuilds::build(request, over, now, Calendar(), stop);
            };
            services.background = [this](std::function<TasksController::Built()> build,
                                         std::function<void(TasksController::Built)> done) {
                jobs.push_back({std::move(build), std::move(done)});
            };
        });
        const auto today = [&] {
            return tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                              std::nullopt, std::nullopt, false, clock.now());
        };
        auto first = today();
        if (large) {
            EXPECT_EQ(first, nullptr);
            ASSERT_EQ(jobs.size(), 1u);
            finish();
            first = today();
        }
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->heldBack.isEmpty());
        const int builds = built;
        const auto again = today();
        EXPECT_EQ(again.get(), first.get());
        EXPECT_TRUE(jobs.empty());
        EXPECT_EQ(built, builds);
    }
}

// A side look over a large snapshot is made in the pool too, and served from what it made.
TEST_F(BackgroundTest, ASideLookOverALargeSnapshotIsMadeInThePool)
{
    items.assign(10'000, items.front());
    TasksController& tasks = start();
    const auto look = [&] {
        return tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                          std::nullopt, std::nullopt, true, clock.now());
    };
    EXPECT_EQ(look(), nullptr);
    EXPECT_EQ(look(), nullptr);
    ASSERT_EQ(jobs.size(), 1u) << "asked once";
    EXPECT_TRUE(made.isEmpty());
    QSignalSpy inputs(&tasks, &TasksController::listInputsChanged);
    finish();
    EXPECT_EQ(inputs.count(), 1);
    EXPECT_NE(look(), nullptr);
    EXPECT_EQ(made.size(), 1);
    EXPECT_FALSE(tasks.clearAt());
}

TEST_F(BackgroundTest, AResultForAGoneControllerIsDropped)
{
    TasksController& tasks = start();
    type(tasks, "r");
    type(tasks, "re");
    ASSERT_EQ(jobs.size(), 1u);
    controller.reset();
    (void)tasks;
    finish();  // nothing to hand it to
    EXPECT_EQ(made, (QStringList{"r", "re"}));
}

}  // namespace
