/*
 * Checks how Library orders its folder list, starts up, publishes snapshots, guards and undoes
 * writes, and manages watched folders, with a FakeEngine and a FixedClock behind it. The fixture
 * hands Library a factory that builds the fake engine and keeps a raw pointer to it, so a test can
 * hold back answers, make calls fail and read the list of calls the engine received. Much of the
 * work finishes later, so a test acts, lets it run with settle, drain or await, and then checks.
 * Files written by the tests go to one temporary folder, while the index path and the write log
 * lie in another.
 */
#include "FakeEngine.h"

#include "Model/Library.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The clock stands here until a test moves it, so times can be written out in full: a write made
// straight after the start is logged as 2025-03-10T09:00:00Z.
const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

// Set `roots` and `configure` before make() or startLive(), since the factory reads them when it
// builds the engine. Changes after that have to go through `engine`.
class LibraryTest : public ::testing::Test {
protected:
    // A library over a fake engine; `launch` is what the engine reads from its store.
    void make(IndexEngine::Launch launch = {}, std::optional<QString> storeError = std::nullopt)
    {
        // The factory copies `launch` and `storeError` but reaches `roots` and `configure` through
        // `this`, so those two are read when the factory runs and not when it is created.
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this, launch, storeError](const QString& path,
                                       const IndexSettings&) -> Library::EngineResult {
                indexPath = path;
                // Returns before an engine exists, so `engine` stays null in a test that passes a
                // store error and must not be used there.
                if (storeError) return std::unexpected(*storeError);
                auto made = std::make_unique<FakeEngine>(clock);
                made->launched = launch;
                made->roots = roots;
                // Ownership moves to the caller with the return below. This pointer is valid only
                // as long as the library keeps the engine.
                engine = made.get();
                // Runs after `launched` and `roots` are set, so a test's hook sees those values
                // and can replace them.
                configure(*engine);
                return made;
            },
            Library::System{
                .beep = [this] { ++beeps; },
                .chooseLinkTarget =
                    [this](const FolderLink&) { return QtFuture::makeReadyFuture(chosen); },
                .folderName = {}});
        // Counts signals as a listener would see them, apart from the library's own refreshes()
        // number, so a test can tell that nothing was emitted.
        QObject::connect(library.get(), &Library::refreshed,
                         [this](const Library::Snapshot&) { ++refreshed; });
        QObject::connect(library.get(), &Library::added,
                         [this](const Library::Added& added) { this->added.push_back(added); });
    }

    // Starts the library and waits until the engine is live.
    void startLive(IndexEngine::Launch launch = {})
    {
        make(launch);
        library->start(settings());
        // Both conditions are needed: with nothing granted, catchingUp() can already be false
        // before the engine's start has been called. The null check covers the time before the
        // factory has run.
        settle(
            [this] { return engine && engine->calls.contains("start") && !library->catchingUp(); });
        // Lets the work queued by the start finish, so a count of refreshes taken after
        // startLive() is a steady baseline.
        drain();
    }

    // Gives the same values on each call, so a test that passes this to update() exercises the
    // refresh or the failure it causes, not a change of settings.
    static IndexSettings settings()
    {
        return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
    }

    RootInfo folder(const QString& id, const QString& path)
    {
        RootInfo info;
        info.id = id;
        info.url = QUrl::fromLocalFile(path);
        return info;
    }

    // A log that is missing and one that is empty both give an empty array, so a test can check
    // that nothing was logged without knowing whether the file was created.
    QByteArray writeLog() const
    {
        QFile file(data.filePath("writes.jsonl"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Last chance to set hold flags, failures or contents before the library makes its first call
    // to the engine. Does nothing unless a test replaces it.
    std::function<void(FakeEngine&)> configure = [](FakeEngine&) {};
    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock{kStart};
    std::vector<RootInfo> roots;
    std::unique_ptr<Library> library;
    // Owned by the library; null until the factory has built an engine.
    FakeEngine* engine = nullptr;
    QString indexPath;
    int beeps = 0;
    int refreshed = 0;
    std::vector<Library::Added> added;
    std::optional<QUrl> chosen;
};

// `followedFrom` is the path of the link itself, not of the folder that holds it. Left out, the
// folder counts as one added directly.
Library::Root entry(const QString& id, const QString& path,
                    std::optional<QString> followedFrom = std::nullopt)
{
    Library::Root root;
    root.info.id = id;
    root.info.url = QUrl::fromLocalFile(path);
    if (followedFrom) root.info.followedFrom = QUrl::fromLocalFile(*followedFrom);
    return root;
}

QStringList ids(const std::vector<Library::Root>& roots)
{
    QStringList out;
    for (const auto& root : roots) out << root.info.id;
    return out;
}

}  // namespace

// Order of the folder list.

TEST(LibraryOrder, FollowedFoldersStandUnderTheFolderTheirLinkIsIn)
{
    // An empty list is valid input and gives an empty list.
    EXPECT_TRUE(Library::ordered({}).empty());
    // The scan after the parent stops at the first folder followed from another container.
    const std::vector<Library::Root> example{
        entry("A", "/Users/me/A"),
        entry("F1", "/Users/me/0-one", "/Users/me/A/b-link"),
        entry("F2", "/Volumes/two", "/Users/me/0-one/a-link"),
        entry("F3", "/Volumes/three", "/Users/me/A/c-link"),
    };
    // The links of F1 and F3 lie in A, so both follow A in the order of their links, b-link before
    // c-link. The link of F2 lies in F1's own folder, yet F2 comes after F3 and not straight after
    // F1.
    EXPECT_EQ(ids(Library::ordered(example)), (QStringList{"A", "F1", "F3", "F2"}));

    // Paths are compared without regard to case: by character codes "Notes" would come before "b".
    // "notes" and "Notes" are then equal and keep their input order, n2 before n1, and the longer
    // "Notes-old" follows them.
    EXPECT_EQ(
        ids(Library::ordered({entry("n2", "/Users/me/notes"), entry("N", "/Users/me/Notes-old"),
                              entry("n1", "/Users/me/Notes"), entry("b", "/Users/me/b")})),
        (QStringList{"b", "n2", "n1", "N"}));
    // A folder inside another comes after it, whatever the input order.
    EXPECT_EQ(ids(Library::ordered({entry("ax", "/Users/me/A/x"), entry("a", "/Users/me/A")})),
              (QStringList{"a", "ax"}));
    // The link lies inside both /Users/me/A and /Users/me/A/x. The deeper one holds it, so f
    // follows ax and not a.
    EXPECT_EQ(
        ids(Library::ordered({entry("f", "/V/f", "/Users/me/A/x/link"), entry("a", "/Users/me/A"),
                              entry("ax", "/Users/me/A/x"), entry("z", "/Users/me/Z")})),
        (QStringList{"a", "ax", "f", "z"}));
    // "/Users/me/A" is a prefix of "/Users/me/AB/link" as text, but does not contain it. The match
    // has to end at a path separator, or f would land under a.
    EXPECT_EQ(ids(Library::ordered({entry("f", "/V/f", "/Users/me/AB/link"),
                                    entry("a", "/Users/me/A"), entry("ab", "/Users/me/AB")})),
              (QStringList{"a", "ab", "f"}));
    // The link lies in no listed folder, so there is no parent to stand under; the entry still
    // takes a place in the list.
    EXPECT_EQ(ids(Library::ordered(
                  {entry("out", "/Users/me/B", "/Elsewhere/link"), entry("a", "/Users/me/C")})),
              (QStringList{"out", "a"}));
    // Two links in one folder follow it in the order of the links, Alpha before zeta, though z
    // came first in the input. Both stand before b, the next folder at the top level.
    EXPECT_EQ(ids(Library::ordered({entry("z", "/V/z", "/Users/me/A/zeta"),
                                    entry("al", "/V/al", "/Users/me/A/Alpha"),
                                    entry("a", "/Users/me/A"), entry("b", "/Users/me/B")})),
              (QStringList{"a", "al", "z", "b"}));
    // p and q each have their link inside the other, and self has its link inside itself, so
    // looking for a top-level parent would never end. All four entries must still come out once:
    // self stands like an ordinary folder and the pair goes last.
    EXPECT_EQ(
        ids(Library::ordered({entry("p", "/V/p", "/V/q/link"), entry("q", "/V/q", "/V/p/link"),
                              entry("a", "/A"), entry("self", "/S", "/S/inside")})),
        (QStringList{"a", "self", "q", "p"}));
}

// Start and refresh.

TEST_F(LibraryTest, FirstLaunchHasNoEarlySnapshotAndNeverCatchesUp)
{
    make();
    EXPECT_TRUE(library->nothingGranted());
    library->start(settings());
    EXPECT_EQ(indexPath, data.filePath("index.sqlite"));
    EXPECT_FALSE(library->catchingUp());
    // Read before any queued work has run: start() itself leaves no snapshot behind when there is
    // no saved state.
    EXPECT_EQ(library->snapshot(), nullptr);
    settle([this] { return library->snapshot() != nullptr; });
    EXPECT_EQ(engine->calls.first(), "start");
    EXPECT_TRUE(library->roots().empty());
    // One refresh, the one that follows the engine's start.
    EXPECT_EQ(library->refreshes(), 1);
}

// With its start held, the engine has not finished opening, so a snapshot seen now can only be the
// early one built from saved state. Releasing the start brings the second, which makes two
// refreshes, and that one also fetches the interrupted writes.
TEST_F(LibraryTest, SavedStatePublishesLastLaunchBeforeTheStart)
{
    roots = {folder("r1", watched.path())};
    configure = [](FakeEngine& e) {
        e.holdStart = true;
        e.interruptions = {InterruptedWrite{4, RootPath{"r1", "a.md"}, "Complete", kStart}};
    };
    make({2, true});
    library->start(settings());
    EXPECT_EQ(library->granted(), 2);
    EXPECT_TRUE(library->catchingUp());
    EXPECT_FALSE(library->nothingGranted());
    settle([this] { return engine->heldStart != nullptr; });
    ASSERT_NE(library->snapshot(), nullptr) << "the early snapshot came first";
    EXPECT_EQ(library->roots().size(), 1u);
    EXPECT_TRUE(library->catchingUp());
    EXPECT_TRUE(library->interrupted().empty()) << "an early refresh leaves them";
    engine->releaseStart();
    settle([this] { return !library->catchingUp(); });
    drain();
    EXPECT_EQ(library->interrupted().size(), 1u);
    EXPECT_EQ(library->refreshes(), 2);
}

// Launch{1, false} is one granted folder without saved state. There is nothing to show early, so
// snapshot() stays null until the held start is released.
TEST_F(LibraryTest, GrantsWithoutSavedStateCatchUpWithoutAnEarlySnapshot)
{
    configure = [](FakeEngine& e) { e.holdStart = true; };
    make({1, false});
    library->start(settings());
    settle([this] { return engine->heldStart != nullptr; });
    EXPECT_EQ(library->snapshot(), nullptr);
    EXPECT_TRUE(library->catchingUp());
    engine->releaseStart();
    settle([this] { return !library->catchingUp(); });
    EXPECT_NE(library->snapshot(), nullptr);
}

// The side files are pruned on another thread: the start returns before, and a write logged
// meanwhile is kept.
TEST_F(LibraryTest, StartPrunesTheSideFiles)
{
    // The clock says 10 March, so the first entry is nine days old and the second one day old.
    // Pruning drops the first and must leave the bytes of the second as they were.
    QFile log(data.filePath("writes.jsonl"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(
        "{\"at\":\"2025-03-01T09:00:00Z\",\"files\":[],\"label\":\"Old\"}\n"
        "{\"at\":\"2025-03-09T09:00:00Z\",\"files\":[],\"label\":\"Recent\"}\n");
    log.close();
    make();
    library->start(settings());
    await(library->pruned());
    EXPECT_EQ(writeLog(), "{\"at\":\"2025-03-09T09:00:00Z\",\"files\":[],\"label\":\"Recent\"}\n");
}

// With no engine, each request has to end by itself: add() and promote() do nothing, performing()
// and undoLast() answer with a refusal instead of a future that never finishes, and no refresh is
// signalled.
TEST_F(LibraryTest, AStoreThatCannotOpenLeavesTheIndexClosed)
{
    make({}, QString("disk I/O error"));
    library->start(settings());
    drain();
    EXPECT_EQ(library->problem(), "Couldn't open the index: disk I/O error");
    EXPECT_TRUE(library->nothingGranted());
    EXPECT_EQ(library->progress(), nullptr);
    library->add({QUrl::fromLocalFile(watched.path())}, true, std::nullopt);
    library->promote(RootPath{"r", ""}, true);
    EXPECT_TRUE(library->adding().isEmpty());
    const auto refused = await(library->performing("Complete", {}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), WriteRefusal::failed("The index isn't open."));
    EXPECT_EQ(await(library->undoLast()), WriteRefusal::nothingToUndo());
    EXPECT_EQ(refreshed, 0);
}

// A failed start is reported through problem() but must not leave the library catching up, or
// writes would stay refused and announcements unheard. The announcement at the end shows that it
// still listens.
TEST_F(LibraryTest, AStartThatFailsStillGoesLive)
{
    configure = [](FakeEngine& e) {
        e.startResult = std::unexpected(QString("grants unreadable"));
    };
    startLive({1, false});
    EXPECT_EQ(library->problem(), "Couldn't open the index: grants unreadable");
    const qint64 before = library->refreshes();
    engine->announce("r1");
    settle([&] { return library->refreshes() == before + 1; });
}

// The snapshot is built whole, so the folders announced while one is being built cost one more
// snapshot between them, not one each; one refresh runs at a time.
TEST_F(LibraryTest, AnnouncementsDuringARefreshCostOneMoreSnapshot)
{
    startLive();
    // Held snapshots stay in a list until the test releases them, which keeps a refresh open while
    // more announcements arrive.
    engine->holdSnapshots = true;
    const qint64 before = library->refreshes();
    const int built = engine->snapshotsBuilt;
    engine->announce("a");
    drain();
    ASSERT_EQ(engine->heldSnapshots.size(), 1u);
    // Announces b twice, to cover a repeated folder. None of the five may start a snapshot while
    // the first is still held.
    for (const char* root : {"b", "c", "d", "b", "e"}) engine->announce(root);
    drain();
    ASSERT_EQ(engine->heldSnapshots.size(), 1u) << "one refresh at a time";

    engine->release();
    drain();
    ASSERT_EQ(engine->heldSnapshots.size(), 1u);
    // The first snapshot was for "a"; releasing it starts one more for the five together, so two
    // in all. Releasing that one must not start a third, since nothing was announced meanwhile.
    EXPECT_EQ(engine->snapshotsBuilt, built + 2) << "one more snapshot for the five";
    engine->release();
    drain();
    EXPECT_TRUE(engine->heldSnapshots.empty());
    EXPECT_EQ(engine->snapshotsBuilt, built + 2);
    EXPECT_EQ(library->refreshes(), before + 2);

    // Announced after that: a refresh of its own.
    engine->announce("f");
    drain();
    ASSERT_EQ(engine->heldSnapshots.size(), 1u);
    engine->release();
    drain();
    EXPECT_EQ(library->refreshes(), before + 3);
}

// update() does not wait for a refresh under way, so two snapshots can be open at once and come
// back in either order. The library has to go by the order of the requests and not of the answers.
TEST_F(LibraryTest, AnOlderSnapshotNeverReplacesANewerOne)
{
    startLive();
    engine->holdSnapshots = true;
    engine->roots = {folder("old", "/old")};
    library->update(settings());
    drain();
    engine->roots = {folder("new", "/new")};
    library->update(settings());
    drain();
    ASSERT_EQ(engine->heldSnapshots.size(), 2u);
    engine->release(1);  // the newer comes back first
    drain();
    ASSERT_EQ(library->roots().size(), 1u);
    EXPECT_EQ(library->roots()[0].info.id, "new");
    const qint64 count = library->refreshes();
    // The older snapshot was first in the list and still is after the newer one was taken out, so
    // its index is 0.
    engine->release(0);
    drain();
    EXPECT_EQ(library->roots()[0].info.id, "new");
    EXPECT_EQ(library->refreshes(), count) << "the older one is not published";
}

TEST_F(LibraryTest, ASnapshotThatArrivesAfterTheStopIsNotPublished)
{
    startLive();
    engine->holdSnapshots = true;
    engine->roots = {folder("old", "/old")};
    library->update(settings());
    drain();
    ASSERT_EQ(engine->heldSnapshots.size(), 1u);
    const qint64 count = library->refreshes();
    int changes = 0;
    QObject::connect(library.get(), &Library::snapshotChanged, [&] { ++changes; });
    // The future is not awaited yet, because the held snapshot has to come back after stop() was
    // called. It is waited for at the end, once that snapshot has been let go.
    QFuture<void> stopped = library->stop();
    engine->release();
    drain();
    EXPECT_EQ(library->refreshes(), count);
    EXPECT_EQ(changes, 0);
    settle([&] { return stopped.isFinished(); });
}

// The interrupted writes are fetched separately from the snapshot and need the same guard. If the
// older list of one entry were taken when it arrives last, a write already dealt with would show
// up again.
TEST_F(LibraryTest, OlderInterruptedWritesNeverReplaceNewerOnes)
{
    startLive();
    engine->holdInterrupted = true;
    engine->interruptions = {InterruptedWrite{1, RootPath{"r", "a.md"}, "Complete", kStart}};
    library->update(settings());
    engine->interruptions = {};
    library->update(settings());
    drain();
    ASSERT_EQ(engine->heldInterrupted.size(), 2u);
    engine->releaseInterrupted(1);  // the newer list, empty, comes back first
    engine->releaseInterrupted(0);
    drain();
    EXPECT_TRUE(library->interrupted().empty());
}

// After a failure the library keeps the very same snapshot object, and neither the counters nor
// the signal move, so views have no reason to redraw.
TEST_F(LibraryTest, ASnapshotThatFailsChangesNothing)
{
    startLive();
    const auto shown = library->snapshot();
    const qint64 count = library->refreshes();
    const int callbacks = refreshed;
    engine->failSnapshots = true;
    engine->announce("r");
    drain();
    EXPECT_EQ(library->snapshot(), shown);
    EXPECT_EQ(library->refreshes(), count);
    EXPECT_EQ(library->reads(), count);
    EXPECT_EQ(refreshed, callbacks);
}

// The counts are kept per path and add up over announcements: a is in both calls and reaches 2, b
// is in the second only and has 1. They are read without a drain, so they must be up to date as
// soon as announceBuilt() returns.
TEST_F(LibraryTest, BuiltOutputsAreCountedPerSite)
{
    startLive();
    const RootPath a{"r", "blog"}, b{"r", "site"};
    engine->announceBuilt({a});
    engine->announceBuilt({a, b});
    EXPECT_EQ(library->builtChanges().value(a), 2);
    EXPECT_EQ(library->builtChanges().value(b), 1);
}

TEST_F(LibraryTest, FolderEntriesCountTheirProjects)
{
    roots = {folder("v", "/v"), folder("p", "/p")};
    configure = [](FakeEngine& e) {
        ProjectInfo top, below, other, otherBelow;
        top.ref = {"v", ""};
        below.ref = {"v", "sub"};
        other.ref = {"p", ""};
        otherBelow.ref = {"p", "sub"};
        e.projects = {top, below, other, otherBelow};
        e.vaults = {RootPath{"v", ""}};
    };
    startLive();
    ASSERT_EQ(library->roots().size(), 2u);
    // The list is sorted by path, so /p comes first although v was given first.
    EXPECT_EQ(library->roots()[0].info.id, "p");
    EXPECT_EQ(library->roots()[0].projects, 2);
    EXPECT_FALSE(library->roots()[0].isVault);
    // Two projects have their path in v, but v is a vault and counts one of them. The plain folder
    // p counts both of its own.
    EXPECT_EQ(library->roots()[1].projects, 1);
    EXPECT_TRUE(library->roots()[1].isVault);
}

// An empty relative path gives the folder itself without a trailing slash. An unknown folder id
// acts as an empty base path, so "a.md" becomes "/a.md" and an empty path stays empty, with no
// error in either case.
TEST_F(LibraryTest, Lookups)
{
    roots = {folder("r1", "/home/me/Notes")};
    startLive();
    EXPECT_EQ(library->folder({"r1", ""}), "/home/me/Notes");
    EXPECT_EQ(library->folder({"r1", "a/b.md"}), "/home/me/Notes/a/b.md");
    EXPECT_EQ(library->folder({"gone", "a.md"}), "/a.md");
    EXPECT_EQ(library->folder({"gone", ""}), "");
    EXPECT_EQ(library->name(library->roots()[0]), "Notes");
    EXPECT_EQ(Library::configUrl(QUrl::fromLocalFile("/home/me/Notes")).toLocalFile(),
              "/home/me/Notes/.quorlen.toml");
}

TEST_F(LibraryTest, StopClosesTheEngineAndStopsListening)
{
    startLive();
    await(library->stop());
    EXPECT_TRUE(engine->calls.contains("stop"));
    const qint64 count = library->refreshes();
    // The engine object is still there after the stop and can still announce, so the unchanged
    // count shows that the library no longer reacts.
    engine->announce("r");
    drain();
    EXPECT_EQ(library->refreshes(), count);
}

// Guarded writes and undo.

TEST_F(LibraryTest, WritesAreRefusedWhileCatchingUp)
{
    configure = [](FakeEngine& e) { e.holdStart = true; };
    make({1, false});
    library->start(settings());
    settle([this] { return engine->heldStart != nullptr; });
    const auto refused = await(library->performing("Complete", {}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(),
              WriteRefusal::readOnly(
                  "Quorlen is still catching up on your folders. Try again in a moment."));
    EXPECT_FALSE(engine->calls.contains("perform Complete"));
    EXPECT_EQ(library->refreshes(), 0);
    // Accepting an interrupted file works while catching up; restoring does not.
    EXPECT_EQ(await(library->resolveInterrupted(3, false)), std::nullopt);
    // The last number in a recorded call is the flag, here 0 for accepting and 1 for restoring.
    // The refused restore must not reach the engine at all.
    EXPECT_TRUE(engine->calls.contains("resolveInterrupted 3 0"));
    EXPECT_TRUE(await(library->resolveInterrupted(3, true)).has_value());
    EXPECT_FALSE(engine->calls.contains("resolveInterrupted 3 1"));
}

// The launch read answers on the engine's thread: a write made before it comes is refused with
// the catching-up sentence, whatever the read then says.
TEST_F(LibraryTest, WritesAreRefusedFromTheMomentTheStartIsCalled)
{
    for (const int granted : {1, 0}) {
        SCOPED_TRACE(granted);
        configure = [](FakeEngine& e) { e.holdLaunch = true; };
        make({granted, false});
        library->start(settings());
        EXPECT_TRUE(library->catchingUp());
        const auto refused = await(library->performing("Complete", {}));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(),
                  WriteRefusal::readOnly(
                      "Quorlen is still catching up on your folders. Try again in a moment."));
        EXPECT_FALSE(engine->calls.contains("perform Complete"));
        engine->releaseLaunch();
        settle([this] { return engine->calls.contains("start") && !library->catchingUp(); });
        EXPECT_EQ(library->granted(), granted);
        const auto handed = await(library->performing("Complete", {}));
        ASSERT_FALSE(handed);
        // An empty change list is refused with a different sentence once the library is live.
        // Getting this one shows that the write passed the catching-up check, without touching a
        // file.
        EXPECT_EQ(handed.error(), WriteRefusal::failed("Nothing to write."));
        // Destroys this round's library before the next make(). Plain assignment would build the
        // new one first, and for a moment two libraries would share one data folder.
        library.reset();
    }
}

// A refused write still refreshes once, so the display catches up with what is on disk, but leaves
// no line in the write log.
TEST_F(LibraryTest, NothingToWriteIsRefusedAndRefreshes)
{
    startLive();
    const qint64 count = library->refreshes();
    const auto refused = await(library->performing("Complete", {}));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), WriteRefusal::failed("Nothing to write."));
    EXPECT_EQ(library->refreshes(), count + 1);
    EXPECT_TRUE(writeLog().isEmpty());
}

TEST_F(LibraryTest, AWriteIsLoggedAndRefreshedAndUndone)
{
    roots = {folder("r1", watched.path())};
    QFile todo(watched.filePath("TODO.md"));
    ASSERT_TRUE(todo.open(QIODevice::WriteOnly));
    todo.write("- [ ] one\n");
    todo.close();
    startLive();
    const qint64 count = library->refreshes();
    const FileChange change(RootPath{"r1", "TODO.md"},
                            FileChange::Edit{[](const QString&) -> std::expected<QString, Refusal> {
                                return QString("- [x] one\n");
                            }});
    const auto written = await(library->performing("Complete", {change}));
    ASSERT_TRUE(written);
    // The number returned is the journal's id for the change, the one that undo() takes to name a
    // change.
    EXPECT_EQ(*written, 1);
    EXPECT_EQ(library->refreshes(), count + 1);
    EXPECT_EQ(writeLog(), "{\"at\":\"2025-03-10T09:00:00Z\",\"files\":[{\"lines\":[1],\"path\":\"" +
                              watched.filePath("TODO.md").toUtf8() +
                              "\"}],\"label\":\"Complete\"}\n");

    clock.advance(60);
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    ASSERT_TRUE(todo.open(QIODevice::ReadOnly));
    EXPECT_EQ(todo.readAll(), "- [ ] one\n");
    EXPECT_TRUE(writeLog().endsWith("\"label\":\"Undo Complete\"}\n"));
    // Undoing adds a line of its own to the log and leaves the first in place.
    EXPECT_EQ(writeLog().count('\n'), 2);
}

// Undo goes back from the newest change, and undoing a created file deletes it. An undo is not
// itself something to undo: the third call finds nothing left instead of bringing a.md back.
TEST_F(LibraryTest, TwoWritesThenThreeUndos)
{
    roots = {folder("r1", watched.path())};
    startLive();
    for (const char* name : {"a.md", "b.md"})
        ASSERT_TRUE(await(library->performing(
            "Add", {FileChange(RootPath{"r1", name}, FileChange::Create{"x\n"})})));
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_FALSE(QFile::exists(watched.filePath("b.md")));
    EXPECT_TRUE(QFile::exists(watched.filePath("a.md")));
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_FALSE(QFile::exists(watched.filePath("a.md")));
    EXPECT_EQ(await(library->undoLast()), WriteRefusal::nothingToUndo());
}

// Undo has two sources, the journal of file changes and the app-side entries kept by the library,
// and undoLast() compares the times of the newest of each. Both are made at the same clock time in
// the first half, so the file goes first and the entry on the next call.
TEST_F(LibraryTest, UndoTakesTheNewerOfTheAppSideAndTheJournal)
{
    roots = {folder("r1", watched.path())};
    startLive();
    int undone = 0;
    // Equal times: the journal's change goes first.
    library->recordAppSide(false, [&] { ++undone; });
    ASSERT_TRUE(await(library->performing(
        "Add", {FileChange(RootPath{"r1", "a.md"}, FileChange::Create{"x\n"})})));
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_EQ(undone, 0);
    EXPECT_FALSE(QFile::exists(watched.filePath("a.md")));
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(library->appSideCount(), 0);

    // With no answer from the journal, the app-side entry is undone.
    clock.advance(10);
    ASSERT_TRUE(await(library->performing(
        "Add", {FileChange(RootPath{"r1", "b.md"}, FileChange::Create{"x\n"})})));
    clock.advance(10);
    library->recordAppSide(false, [&] { ++undone; });
    engine->failLastUndoable = true;
    // Puts the clock a year before both changes. The app-side entry is still undone and b.md
    // stays, so the choice made without the journal does not depend on the present time.
    clock.set(kStart.addYears(-1));
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_EQ(undone, 2);
    EXPECT_TRUE(QFile::exists(watched.filePath("b.md")));
}

// The true passed to recordAppSide() says that the entry belongs with a file write, so one undo
// runs the callback and takes the write back too.
TEST_F(LibraryTest, AnEntryWithAWriteUndoesBoth)
{
    roots = {folder("r1", watched.path())};
    startLive();
    ASSERT_TRUE(await(library->performing(
        "Squash", {FileChange(RootPath{"r1", "a.md"}, FileChange::Create{"x\n"})})));
    // Makes the entry newer than the write. With equal times the journal's change would go first
    // and the entry would be left behind.
    clock.advance(1);
    int undone = 0;
    library->recordAppSide(true, [&] { ++undone; });
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(QFile::exists(watched.filePath("a.md")));
    EXPECT_TRUE(writeLog().endsWith("\"label\":\"Undo Squash\"}\n"));
}

// The file part is undone first and the callback runs only if that works. Here the refusal leaves
// the callback unrun and the entry in the list, so the same undo succeeds once the refusal is
// lifted, and the two parts cannot drift apart.
TEST_F(LibraryTest, ARefusedFileUndoKeepsTheEntryAndSaysWhy)
{
    roots = {folder("r1", watched.path())};
    startLive();
    ASSERT_TRUE(await(library->performing(
        "Squash", {FileChange(RootPath{"r1", "a.md"}, FileChange::Create{"x\n"})})));
    clock.advance(1);
    int undone = 0;
    library->recordAppSide(true, [&] { ++undone; });
    const WriteRefusal edited = WriteRefusal::changedSince(RootPath{"r1", "a.md"});
    engine->undoRefusal = edited;
    EXPECT_EQ(await(library->undoLast()), edited);
    EXPECT_EQ(undone, 0) << "the app-side part stays as it is";
    EXPECT_EQ(library->appSideCount(), 1);
    engine->undoRefusal.reset();
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_EQ(undone, 1);
}

TEST_F(LibraryTest, SquashMarksComeBackThroughTheirEntry)
{
    startLive();
    int undone = 0;
    // With no items there is nothing to mark, so the answer has no id and no entry is recorded.
    EXPECT_EQ(await(library->squash({}, [&] { ++undone; })), std::nullopt);
    EXPECT_EQ(library->appSideCount(), 0);
    IndexedItem item;
    item.root = "r1";
    const auto id = await(library->squash({item}, [&] { ++undone; }));
    ASSERT_TRUE(id);
    EXPECT_TRUE(engine->calls.contains("setSquashed 1 1"));
    library->undo(*id);
    settle([&] { return undone == 1; });
    EXPECT_TRUE(engine->calls.contains("setSquashed 1 0"));
    // The entry was used up by the first undo, so its id is now unknown and a second undo must not
    // run the callback again.
    library->undo(*id);
    drain();
    EXPECT_EQ(undone, 1);

    // A failed marking beeps, gives no id and records no entry, since there is nothing to take
    // back.
    engine->failing["setStaleSquashed"] = "locked";
    EXPECT_EQ(await(library->squashStale({item}, {})), std::nullopt);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(library->appSideCount(), 0);
}

// Undoes the journal's change 1 by its id and throws away the entry passed with it. The callback
// must not run, and the entry must not stay, or a later undoLast() would run it.
TEST_F(LibraryTest, UndoOfAChangeDropsItsEntryWithoutRunningIt)
{
    roots = {folder("r1", watched.path())};
    startLive();
    ASSERT_TRUE(await(library->performing(
        "Squash", {FileChange(RootPath{"r1", "a.md"}, FileChange::Create{"x\n"})})));
    int undone = 0;
    const QUuid id = library->recordAppSide(false, [&] { ++undone; });
    EXPECT_EQ(await(library->undo(1, id)), std::nullopt);
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(library->appSideCount(), 0);
    EXPECT_TRUE(writeLog().endsWith("\"label\":\"Undo Squash\"}\n"));
}

// Removing a folder also drops the undo entries for paths in it. Otherwise undoLast() would set a
// choice in a folder that is no longer watched.
TEST_F(LibraryTest, EntriesOfARemovedFolderGoWithIt)
{
    startLive();
    library->promote(RootPath{"gone", "p"}, true);
    settle([&] { return library->appSideCount() == 1; });
    library->remove("gone");
    settle([&] { return library->appSideCount() == 0; });
    EXPECT_EQ(await(library->undoLast()), WriteRefusal::nothingToUndo());
    EXPECT_FALSE(engine->calls.contains("setPromoted gone/p 0"));
}

// Watched folders.

TEST_F(LibraryTest, AddingFolders)
{
    roots = {folder("known", watched.path())};
    startLive();
    const QUrl known = QUrl::fromLocalFile(watched.path() + "/");
    const QUrl broken = QUrl::fromLocalFile("/data/broken");
    const QUrl fine = QUrl::fromLocalFile("/data/fine");
    engine->addAnswers["/data/broken"] = std::unexpected(QString("No such folder."));
    const qint64 count = library->refreshes();

    // The folder already watched is recognised despite its trailing slash and is left out of
    // adding(). The name is not applied because the call has more than one folder, so it would be
    // unclear which one it is for.
    library->add({known, broken, fine}, true, QString("Ignored"));
    EXPECT_EQ(library->adding(), (QList<QUrl>{broken, fine}));
    library->add({fine}, true, std::nullopt);  // already adding
    settle([&] { return library->adding().isEmpty(); });
    drain();
    EXPECT_FALSE(engine->calls.contains("addRoot " + watched.path()));
    EXPECT_EQ(engine->calls.filter("addRoot").size(), 2);
    EXPECT_TRUE(engine->calls.filter("setProjectName").isEmpty());
    EXPECT_EQ(library->refreshes(), count + 2);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], Library::Added::folder("id-fine"));
    // The first folder's failure is not hidden by the second's success.
    EXPECT_EQ(library->problem(), "Couldn't add broken: No such folder.");

    // A call where every folder is added clears it.
    library->add({QUrl::fromLocalFile("/data/other")}, false, std::nullopt);
    settle([&] { return library->adding().isEmpty(); });
    drain();
    EXPECT_EQ(library->problem(), std::nullopt);
    EXPECT_EQ(added.size(), 1u) << "no callback without opening";
}

