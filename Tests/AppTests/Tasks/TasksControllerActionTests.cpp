/*
 * Runs a TasksController against a fixture's library, engine and disk, and checks what its triage,
 * tick-all, squash, round, add-task, heading and snooze actions do. Projects, rows, headings and
 * files are mostly laid out first; open() then loads them and make() builds the controller, so
 * setup done later may go unseen. Writes and file lookups finish later, so a test waits with
 * written(), drain(), settle() or answered() before it checks results. A successful action is
 * judged by the last change set as a list of strings, by the titles performed and often by the
 * file text, while a refused one leaves a refusal keyed by its row.
 */
#include "ActionFixture.h"

#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Mutations/TriagePlan.h"
#include "Rows/SquashNotices.h"

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Builds an idea row in project "app". The triage record goes into the item's text through
// TriageRecord::writing, so an earlier answer reaches the controller as part of the line, just as
// it would from a file.
IndexedItem idea(const QString& path, qsizetype at, const QString& text,
                 const std::optional<TriageRecord>& record = std::nullopt)
{
    IndexedItem made = line("r", path, at, text, QStringLiteral("app"), ItemKind::idea);
    made.item.text = TriageRecord::writing(record, made.item.text);
    made.item.section = QStringLiteral("Ideas");
    return made;
}

// A row that stands for a whole block instead of a task: having fileFocus set at all is what marks
// it. Calling this twice with the same path gives rows with the same key, which the tests below
// rely on when they compare keys.
IndexedItem blockRow(const QString& path, std::optional<qint64> files = std::nullopt)
{
    IndexedItem row = line("r", path, 0, "the block");
    row.fileFocus = FileFocusFacts{};
    row.fileFocus->files = files;
    return row;
}

// Takes the place of the stored copies when today is squashed, and records which ones an undo
// hands back.
class FakeCopies final : public TodaySquash::Copies {
public:
    QSet<QUuid> old;
    QSet<QUuid> givenBack;
    // Hands over the prepared ids once. The exchange leaves the set empty, so a second squash
    // finds no old copies unless the test fills it again.
    QSet<QUuid> squashOld(const std::optional<RootPath>&) override
    {
        return std::exchange(old, {});
    }
    // Adds up the ids over several calls, so an undo that came in parts would still compare equal
    // to the whole set.
    void undo(const QSet<QUuid>& copies) override { givenBack += copies; }
};

}  // namespace

using TriageTest = ActionTest;

// No app/PLAN.md exists here, so planning must create it in the same change set that records the
// answer on the idea.
TEST_F(TriageTest, PlanningWithoutAPlanCreatesOneAndRecordsThePhase)
{
    projects = {project("r", "app", "App", {Project::Signal::git})};
    open();
    TasksController& tasks = make();
    // Opened first so that the last check means something: sorting the idea has to close it again.
    tasks.triage().openTriage(idea("app/IDEAS.md", 0, "offline mode"));
    tasks.triage().sortTriage(idea("app/IDEAS.md", 0, "offline mode"), TriageChoice::plan);
    written(1);
    const QStringList set = lastSet();
    // The size is asserted before the entries are read, because set[0] and set[1] would be out of
    // range on a shorter list.
    ASSERT_EQ(set.size(), 2) << set.join(" | ").toStdString();
    EXPECT_EQ(set[0], "item offline mode setTriage(planned Ideas)");
    EXPECT_TRUE(set[1].startsWith("create app/PLAN.md: # Plan\n")) << set[1].toStdString();
    EXPECT_TRUE(set[1].contains("- [ ] offline mode")) << set[1].toStdString();
    EXPECT_EQ(performed(), QStringList{"Triage Plan"});
    EXPECT_TRUE(tasks.triage().triageOpened().isEmpty());
}

