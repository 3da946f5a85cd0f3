/*
 * Checks how the controller turns a library snapshot into scope names, nested picker entries,
 * quiet projects, prose, file URLs and place names. Tests fill the fixture's roots, projects and
 * items first, then call open() and make(); later changes reach the controller through refresh().
 * Facts about a snapshot are made on the pool, or at once when something asks before those are in,
 * and factsPrepared() counts the ones taken over ready-made. Where the pool or a file read answers
 * in its own time, settle() waits for a visible state.
 */
#include "ListFixture.h"

#include "../Panel/SteppedTimers.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using ScopesTest = ListTest;

// No open() comes first, so whatever needs a project gives nothing, while the two fixed names
// still answer. Names match by exact case: "Today" is a scope and "today" is not.
TEST_F(ScopesTest, FixedNamesAnswerBeforeTheFirstSnapshot)
{
    TasksController& tasks = make();
    EXPECT_EQ(tasks.scopes().scope("Today"), TaskList::Scope::today());
    EXPECT_EQ(tasks.scopes().scope("All tasks"), TaskList::Scope::all());
    EXPECT_FALSE(tasks.scopes().scope("today"));
    EXPECT_EQ(tasks.scopes().scopeName(TaskList::Scope::all()), QString("All tasks"));
    EXPECT_FALSE(tasks.scopes().scopeName(TaskList::Scope::of(RootPath{"a", "web"})));
    EXPECT_TRUE(tasks.scopes().pickerEntries().empty());
    EXPECT_TRUE(tasks.scopes().quietProjects().isEmpty());
}