// The engine may answer with the id of a folder it already watches, and that id is what gets
// opened and named. With a single folder the name is used, passed on with its spaces: one space
// separates the arguments in the recorded call and two more belong to the name.
TEST_F(LibraryTest, ALinkToAWatchedFolderAnswersItsId)
{
    startLive();
    engine->addAnswers["/data/link"] = QString("existing");
    library->add({QUrl::fromLocalFile("/data/link")}, true, QString("  Notes "));
    settle([&] { return !added.empty(); });
    EXPECT_EQ(added[0], Library::Added::folder("existing"));
    EXPECT_TRUE(engine->calls.contains("setProjectName existing   Notes "));
    EXPECT_EQ(library->problem(), std::nullopt);
}

TEST_F(LibraryTest, RebuildRetryRemoveAndUpdate)
{
    roots = {folder("r1", "/r1")};
    startLive();
    library->retryUnavailable();
    drain();
    EXPECT_FALSE(engine->calls.contains("retryUnavailable")) << "every folder is open";

    engine->hold.insert("rebuild");
    // The first rebuild is held, so the second call arrives while it runs and is dropped: the
    // engine sees one rebuild for two calls.
    library->rebuild();
    library->rebuild();
    EXPECT_TRUE(library->rebuilding());
    engine->releaseHeld("rebuild");
    settle([&] { return !library->rebuilding(); });
    EXPECT_EQ(engine->calls.count("rebuild"), 1);

    engine->failing["removeRoot"] = "locked";
    library->remove("r1");
    settle([&] { return library->problem().has_value(); });
    EXPECT_EQ(library->problem(), "Couldn't remove the folder: locked");
    // Clearing the failure lets the next update() succeed, and the message about the removal must
    // survive that. Only the later failure replaces it.
    engine->failing.clear();
    library->update(settings());
    drain();
    EXPECT_EQ(library->problem(), "Couldn't remove the folder: locked") << "success keeps it";
    engine->failing["update"] = "bad glob";
    library->update(settings());
    settle([&] { return library->problem() == "Couldn't apply the new settings: bad glob"; });
}