// Giving the answer an idea already has clears its record; a different answer replaces it. In both
// cases an idea that was put off also leaves the plan.
TEST_F(TriageTest, AnswersMoveTheIdeaAndTheSameAnswerTakesItBack)
{
    projects = {project("r", "app", "App", {Project::Signal::git})};
    // The plan is built with the same TriagePlan code that puts an idea off, so it holds the idea
    // in the form a later answer has to find and remove.
    const QString plan = TriagePlan::later(u"offline mode", u"# Plan\n");
    put("app/PLAN.md", plan.toUtf8());
    open();
    TasksController& tasks = make();
    struct Case {
        const char* name;
        std::optional<TriageRecord> present;
        TriageChoice choice;
        const char* title;
        QStringList set;
    };
    // An empty setTriage() means the record is taken away. The last case has no record, so the
    // plan is left alone although it does mention the idea: the record, not the plan's text,
    // decides whether the plan is edited.
    const std::vector<Case> cases{
        {"later again",
         TriageRecord::later(),
         TriageChoice::later,
         "Triage",
         {"item offline mode setTriage()", "edit app/PLAN.md"}},
        {"drop after later",
         TriageRecord::later(),
         TriageChoice::drop,
         "Triage Drop",
         {"item offline mode setTriage(dropped)", "edit app/PLAN.md"}},
        {"drop without a record",
         std::nullopt,
         TriageChoice::drop,
         "Triage Drop",
         {"item offline mode setTriage(dropped)"}},
    };
    qsizetype count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored for each case, since a case that edits the plan removes the idea and the next
        // one needs it there.
        put("app/PLAN.md", plan.toUtf8());
        tasks.triage().sortTriage(idea("app/IDEAS.md", 0, "offline mode", c.present), c.choice);
        // The count runs over the whole test, not per case, so the three cases wait for 1, 2 and 3
        // writes.
        written(++count);
        EXPECT_EQ(lastSet(), c.set);
        EXPECT_EQ(performed().last(), c.title);
        // Two entries mean the plan was edited too, so only then must the idea be gone from it.
        if (c.set.size() == 2) {
            EXPECT_FALSE(read("app/PLAN.md").contains("offline mode"));
        }
    }
}

TEST_F(TriageTest, AnIdeaOutsideAProjectIsNotSorted)
{
    open();
    TasksController& tasks = make();
    IndexedItem loose = idea("notes.md", 0, "offline mode");
    // The helper always puts the idea in "app", so the project has to be cleared by hand.
    loose.project.reset();
    tasks.triage().sortTriage(loose, TriageChoice::plan);
    // Lets any queued work finish, so the empty list of performed titles below proves that nothing
    // was written and not just that nothing was written yet.
    drain();
    ASSERT_TRUE(tasks.writer().refusal());
    EXPECT_EQ(tasks.writer().refusal()->key, TaskList::key(loose));
    EXPECT_EQ(tasks.writer().refusal()->text.message,
              "It isn't in a project, so there's no plan to sort it into.");
    EXPECT_TRUE(performed().isEmpty());
}

// A project "app" whose files a.md and b.md hold three open tasks between them, and three
// loose files with none, one and two open tasks.
class TickAllTest : public ActionTest {
protected:
    TickAllTest()
    {
        projects = {project("r", "app", "App", {Project::Signal::git})};
        // The rows of b.md and a.md are mixed on purpose: a result in path order can then be told
        // apart from one in row order. A test below reads items[4], the task of single.md, so new
        // rows belong at the end.
        items = {line("r", "app/b.md", 0, "one", QStringLiteral("app")),
                 line("r", "app/a.md", 0, "two", QStringLiteral("app")),
                 line("r", "app/b.md", 1, "three", QStringLiteral("app")),
                 done(line("r", "none.md", 0, "gone"), clock.now()),
                 line("r", "single.md", 0, "only"),
                 line("r", "pair.md", 0, "first"),
                 line("r", "pair.md", 1, "second")};
        // The lines match the open rows above by position and text. none.md gets no file, as its
        // test expects only a call to the unfocus hook.
        put("app/a.md", "- [ ] two\n");
        put("app/b.md", "- [ ] one\n- [ ] three\n");
        put("single.md", "- [ ] only\n");
        put("pair.md", "- [ ] first\n- [ ] second\n");
    }

    // The focus row of the whole project. Its path names just a.md, so the tasks of b.md can only
    // be found through the project, and the 2 matches the two files with open tasks.
    IndexedItem projectRow() const
    {
        IndexedItem row = blockRow("app/a.md", 2);
        row.project = RootPath{"r", "app"};
        return row;
    }
};

