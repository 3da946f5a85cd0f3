/*
 * Runs ServiceEngine over a real IndexService whose index is an SQLite file in a temporary folder.
 * The fixture's make() builds the engine and records its changed and built signals in lists, while
 * the tests await the answers of its calls and then settle until the expected signals have come.
 * Two tests go through ServiceEngine::factory instead, one of them by way of Library. Calling
 * make() again in one test opens the same index file anew, which is how a relaunch is played.
 */
#include "FakeEngine.h"

#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Store/SavedFolders.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
}

// Makes the parent folders first, since QFile creates a file but not the folders above it. A
// failed ASSERT returns from this helper alone, so the calling test carries on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An engine over a temporary index whose folders are not watched, so only the service's own
// announcements reach the streams.
class ServiceEngineTest : public ::testing::Test {
protected:
    void make()
    {
        // The old engine must be gone before the next one opens the same index file. With the
        // assignment alone, the new engine would be built while the old one still lived.
        engine.reset();
        engine = std::make_unique<ServiceEngine>(std::make_unique<IndexService>(
            IndexService::storeAt(data.filePath("index.sqlite"), clock), settings(), 0.05, false,
            std::nullopt, IndexService::Options{&clock, {}, {}}));
        // Connected without a receiver object, the lambda runs on whichever thread emits the
        // signal, so currentThread() tells where the engine announced it. Once false,
        // onInterfaceThread stays false, so one check at the end of a test covers the earlier
        // signals too.
        QObject::connect(engine.get(), &IndexEngine::changed, [this](const QString& root) {
            changes << root;
            onInterfaceThread = onInterfaceThread && QThread::currentThread() == qApp->thread();
        });
        QObject::connect(engine.get(), &IndexEngine::built, [this](const QList<RootPath>& sites) {
            built.push_back(sites);
            onInterfaceThread = onInterfaceThread && QThread::currentThread() == qApp->thread();
        });
    }

    // Returns the canonical path, with symbolic links resolved, so that a test can compare it with
    // the path the index saved even if the temporary folder is reached through a link.
    QString folder(const QString& name)
    {
        const QString path = watched.filePath(name);
        QDir().mkpath(path);
        write(path + "/TODO.md", "- [ ] one\n- [ ] two\n");
        return QDir(path).canonicalPath();
    }

    // Uses EXPECT because ASSERT only works in functions returning void. A refused folder fails
    // the test and gives an empty id.
    QString add(const QString& path)
    {
        const auto id = await(engine->addRoot(QUrl::fromLocalFile(path)));
        EXPECT_TRUE(id.has_value());
        return id.value_or(QString());
    }

    // The index lies outside the folders it indexes. Both folders and the clock are declared
    // before the engine, so they outlive it: the service holds a pointer to the clock.
    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock{kNow};
    std::unique_ptr<ServiceEngine> engine;
    QStringList changes;
    std::vector<QList<RootPath>> built;
    bool onInterfaceThread = true;
};

}  // namespace

TEST_F(ServiceEngineTest, LaunchIsReadFromTheStore)
{
    using Launch = IndexEngine::Result<IndexEngine::Launch>;
    make();
    EXPECT_EQ(await(engine->launch()), Launch(IndexEngine::Launch{0, false}));
    add(folder("a"));
    add(folder("b"));
    // Stopped and then replaced, the first engine can hand nothing over in memory, so the 2 and
    // true below can only come from index.sqlite.
    await(engine->stop());
    make();
    EXPECT_EQ(await(engine->launch()), Launch(IndexEngine::Launch{2, true}));
}

TEST_F(ServiceEngineTest, ChangesArriveOnTheInterfaceThreadInOrder)
{
    make();
    const QString a = add(folder("a"));
    const QString b = add(folder("b"));
    // Adding folders announces changes as well; these are let through and cleared so that the list
    // below holds the removals alone.
    drain();
    changes.clear();

    // Removed in the opposite order to that of adding, so the expected b, a can only be the order
    // of the removals.
    EXPECT_TRUE(await(engine->removeRoot(b)).has_value());
    EXPECT_TRUE(await(engine->removeRoot(a)).has_value());
    settle([this] { return changes.size() >= 2; });
    EXPECT_EQ(changes, (QStringList{b, a}));
    EXPECT_TRUE(onInterfaceThread);
}

TEST_F(ServiceEngineTest, BuiltSitesArriveAsOneSortedListPerBatch)
{
    make();
    const QString path = folder("site");
    const QString id = add(path);
    // Each site is the folder above a "public" folder: public/index.html gives "" (the root
    // itself) and blog/public/a.html gives "blog".
    RootWatcher::Batch batch;
    batch.paths = {path + "/public/index.html", path + "/blog/public/a.html"};
    batch.lastEventID = 1;
    // The folders are not watched, so the batch is handed to the service directly. Waiting for it
    // ends the indexing work; the signal may still be on its way, hence the settle.
    engine->service().deliver(id, batch).waitForFinished();
    settle([this] { return !built.empty(); });
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0], (QList<RootPath>{{id, ""}, {id, "blog"}}));
    EXPECT_TRUE(onInterfaceThread);
}