// Per-project choices.

TEST_F(LibraryTest, PromotionsAndNamesCanBeTakenBack)
{
    startLive();
    const RootPath path{"r1", "p"};
    library->promote(path, true);
    settle([&] { return !added.empty(); });
    EXPECT_EQ(added[0], Library::Added::project(path));
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_TRUE(engine->calls.contains("setPromoted r1/p 0"));

    engine->nameState = {QString("Old"), {"Older"}};
    library->renameProject(path, QString("New"));
    // Waits until the first rename is done before making the second, since each entry keeps the
    // name state found before its own change. Undoing the second therefore gives back New with
    // Older and Old, and undoing the first gives Old with Older.
    settle([&] { return library->appSideCount() == 1; });
    clock.advance(1);
    library->renameProject(path, QString("Newer"));
    settle([&] { return library->appSideCount() == 2; });
    await(library->undoLast());
    EXPECT_EQ(engine->nameState, (ProjectNameState{QString("New"), {"Older", "Old"}}));
    await(library->undoLast());
    EXPECT_EQ(engine->nameState, (ProjectNameState{QString("Old"), {"Older"}}));

    engine->failing["setBlog"] = "locked";
    library->treatAsBlog(path, true);
    settle([&] { return beeps == 1; });
    EXPECT_EQ(library->appSideCount(), 0);
}