// The project has "one", "two" and "three" open in a.md and b.md, hence 3 tasks in 2 files. For a
// block within one file the question leaves the file count out.
TEST_F(TickAllTest, TheQuestionNamesTasksAndFiles)
{
    open();
    TasksController& tasks = make();
    EXPECT_EQ(tasks.focusQueue().tickAllQuestion(projectRow()),
              "Tick 3 open tasks in 2 files and end the focus?");
    EXPECT_EQ(tasks.focusQueue().tickAllQuestion(blockRow("pair.md")),
              "Tick 2 open tasks and end the focus?");
}

// The number of open tasks picks the outcome: none ends the focus, one is ticked at once, and two
// or more raise a question first.
TEST_F(TickAllTest, TheBoxAsksTicksOrEndsByTheOpenTasks)
{
    open();
    TasksController& tasks = make();
    QStringList unfocused;
    // Replaces the hook that would end the focus, so the test sees the request and its row without
    // a real focus being needed.
    tasks.focusQueue().focusHooks().unfocus = [&](const IndexedItem& row) {
        unfocused << row.item.path;
    };

    tasks.focusQueue().tickBox(blockRow("none.md"), nullptr);
    EXPECT_EQ(unfocused, QStringList{"none.md"});

    tasks.focusQueue().tickBox(blockRow("pair.md"), nullptr);
    EXPECT_EQ(tasks.focusQueue().askingTickAll(), TaskList::key(blockRow("pair.md")));
    // Asking must not write anything, and draining first makes sure a stray write would have shown
    // up.
    drain();
    EXPECT_TRUE(performed().isEmpty());

    tasks.focusQueue().tickBox(blockRow("single.md"), nullptr);
    written(1);
    EXPECT_EQ(performed(), QStringList{"Tick All"});
    EXPECT_EQ(lastSet(), (QStringList{"item only complete", "edit single.md"}));
    // The question raised for pair.md is still pending when single.md is ticked, so this shows
    // that ticking another block drops it.
    EXPECT_EQ(tasks.focusQueue().askingTickAll(), std::nullopt);
}

// Follows one tick-all through its change set, the finished rows, the offer it leaves and the
// closing of the detail view, then repeats it for a focused file and for a refused write.
TEST_F(TickAllTest, CompletionsComeFirstThenEachFilesFocusEndingInPathOrder)
{
    // Marks pair.md as a focus file from the start; the second part of the test depends on it.
    focusFiles = {{RootPath{"r", "pair.md"}, 0}};
    open();
    TasksController& tasks = make();
    bool closed = false;
    QObject::connect(&tasks.requests(), &TasksRequests::closeDetailRequested,
                     [&] { closed = true; });

    const IndexedItem row = projectRow();
    // The expected completions are built from the list openTasks returns, so the test ties tickAll
    // to that order without spelling it out. The list is also taken before the tick, while the
    // tasks are still open.
    const std::vector<IndexedItem> open = tasks.focusQueue().openTasks(row);
    ASSERT_EQ(open.size(), 3u);
    QStringList expected;
    for (const IndexedItem& task : open) expected << "item " + task.item.anchor.text + " complete";
    tasks.focusQueue().tickAll(row);
    written(1);
    // The file edits come after all completions and in path order, although the first row of the
    // fixture is in b.md.
    expected << "edit app/a.md"
             << "edit app/b.md";
    EXPECT_EQ(lastSet(), expected);
    for (const IndexedItem& task : open)
        EXPECT_TRUE(tasks.completion().finished().contains(TaskList::key(task)));
    // The offer is keyed by root and project path, and the file it names as ended is that of the
    // first open task.
    EXPECT_EQ(tasks.focusQueue().leadOffer(), "r/app");
    ASSERT_TRUE(tasks.focusQueue().offers().contains("r/app"));
    EXPECT_EQ(tasks.focusQueue().offers()["r/app"].ended->file,
              (RootPath{"r", open.front().item.path}));
    EXPECT_TRUE(closed);

    // A focus file also loses its own focus through the guarded edit.
    tasks.focusQueue().focusFile({"r", "pair.md"});
    tasks.focusQueue().tickAll(blockRow("pair.md"));
    written(2);
    // pair.md is edited twice in one set: once for the focus ending that every ticked file gets,
    // as in the project above, and once more for the file's own focus.
    EXPECT_EQ(lastSet(), (QStringList{"item first complete", "item second complete", "edit pair.md",
                                      "edit pair.md"}));
    EXPECT_FALSE(tasks.focusQueue().kept().files.contains(RootPath{"r", "pair.md"}));

    // A refused tick-all takes its rows back out of the finished ones.
    engine->refusals.push_back(WriteRefusal::missing({"r", "single.md"}));
    tasks.focusQueue().tickAll(blockRow("single.md"));
    settle([&] { return tasks.writer().refusal().has_value(); });
    // items[4] is the task of single.md. Only the refused action's rows are taken back; the tasks
    // ticked earlier stay finished, as the next check shows.
    EXPECT_FALSE(tasks.completion().finished().contains(TaskList::key(items[4])));
    EXPECT_TRUE(tasks.completion().finished().contains(TaskList::key(open[0])));
    EXPECT_EQ(tasks.writer().refusal()->key, TaskList::key(blockRow("single.md")));
}