TEST_F(ServiceEngineTest, FailuresAreTheirDescriptionsAndWritesKeepTheirRefusals)
{
    make();
    const auto missing = await(engine->addRoot(QUrl::fromLocalFile(watched.filePath("gone"))));
    ASSERT_FALSE(missing.has_value());
    EXPECT_FALSE(missing.error().isEmpty());

    // An empty list of changes is refused with a message of its own instead of giving a receipt
    // for nothing.
    const auto nothing = await(engine->perform("Complete", {}));
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(nothing.error(), WriteRefusal::failed("Nothing to write."));

    // No write has been made in this index, so the refusal has its own kind, which a caller can
    // tell from a failed write.
    const auto undo = await(engine->undoLast());
    ASSERT_FALSE(undo.has_value());
    EXPECT_EQ(undo.error().kind, WriteRefusal::Kind::nothingToUndo);
}

TEST_F(ServiceEngineTest, WritesAndUndosGoThroughTheJournal)
{
    make();
    const QString path = folder("a");
    const QString id = add(path);
    const auto receipt = await(engine->perform(
        "Complete",
        {FileChange(RootPath{id, "TODO.md"}, FileChange::ItemOnLine{1, Mutation::complete()})}));
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(receipt->label, "Complete");
    const auto last = await(engine->lastUndoable());
    // Two layers: the outer value says the question was answered, the inner one that there is a
    // change to undo.
    ASSERT_TRUE(last.has_value() && last->has_value());
    EXPECT_EQ((*last)->change, receipt->change);

    // The change number from the receipt names what to undo. The file must come back byte for
    // byte, and the label is the old one with "Undo " before it.
    const auto undone = await(engine->undo(receipt->change));
    ASSERT_TRUE(undone.has_value());
    EXPECT_EQ(undone->label, "Undo Complete");
    QFile file(path + "/TODO.md");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "- [ ] one\n- [ ] two\n");
}

TEST(ServiceEngineFactory, AStoreThatCannotOpenLeavesTheLibraryWithoutAnIndex)
{
    QTemporaryDir data;
    // The data folder is a file, so the index's folder cannot be made.
    write(data.filePath("blocked"), "x");
    FixedClock clock(kNow);
    Library library(LibraryPaths{data.filePath("blocked"), false}, clock,
                    ServiceEngine::factory(clock), {});
    library.start(settings());
    // The problem is awaited rather than read straight after start(). Only the beginning of its
    // text is compared, as the test's folder has a different path on each run.
    settle([&] { return library.problem().has_value(); });
    ASSERT_TRUE(library.problem().has_value());
    EXPECT_TRUE(
        library.problem()->startsWith("Couldn't open the index: Couldn't create the folder"))
        << library.problem()->toStdString();
    EXPECT_TRUE(library.nothingGranted());
    EXPECT_EQ(library.progress(), nullptr);
}

TEST(ServiceEngineFactory, OpensTheIndexInTheDataFolder)
{
    QTemporaryDir data;
    FixedClock clock(kNow);
    // The factory gives a function that takes the index path and settings and returns an engine or
    // an error text. The Quorlen folder does not exist yet, so opening has to make it.
    auto engine = ServiceEngine::factory(clock)(data.filePath("Quorlen/index.sqlite"), settings());
    ASSERT_TRUE(engine.has_value()) << engine.error().toStdString();
    EXPECT_EQ(await((*engine)->launch()),
              IndexEngine::Result<IndexEngine::Launch>(IndexEngine::Launch{0, false}));
    EXPECT_TRUE(QFile::exists(data.filePath("Quorlen/index.sqlite")));
    await((*engine)->stop());
}

TEST_F(ServiceEngineTest, ProjectChoicesAreKeptByTheIndexAndAnnounced)
{
    make();
    const QString id = add(folder("a"));
    drain();
    changes.clear();

    const RootPath project{id, ""};
    EXPECT_TRUE(await(engine->setProjectName(project, QString("Garden"))).has_value());
    EXPECT_TRUE(await(engine->setProjectName(project, QString("Allotment"))).has_value());
    const auto state = await(engine->projectNameState(project));
    ASSERT_TRUE(state.has_value());
    // The second name replaces the first, which is kept in the list of earlier ones: Garden, then
    // Allotment, gives Allotment with Garden behind it. Each of the two calls announces the root
    // once.
    EXPECT_EQ(*state, (ProjectNameState{QString("Allotment"), {"Garden"}}));
    settle([this] { return changes.size() >= 2; });
    EXPECT_EQ(changes, (QStringList{id, id}));
    EXPECT_TRUE(onInterfaceThread);
}

// The folder list of an index reads without opening it as the store does, so it can be kept
// when the index is set aside.
TEST_F(ServiceEngineTest, TheWatchedFoldersReadFromTheIndexFileAlone)
{
    make();
    const QString a = folder("a");
    const QString b = folder("b");
    add(a);
    add(b);
    await(engine->stop());
    EXPECT_EQ(SavedFolders::read(data.filePath("index.sqlite")), (QStringList{a, b}));
    EXPECT_TRUE(SavedFolders::read(data.filePath("missing.sqlite")).isEmpty());
    // 4096 bytes of x lack the header of an SQLite database, so the file reads as an empty list,
    // just as a missing one does.
    write(data.filePath("garbage.sqlite"), QByteArray(4096, 'x'));
    EXPECT_TRUE(SavedFolders::read(data.filePath("garbage.sqlite")).isEmpty());
    // SQLite creates a missing file when opened in its default mode; a mere read must not leave
    // one behind.
    EXPECT_FALSE(QFile::exists(data.filePath("missing.sqlite")));
}