// These four choices record no undo entry. The failing dismissal stays silent and still refreshes,
// which is why four calls give four refreshes and no beep.
TEST_F(LibraryTest, ChoicesWithoutUndoRefreshQuietly)
{
    startLive();
    const qint64 count = library->refreshes();
    engine->failing["setSuggestionDismissed"] = "locked";
    library->dismissSuggestion(RootPath{"r", "x"}, true);
    library->unlinkTag("Work");
    library->relinkTag("Work");
    library->hideSetupFile("README.md", RootPath{"r", "x"});
    settle([&] { return library->refreshes() == count + 4; });
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(library->appSideCount(), 0);
    EXPECT_TRUE(engine->calls.contains("setTagLink Work none"));
    EXPECT_TRUE(engine->calls.contains("clearTagLink Work"));
    EXPECT_TRUE(engine->calls.contains("setSetupFileHidden README.md 1"));
}

TEST_F(LibraryTest, AFirstFolderOnItsWayIsNotNothing)
{
    startLive();
    EXPECT_TRUE(library->nothingGranted());
    // Leaves counts from an earlier scan, so that the reset made by add() can be seen.
    engine->scan.read({"a", "b"}, 3);
    library->add({QUrl::fromLocalFile("/data/first")}, false, std::nullopt);
    // Holds as soon as add() returns, before the engine has answered, so an empty-state view would
    // not flash while the first folder is being added.
    EXPECT_FALSE(library->nothingGranted());
    EXPECT_EQ(engine->scan.current(), ScanProgress::Counts{}) << "counts start again";
    settle([&] { return library->adding().isEmpty(); });
}

// One folder marked unavailable is enough for the retry to reach the engine, and it costs one
// refresh. With all folders open the same call does nothing.
TEST_F(LibraryTest, UnavailableFoldersAreTriedAgain)
{
    roots = {folder("r1", "/r1")};
    roots[0].unavailable = "Not mounted.";
    startLive();
    const qint64 count = library->refreshes();
    library->retryUnavailable();
    settle([&] { return library->refreshes() == count + 1; });
    EXPECT_TRUE(engine->calls.contains("retryUnavailable"));
}