using SquashTest = ActionTest;

// A squash leaves a notice part with its count and, for today, one app-side undo entry. With
// nothing to squash it must leave neither.
TEST_F(SquashTest, SquashesAddTheirNoticePartsAndNothingToSquashAddsNone)
{
    open();
    TasksController& tasks = make();
    SquashNotices notices(clock);
    tasks.setNotices(&notices);
    FakeCopies copies;

    tasks.squashToday({}, copies, std::nullopt, std::nullopt);
    EXPECT_TRUE(notices.notices().empty());
    EXPECT_EQ(library->appSideCount(), 0);

    copies.old = {QUuid::createUuid(), QUuid::createUuid()};
    // Kept aside because squashOld empties copies.old, and the undo has to be compared with the
    // ids that were there before.
    const QSet<QUuid> squashed = copies.old;
    RootPath unsquashed;
    tasks.squashToday(
        {}, copies,
        TodaySquash::Draft{
            {"r", "draft.md"}, [] {}, [&](const RootPath& file) { unsquashed = file; }},
        std::nullopt);
    ASSERT_EQ(notices.notices().count(SquashNotices::Kind::today), 1u);
    const SquashNotices::Part today = notices.notices().at(SquashNotices::Kind::today).parts.at(0);
    // Two old copies and the draft make 3.
    EXPECT_EQ(today.count, 3);
    EXPECT_TRUE(today.appSide.has_value());
    // Copies and draft share a single undo entry, so undoing that one entry must bring back both,
    // which the checks after the undo confirm.
    EXPECT_EQ(library->appSideCount(), 1);
    library->undo(*today.appSide);
    drain();
    EXPECT_EQ(copies.givenBack, squashed);
    EXPECT_EQ(unsquashed, (RootPath{"r", "draft.md"}));

    // Three rows are squashed and one of them is a triage item. The part counts it twice over: in
    // the total of 3 and as the 1 that was sorted.
    std::vector<IndexedItem> done{line("r", "a.md", 0, "one"), line("r", "a.md", 1, "two"),
                                  line("r", "a.md", 2, "three", std::nullopt, ItemKind::triage)};
    tasks.squash(done);
    ASSERT_EQ(notices.notices().count(SquashNotices::Kind::tasks), 1u);
    const SquashNotices::Part part = notices.notices().at(SquashNotices::Kind::tasks).parts.at(0);
    EXPECT_EQ(part.count, 3);
    EXPECT_EQ(part.sorted, 1);
}

using RoundTest = ActionTest;