TEST_F(ScopesTest, PickerEntriesNestFolderByFolder)
{
    // Folder "b" is listed first; "apps" holds "apps/web", which holds "apps/web/docs" through a
    // folder that is no project.
    roots = {roots[1], roots[0]};
    // After the swap index 1 is folder "a", so that one is shown as "Work", while "b" has no given
    // name and is shown by its id.
    roots[1].givenName = "Work";
    // The signals decide the kind of an entry: promoted gives "folder", git "repo", hugo "site"
    // and vault "vault". Web has both vault and git and comes out as "repo".
    projects = {project("a", "apps", "Apps", {Project::Signal::promoted}),
                project("a", "apps/web", "Web", {Project::Signal::vault, Project::Signal::git}),
                project("a", "apps/web/site/docs", "Docs", {Project::Signal::hugo}),
                project("a", "apps/web/site", "Site", {Project::Signal::git}),
                project("b", "tool", "Tool", {Project::Signal::vault}),
                project("c", "gone", "Gone", {Project::Signal::git})};
    // Parents are set by index, so the order above matters. Docs stands before its parent Site
    // there, so nesting cannot rely on parents being listed first.
    projects[1].parent = RootPath{"a", "apps"};
    // A project with no items is no scope: it is walked through but not counted.
    projects[2].parent = RootPath{"a", "apps/web/site"};
    projects[3].parent = RootPath{"a", "apps/web"};
    projects[3].ownership.isYours = false;
    items = {line("a", "apps/TODO.md", 0, "a", "apps"),
             line("a", "apps/web/TODO.md", 0, "b", "apps/web"),
             line("a", "apps/web/site/docs/TODO.md", 0, "c", "apps/web/site/docs"),
             line("b", "tool/TODO.md", 0, "d", "tool"), line("c", "gone/TODO.md", 0, "e", "gone")};
    // The date lies 40 days back, which is past the 30 stale days set at the end of the test.
    health.insert(RootPath{"b", "tool"},
                  ProjectHealth{RootPath{"b", "tool"}, at(1, 0).addDays(-40), {}, {}, {}});
    open();
    TasksController& tasks = make();
    const auto entries = tasks.scopes().pickerEntries();
    QStringList names;
    for (const PickerEntry& entry : entries) names << entry.name;
    // Six projects give five entries, as Site holds no item. The size is asserted because
    // entries[0] and entries[4] are read next.
    ASSERT_EQ(entries.size(), 5u) << names.join(", ").toStdString();
    EXPECT_EQ(entries[0].name, "Tool");
    EXPECT_EQ(entries[0].kind, "vault");
    EXPECT_EQ(entries[0].folder, "b");
    EXPECT_EQ(entries[4].name, "Gone");
    EXPECT_EQ(entries[4].folder, "c");  // a folder the snapshot does not know
    // A missing name records a failure that lists the names there are, then gives an empty entry,
    // so the remaining checks still run and end() is not dereferenced.
    const auto named = [&](const QString& name) {
        const auto found =
            std::find_if(entries.begin(), entries.end(),
                         [&](const PickerEntry& entry) { return entry.name == name; });
        if (found != entries.end()) return *found;
        ADD_FAILURE() << "no entry " << name.toStdString() << " in "
                      << names.join(", ").toStdString();
        return PickerEntry();
    };
    EXPECT_EQ(named("Apps").depth, 0);
    EXPECT_EQ(named("Apps").kind, "folder");
    EXPECT_EQ(named("Apps").folder, "Work");
    // No scope stands above Apps, so there is nothing to shorten its path against.
    EXPECT_FALSE(named("Apps").shortPath);
    EXPECT_EQ(named("Apps/Web").depth, 1);
    EXPECT_EQ(named("Apps/Web").kind, "repo");
    EXPECT_EQ(named("Apps/Web").shortPath, QString("web"));
    EXPECT_EQ(named("Site/Docs").kind, "site");
    // The path is shortened against the nearest ancestor that is a scope. Site is skipped, so
    // apps/web/site/docs loses "apps/web" and the depth is 2, while the name still takes the
    // direct parent's "Site".
    EXPECT_EQ(named("Site/Docs").shortPath, QString("site/docs"));
    EXPECT_EQ(named("Site/Docs").depth, 2);
    EXPECT_FALSE(named("Tool").quiet);  // quiet mode is off
    // Preferences are read when quietProjects() is asked, so no refresh is needed after changing
    // them.
    preferences->setQuietMode(true);
    preferences->setStaleDays(30);
    EXPECT_EQ(tasks.scopes().quietProjects(), QSet<RootPath>{RootPath("b", "tool")});
}

TEST_F(ScopesTest, ANewSnapshotsPickerIsMadeOnThePoolAndMatchesOneMadeAtOnce)
{
    projects = {project("a", "apps", "Apps", {Project::Signal::promoted}),
                project("a", "apps/web", "Web", {Project::Signal::git}),
                project("b", "tool", "Tool", {Project::Signal::vault})};
    projects[1].parent = RootPath{"a", "apps"};
    // Not the user's own: a scope only once it holds an item.
    projects[2].ownership.isYours = false;
    items = {line("a", "apps/TODO.md", 0, "a", "apps"),
             line("a", "apps/web/TODO.md", 0, "b", "apps/web")};
    open();
    TasksController& tasks = make();
    // Joins name, kind and depth of each entry into one string, so a whole picker is compared in
    // one check and printed when it differs.
    const auto shown = [&] {
        QStringList made;
        for (const PickerEntry& entry : tasks.scopes().pickerEntries())
            made << entry.name + u':' + entry.kind + u':' + QString::number(entry.depth);
        return made;
    };
    // Asked straight after make(), before any facts were taken from the pool, so this is the
    // picker worked out on the spot. The pool's version is measured against it.
    const QStringList atOnce = shown();
    const QHash<QString, int> depths = tasks.scopes().scopeDepths();
    // Tool is left out: it is not the user's own and holds no item yet.
    EXPECT_EQ(atOnce, (QStringList{"Apps:folder:0", "Apps/Web:repo:1"}));

    // The same snapshot published again: its facts arrive from the pool before first use.
    refresh();
    // Nothing may ask for the picker before this wait ends, or the snapshot would be answered on
    // the spot and the pool's facts not taken up.
    settle([&] { return tasks.scopes().factsPrepared() == 1; });
    ASSERT_EQ(tasks.scopes().factsPrepared(), 1);
    EXPECT_EQ(shown(), atOnce);
    EXPECT_EQ(tasks.scopes().scopeDepths(), depths);

    // Asked as soon as the snapshot is in, the picker is the new one whether the pool's facts
    // came first or not; facts for a snapshot that was answered meanwhile are not taken up.
    items.push_back(line("b", "tool/TODO.md", 0, "c", "tool"));
    refresh();
    EXPECT_EQ(shown().size(), 3);
    // Read after shown(): by now the pool's facts for this snapshot have either been counted or
    // will be dropped. Either way the next refresh adds exactly one.
    const qint64 before = tasks.scopes().factsPrepared();
    refresh();
    settle([&] { return tasks.scopes().factsPrepared() > before; });
    EXPECT_EQ(tasks.scopes().factsPrepared(), before + 1);
    EXPECT_EQ(shown(), (QStringList{"Apps:folder:0", "Apps/Web:repo:1", "Tool:vault:0"}));
}