TEST_F(RoundTest, TheBugsFileIsChosenFromTheFolder)
{
    struct Case {
        QStringList names;
        QString file;
        bool exists;
    };
    const std::vector<Case> cases{
        {{"ISSUES.md", "TESTING.md", "TODO.md"}, "app/ISSUES.md", true},
        {{"TESTING.md", "todos.md"}, "app/todos.md", true},
        {{"TESTING.md"}, "app/TODO.md", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TasksEditors::bugsFile({"r", "app/TESTING.md"}, c.names),
                  std::make_pair(RootPath{"r", c.file}, c.exists))
            << c.names.join(",").toStdString();
}

TEST_F(RoundTest, ARoundLogsTheFailuresInTheFoldersBugsFileWithTheVersionTrimmed)
{
    // T1 has passed and T2 has failed, so T2 alone should be picked for logging.
    put("app/TESTING.md",
        "# Tests\n\n- [x] T1. Launch works\n- [!] T2. Sync keeps both edits\n"
        "  Result: second edit lost\n");
    put("app/ISSUES.md", "# Issues\n\n- [ ] crash on start\n");
    put("app/TODO.md", "# Todo\n");
    open();
    TasksController& tasks = make();
    int beeps = 0;
    QObject::connect(&tasks.requests(), &TasksRequests::beepRequested, [&] { ++beeps; });
    // NOTES.md was never written, so opening a round on it beeps once and leaves no round.
    tasks.editors().openRound({"r", "app/NOTES.md"});
    answered();
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(tasks.editors().round());

    tasks.editors().openRound({"r", "app/TESTING.md"});
    answered();
    ASSERT_TRUE(tasks.editors().round());
    // This is a copy. Changes to it reach the controller only through setRound, so that call has
    // to come before each confirmRound.
    RoundDraft draft = *tasks.editors().round();
    EXPECT_EQ(draft.bugs, (RootPath{"r", "app/ISSUES.md"}));
    EXPECT_TRUE(draft.bugsExists);
    EXPECT_EQ(draft.picked, QSet<QString>{"T2"});
    EXPECT_TRUE(draft.logged.isEmpty());
    EXPECT_EQ(draft.version, "");
    EXPECT_FALSE(draft.fromChangelog);

    // A version of nothing but spaces or tabs counts as empty: the draft isn't ready, and
    // confirming it anyway writes nothing. The round stays open, so the same draft can be used
    // again below.
    for (const char* blank : {"", "   ", " \t "}) {
        draft.version = blank;
        EXPECT_FALSE(TasksEditors::roundReady(draft)) << blank;
        tasks.editors().setRound(draft);
        tasks.editors().confirmRound();
    }
    drain();
    EXPECT_TRUE(performed().isEmpty());

    // The padding must be gone from the file, where the text ends in "1.4.0" and a line break.
    draft.version = "  1.4.0\t";
    tasks.editors().setRound(draft);
    tasks.editors().confirmRound();
    written(1);
    // The new round and the logged failure go out in one change set, tests file first, so they
    // succeed or are undone under a single "New Round".
    EXPECT_EQ(lastSet(), (QStringList{"edit app/TESTING.md", "edit app/ISSUES.md"}));
    EXPECT_EQ(performed(), QStringList{"New Round"});
    EXPECT_TRUE(read("app/TESTING.md").contains("new round for 1.4.0\n"))
        << read("app/TESTING.md").toStdString();
    EXPECT_TRUE(read("app/ISSUES.md").contains("T2 failed: Sync keeps both edits"));
    EXPECT_EQ(read("app/TODO.md"), "# Todo\n");
    // The round closes some time after the write has landed, so this waits for it instead of
    // checking at once.
    settle([&] { return !tasks.editors().round(); });
}

using AddTest = ActionTest;

// addTask gives back a refusal, or nothing when the task was added. The placement is checked
// against the file as it is now, so a section that has gone is refused and the file keeps its
// text.
TEST_F(AddTest, AVanishedSectionIsNamedInTheMessage)
{
    put("TODO.md", "# Todo\n\n## Now\n\n- [ ] one\n");
    open();
    TasksController& tasks = make();
    const RootPath file{"r", "TODO.md"};
    auto refused = await(tasks.editors().addTask(
        "- [ ] two", file, NewTask::Placement::section("Later"), QStringLiteral("Later"), false));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message,
              QString::fromUtf8("TODO.md has no “Later” section now. Nothing was added."));
    EXPECT_EQ(read("TODO.md"), "# Todo\n\n## Now\n\n- [ ] one\n");

    // The same missing section without a name to show: the message falls back to the general one.
    refused = await(tasks.editors().addTask("- [ ] two", file, NewTask::Placement::section("Later"),
                                            std::nullopt, false));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, "This item can't be changed that way.");

    EXPECT_FALSE(await(tasks.editors().addTask(
        "- [ ] two", file, NewTask::Placement::section("Now"), QStringLiteral("Now"), false)));
    EXPECT_EQ(read("TODO.md"), "# Todo\n\n## Now\n\n- [ ] one\n- [ ] two\n");
    // A successful add also remembers its placement for that file, so the next task starts from
    // the same section.
    EXPECT_EQ(tasks.editors().lastPlacement(file), NewTask::Placement::section("Now"));

    // The true goes with a file that isn't there yet. The new file holds the task alone, with no
    // heading above it.
    EXPECT_FALSE(await(
        tasks.editors().addTask("- [ ] first", {"r", "NEW.md"}, std::nullopt, std::nullopt, true)));
    EXPECT_EQ(read("NEW.md"), "- [ ] first\n");
}

// Placements are stored in the preferences, keyed by root and path, so this test never has to open
// the library.
TEST_F(AddTest, PlacementsAreRememberedPerFile)
{
    TasksController& tasks = make();
    const RootPath file{"r", "TODO.md"};
    const RootPath other{"s", "TODO.md"};
    EXPECT_EQ(tasks.editors().lastPlacement(file), NewTask::Placement::top());
    tasks.editors().remember(NewTask::Placement::section("Inbox"), file);
    // A heading placement isn't remembered: the section "Inbox" from the line before stays the
    // last one.
    tasks.editors().remember(NewTask::Placement::heading(3, "### Soon"), file);
    EXPECT_EQ(tasks.editors().lastPlacement(file), NewTask::Placement::section("Inbox"));
    // The same path under another root has its own entry and still starts at the top.
    EXPECT_EQ(tasks.editors().lastPlacement(other), NewTask::Placement::top());
    tasks.editors().remember(NewTask::Placement::top(), file);
    EXPECT_EQ(tasks.editors().lastPlacement(file), NewTask::Placement::top());
    // A top placement is kept as an empty name.
    EXPECT_EQ(defaults->value("newTaskSections").toMap(), (QVariantMap{{"r/TODO.md", QString()}}));

    // A stored value that isn't text, here a number, reads as the top.
    defaults->setValue("newTaskSections", QVariantMap{{"r/TODO.md", 3}});
    EXPECT_EQ(tasks.editors().lastPlacement(file), NewTask::Placement::top());
}

TEST_F(AddTest, TheTargetOfAGroupFollowsItsPlaceAndItsFile)
{
    projects = {project("r", "web", "Web", {Project::Signal::git}),
                project("r", "vault", "Vault", {Project::Signal::vault}),
                project("r", "", "Top", {Project::Signal::git})};
    put("done/TODO.md", "- [ ] x\n");
    open();
    TasksController& tasks = make();
    auto projectGroup = [](const QString& path) {
        TaskList::Group group;
        group.project = RootPath{"r", path};
        return group;
    };
    auto folderGroup = [](const QString& path) {
        TaskList::Group group;
        group.folder = RootPath{"r", path};
        return group;
    };
    struct Case {
        const char* name;
        TaskList::Group group;
        std::optional<NewTaskTarget> target;
    };
    const std::vector<Case> cases{
        {"a folder without the file", folderGroup("loose"), std::nullopt},
        {"a folder with the file", folderGroup("done"), NewTaskTarget{{"r", "done/TODO.md"}, true}},
        {"a project without the file", projectGroup("web"),
         NewTaskTarget{{"r", "web/TODO.md"}, false}},
        {"a vault without the file", projectGroup("vault"), std::nullopt},
        {"a project at the folder's top", projectGroup(""), NewTaskTarget{{"r", "TODO.md"}, false}},
        {"a project the snapshot does not know", projectGroup("done"),
         NewTaskTarget{{"r", "done/TODO.md"}, true}},
        {"neither", TaskList::Group{}, std::nullopt},
    };
    // The first round of calls only starts the lookups on disk, and its results are ignored. Once
    // they are answered, the second round returns the targets to check.
    for (const Case& c : cases) tasks.editors().newTaskTarget(c.group);
    answered();
    for (const Case& c : cases)
        EXPECT_EQ(tasks.editors().newTaskTarget(c.group), c.target) << c.name;

    // The disk is asked again only after the library's next refresh.
    put("vault/TODO.md", "- [ ] x\n");
    tasks.editors().newTaskTarget(projectGroup("vault"));
    answered();
    EXPECT_EQ(tasks.editors().newTaskTarget(projectGroup("vault")), std::nullopt);
    // Read before the announcement, so that the wait below can't miss a refresh that finishes
    // quickly.
    const qint64 before = library->refreshes();
    engine->announce("r");
    settle([&] { return library->refreshes() > before; });
    tasks.editors().newTaskTarget(projectGroup("vault"));
    answered();
    EXPECT_EQ(tasks.editors().newTaskTarget(projectGroup("vault")),
              (NewTaskTarget{{"r", "vault/TODO.md"}, true}));

    // PLAN.md occurs in two of the three sections but is listed once.
    TaskList::Group group = projectGroup("web");
    group.sections = {section("A", "PLAN.md", {}), section("B", "TODO.md", {}),
                      section("C", "PLAN.md", {})};
    EXPECT_EQ(TasksEditors::taskFiles(group),
              (std::vector<RootPath>{{"r", "PLAN.md"}, {"r", "TODO.md"}}));
}