// A large snapshot's facts, with the item an offer names, are made on the pool before the lists
// read them: until they are in, the facts are not ready; a small snapshot's always are.
TEST_F(ScopesTest, ALargeSnapshotsFactsAreReadyOnceThePoolMadeThem)
{
    open();
    TasksController& tasks = make();
    EXPECT_TRUE(tasks.scopes().ready());
    const IndexedItem first = items.front();
    items.assign(10'000, first);
    // Given its own text so that its key differs from the 10,000 equal rows before it.
    IndexedItem offered = first;
    offered.item.anchor.text = "the one offered";
    items.push_back(offered);
    QSignalSpy ready(&tasks.scopes(), &TasksScopes::factsReady);
    // Gives the keys to look for while the facts are being made, so that item() can find the row
    // by its key later.
    tasks.scopes().setSought([&] { return QList<TaskListKey>{TaskList::key(offered)}; });
    const qint64 prepared = tasks.scopes().factsPrepared();
    // Optional, so that a signal that never came stays empty and is not mistaken for an answer of
    // false.
    std::optional<bool> readyOnArrival;
    // Asks from within the signal, because by the time refresh() has returned the pool might
    // already be done.
    QObject::connect(library.get(), &Library::snapshotChanged, &tasks,
                     [&] { readyOnArrival = tasks.scopes().ready(); });
    refresh();
    EXPECT_EQ(readyOnArrival, false) << "not before the pool's facts are in";
    settle([&] { return ready.count() > 0; });
    EXPECT_TRUE(tasks.scopes().ready());
    EXPECT_EQ(tasks.scopes().factsPrepared(), prepared + 1);
    TasksSnapshotFacts& facts = tasks.scopes().facts(library->snapshot());
    ASSERT_NE(facts.item(TaskList::key(offered)), nullptr);
    EXPECT_EQ(facts.item(TaskList::key(offered))->item.anchor.text, "the one offered");
    // A key that belongs to no row gives a null pointer, so callers have to test the result.
    EXPECT_EQ(facts.item(TaskListKey{RootPath{"a", "none.md"}, "none", std::nullopt}), nullptr);
}

// What a large snapshot's facts lead to is worked out on the pool, and the facts are ready, and
// told so, only once its answer is taken up here; a small snapshot's facts follow nothing.
TEST_F(ScopesTest, ALargeSnapshotsFollowUpIsTakenUpBeforeItsFactsAreReady)
{
    open();
    TasksController& tasks = make();
    TasksScopes& scopes = tasks.scopes();
    int asked = 0;
    int taken = 0;
    std::optional<bool> onInterfaceThread;
    std::optional<bool> readyWhenTaken;
    // The follow-up has three stages: this callback gets the facts and returns the work, the work
    // runs away from the interface thread, and the closure it returns takes up the answer.
    scopes.setFollow([&](TasksSnapshotFacts& facts) -> TasksScopes::FollowWork {
        ++asked;
        // The facts handed in must belong to the snapshot the library holds now, not to an earlier
        // one.
        EXPECT_TRUE(facts.isOf(*library->snapshot()));
        return [&]() -> std::function<void()> {
            onInterfaceThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            return [&] {
                // Still false at this point: the facts become ready after this closure has run, so
                // whoever waits for factsReady finds the answer in place.
                readyWhenTaken = scopes.ready();
                ++taken;
            };
        };
    });
    QSignalSpy ready(&scopes, &TasksScopes::factsReady);
    refresh();
    // factsReady comes for a small snapshot too, though the follow-up is not asked.
    settle([&] { return ready.count() > 0; });
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(scopes.ready());

    items.assign(10'000, items.front());
    // The spy already holds signals from the first refresh, so the second is measured from this
    // count.
    const qsizetype before = ready.count();
    refresh();
    settle([&] { return ready.count() > before; });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(onInterfaceThread, false);
    EXPECT_EQ(readyWhenTaken, false) << "ready before the follow-up was in";
    EXPECT_TRUE(scopes.ready());
    EXPECT_EQ(ready.count(), before + 1);
}

TEST_F(ScopesTest, ProseIsReadAwayFromTheInterfaceThreadOncePerChange)
{
    const RootPath file{"a", "web/PLAN.md"};
    // QFile creates no folders, so this one has to exist before write() opens the file.
    QDir(data.filePath("a")).mkpath("web");
    const auto write = [&](const QByteArray& text) {
        // The file is closed as the lambda returns, so the text is on disk before it is read back.
        // A failed ASSERT_TRUE leaves only the lambda, not the test.
        QFile out(data.filePath("a/web/PLAN.md"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    };
    write("# Plan\n\n## Now #focus\nShip the first cut.\n\n- [ ] task\n");
    // The change time as the index reports it. This, not the file on disk, decides whether text
    // already read is still good.
    changed.insert(file, at(8, 0));
    open();
    TasksController& tasks = make();
    IndexedItem focus = line("a", "web/PLAN.md", 2, "Now", "web");
    focus.fileFocus = FileFocusFacts("Now", "Web", 1, std::nullopt, std::nullopt);
    focus.fileFocus->heading = SectionFocus::Heading{2, 2, "Now", true, 6};

    // The first call cannot wait for the file: it gives an empty text, and later calls find the
    // prose once it has been read.
    EXPECT_EQ(tasks.detail().prose(focus), "");
    settle([&] { return !tasks.detail().prose(focus).isEmpty(); });
    // The prose stops before the task line that follows it.
    EXPECT_EQ(tasks.detail().prose(focus), "Ship the first cut.");

    // Until the index sees the file change, the text read is kept.
    write("# Plan\n\n## Now #focus\nShip the second cut.\n");
    EXPECT_EQ(tasks.detail().prose(focus), "Ship the first cut.");
    // The later time drops the kept text once refresh() brings it in, so the next call is empty
    // again until the second read is done.
    changed.insert(file, at(8, 30));
    refresh();
    EXPECT_EQ(tasks.detail().prose(focus), "");
    settle([&] { return !tasks.detail().prose(focus).isEmpty(); });
    EXPECT_EQ(tasks.detail().prose(focus), "Ship the second cut.");
}

TEST_F(ScopesTest, FileLocationsAndWikiNotesStayInsideTheirFolder)
{
    // Only folder "a" gets notes, which is why asking for those of "b" gives nothing below.
    notes.insert("a", {"web/Ideas.md", "notes/Trip.md"});
    open();
    TasksController& tasks = make();
    EXPECT_EQ(tasks.detail().url(RootPath{"a", "web/TODO.md"}),
              QUrl::fromLocalFile(data.filePath("a/web/TODO.md")));
    // A path that climbs out of its folder with ".." gives no URL, and neither does "z", a folder
    // the snapshot does not have.
    EXPECT_FALSE(tasks.detail().url(RootPath{"a", "../b/secret.md"}));
    EXPECT_FALSE(tasks.detail().url(RootPath{"z", "web/TODO.md"}));
    EXPECT_FALSE(tasks.detail().wikiNotes("b"));
    const auto wiki = tasks.detail().wikiNotes("a");
    ASSERT_TRUE(wiki);
    // A wiki link names the note alone: "Trip" finds notes/Trip.md without its folder or
    // extension.
    EXPECT_EQ(wiki->resolve("Trip"), QUrl::fromLocalFile(data.filePath("a/notes/Trip.md")));
    EXPECT_FALSE(wiki->resolve("Nowhere"));
    wiki->open(*wiki->resolve("Trip"));
    ASSERT_EQ(opened.size(), 1u);
    // What was opened as a URL arrives as folder and relative path.
    EXPECT_EQ(opened[0].first, (RootPath{"a", "notes/Trip.md"}));
}

TEST_F(ScopesTest, PlacesNameTheProjectOrTheFolder)
{
    roots[1].givenName = "Bench";
    open();
    TasksController& tasks = make();
    // A row in a project takes the project's name. Without one it takes the folder's: the given
    // name "Bench" where there is one, otherwise the id "a".
    EXPECT_EQ(tasks.detail().placeName(line("a", "web/TODO.md", 0, "x", "web"), nullptr), "Web");
    EXPECT_EQ(tasks.detail().placeName(line("a", "inbox.md", 0, "x"), nullptr), "a");
    EXPECT_EQ(tasks.detail().placeName(line("b", "inbox.md", 0, "x"), nullptr), "Bench");
    IndexedItem p0s = line("a", "inbox.md", 0, "x");
    p0s.fileFocus = FileFocusFacts("#p0", "", 2, std::nullopt, std::nullopt);
    // The flag wins over the folder: without it this row would be placed in "a", like the one
    // above.
    p0s.fileFocus->p0s = true;
    EXPECT_EQ(tasks.detail().placeName(p0s, nullptr), "Today");
}

}  // namespace

// Work added with addWarm() is done before a new snapshot is announced, so its facts are already
// taken over when snapshotChanged is heard. That is why this test needs no settle(), unlike the
// pool tests above.
TEST_F(ScopesTest, TheLibrarysWarmWorkHandsANewSnapshotsFactsOverAsItIsShown)
{
    items = {line("a", "TODO.md", 0, "ship the fix #p0"), line("a", "TODO.md", 1, "later")};
    open();
    TasksController& tasks = make();
    library->addWarm(tasks.scopes().warm());
    const qint64 before = tasks.scopes().factsPrepared();
    std::optional<qint64> preparedWhenShown;
    QObject::connect(library.get(), &Library::snapshotChanged,
                     [&] { preparedWhenShown = tasks.scopes().factsPrepared(); });
    items.push_back(line("a", "TODO.md", 2, "and this #p0"));
    refresh();
    ASSERT_TRUE(preparedWhenShown.has_value());
    EXPECT_EQ(*preparedWhenShown, before + 1) << "the facts are the scopes' own when it shows";
    EXPECT_EQ(library->warmed(), 1);
    const auto& facts = tasks.scopes().facts(library->snapshot());
    // The same address twice means the facts are kept and not made anew for each call.
    EXPECT_EQ(&facts, &tasks.scopes().facts(library->snapshot()));
    // Rows 0 and 2 carry #p0, so the row just added is counted as well.
    EXPECT_EQ(tasks.p0().size(), 2u);
}