// One add row is open at a time: toggling another group moves it there, and toggling the same
// group closes it.
TEST_F(AddTest, TheAddRowOpensMovesAndCloses)
{
    TasksController& tasks = make();
    TaskList::Group first;
    first.project = RootPath{"r", "one"};
    TaskList::Group second;
    second.project = RootPath{"r", "two"};
    tasks.editors().toggleAdding(first);
    EXPECT_EQ(tasks.editors().adding(), first.id());
    tasks.editors().toggleAdding(second);
    EXPECT_EQ(tasks.editors().adding(), second.id());
    tasks.editors().toggleAdding(second);
    EXPECT_EQ(tasks.editors().adding(), std::nullopt);
    // Three toggles so far, and the seed reads 3. addHere and startAdding together take it to 5,
    // while starting again on the row that is already open leaves it there.
    EXPECT_EQ(tasks.editors().addingSeed(), 3);

    const TaskList::Section here = section("Now", "one/TODO.md", {});
    tasks.editors().addHere(first, here, QStringLiteral("Phase 1"));
    EXPECT_EQ(tasks.editors().addingHere(), here);
    EXPECT_EQ(tasks.editors().addingPhase(), "Phase 1");
    // Starting plainly on the same group drops the section that addHere had set, so the row counts
    // as a new one.
    tasks.editors().startAdding(first);
    EXPECT_EQ(tasks.editors().addingHere(), std::nullopt);
    EXPECT_EQ(tasks.editors().addingSeed(), 5);
    tasks.editors().startAdding(first);
    EXPECT_EQ(tasks.editors().addingSeed(), 5);
    tasks.editors().closeAdding();
    EXPECT_EQ(tasks.editors().adding(), std::nullopt);
}

using HeadingTest = ActionTest;

TEST_F(HeadingTest, PhaseActionsFollowThePhasesTasks)
{
    const RootPath plan{"r", "PLAN.md"};
    SectionFocus::Heading phaseOne{.line = 2, .level = 2, .title = "Phase 1"};
    SectionFocus::Heading phaseTwo{.line = 8, .level = 2, .title = "Phase 2", .focus = true};
    headings = {{plan, {phaseOne, phaseTwo}}};
    open();
    TasksController& tasks = make();
    TaskList::Section section =
        support::section("Plan", "PLAN.md",
                         {done(line("r", "PLAN.md", 4, "parser"), clock.now()),
                          done(line("r", "PLAN.md", 5, "importer"), clock.now()),
                          line("r", "PLAN.md", 10, "export")});
    section.extras().folded = {done(line("r", "PLAN.md", 6, "docs"), clock.now())};
    // Phase 3 is listed here but has no heading in the headings above, so it gets no actions.
    section.extras().phases =
        std::vector<Plan::Phase>{{"Phase 1", 2, 3, 3}, {"Phase 2", 8, 1, 2}, {"Phase 3", 12, 0, 1}};
    TaskList::Group group;
    group.project = RootPath{"r", ""};

    // Turns the actions into titles, with "| " before each one that has a divider, so that order
    // and grouping are compared together.
    auto shape = [](const std::vector<HeadingAction>& actions) {
        QStringList made;
        for (const HeadingAction& action : actions)
            made << (action.divided ? "| " : "") + action.title;
        return made;
    };
    // Phase 1 is finished and not focused, so it can be focused and squashed. Phase 2 has the
    // focus and an open task, so it offers only the removal and the copy.
    EXPECT_EQ(shape(tasks.phaseActions(0, section, group)),
              (QStringList{"Focus Phase", "| Copy", "| Squash Done",
                           QString::fromUtf8("Squash Phase…")}));
    EXPECT_EQ(shape(tasks.phaseActions(1, section, group)),
              (QStringList{"Remove Focus", "| Copy"}));
    EXPECT_TRUE(tasks.phaseActions(2, section, group).empty());
    // The section has three phases, so index 3 is past the end and must give an empty list instead
    // of failing.
    EXPECT_TRUE(tasks.phaseActions(3, section, group).empty());

    // Copy and Squash Done take the folded rows of the phase too.
    SquashNotices notices(clock);
    tasks.setNotices(&notices);
    for (HeadingAction& action : tasks.phaseActions(0, section, group)) {
        if (action.title == "Copy" || action.title == "Squash Done") action.perform();
    }
    ASSERT_EQ(notices.notices().count(SquashNotices::Kind::tasks), 1u);
    // Two rows shown and one folded make 3.
    EXPECT_EQ(notices.notices().at(SquashNotices::Kind::tasks).parts.at(0).count, 3);

    std::optional<TasksBlock> focused;
    tasks.focusQueue().focusHooks().focusBlock = [&](const TasksBlock& block, const QString&,
                                                     const std::optional<IndexedItem>&) {
        focused = block;
    };
    tasks.phaseActions(0, section, group).front().perform();
    EXPECT_EQ(focused, TasksBlock::section(plan, phaseOne));

    // With a heading of its own the section can be focused apart from its file; without one, only
    // the whole file is offered.
    section.extras().block = SectionFocus::Heading{.line = 0, .level = 1, .title = "Plan"};
    EXPECT_EQ(shape(tasks.blockActions(section, group)),
              (QStringList{"Focus Section", "Focus File", "| Copy"}));
    section.extras().block.reset();
    focusFiles = {{plan, 0}};
    EXPECT_EQ(shape(tasks.blockActions(section, group)), (QStringList{"Focus File", "| Copy"}));
}

// The undo is tied to the write that ended the snooze, not to whatever was written last.
TEST_F(TriageTest, SnoozeItAgainUndoesTheUnsnoozeItselfEvenAfterALaterWrite)
{
    put("TODO.md", "- [ ] nap #snooze\n- [ ] other\n");
    open();
    TasksController& tasks = make();
    int beeps = 0;
    QObject::connect(&tasks.requests(), &TasksRequests::beepRequested, [&] { ++beeps; });
    // Nothing has been unsnoozed yet, so this just beeps. The count is still 1 at the end, which
    // shows that the real undo doesn't.
    tasks.snoozes().undoUnsnooze();
    EXPECT_EQ(beeps, 1);

    IndexedItem napping = line("r", "TODO.md", 0, "nap #snooze");
    tasks.snoozes().toggleSnooze(napping);
    settle([&] { return tasks.snoozes().unsnoozed().has_value(); });
    EXPECT_EQ(tasks.snoozes().unsnoozed()->text, "nap #snooze");
    // A second write, so that the latest entry is no longer the unsnooze; undoing the last write
    // would now reopen "other" instead.
    tasks.write("Complete", line("r", "TODO.md", 1, "other"), Mutation::complete());
    written(2);

    tasks.snoozes().undoUnsnooze();
    // Cleared as soon as the undo is asked for, before the engine has handled it, so a second
    // request has nothing left to undo.
    EXPECT_EQ(tasks.snoozes().unsnoozed(), std::nullopt);
    settle([&] { return engine->calls.contains("undo 1"); });
    EXPECT_FALSE(engine->calls.contains("undoLast"));
    EXPECT_EQ(beeps, 1);
}
