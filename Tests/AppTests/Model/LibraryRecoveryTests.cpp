/*
 * Checks how a Library keeps its list of watched folders in folders.json and uses it to recover
 * when the index won't open. A test puts files in a temporary data folder, sets how many engine
 * openings fail, starts the library and, for a damaged index, calls readAgain. That moves the
 * index files aside under a dated name, opens a new engine and adds the listed folders to it. The
 * fixture's factory counts the openings in made and leaves the newest engine in last, where tests
 * look up the calls it received.
 */
#include "FakeEngine.h"

#include "Model/Library.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A library whose engines are made by the test: the first `failing` makes fail as a store that
// cannot be opened does.
class LibraryRecoveryTest : public ::testing::Test {
protected:
    // Set roots before the factory runs, since an engine gets its copy of them as it is made. made
    // is not reset here, so after an earlier make, `failing` is compared with the running total of
    // openings.
    void make(int failing, std::function<void(FakeEngine&)> configure = {})
    {
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this, failing, configure](const QString&,
                                       const IndexSettings&) -> Library::EngineResult {
                // Failed openings are counted too, so made tells how many times the library tried.
                // With make(1) the first call returns the error and the second builds an engine.
                if (++made <= failing)
                    return std::unexpected(QString("SQLite error 26: file is not a database"));
                auto engine = std::make_unique<FakeEngine>(clock);
                engine->roots = roots;
                if (configure) configure(*engine);
                // Borrowed: the engine is handed over to the library, so last must not be used
                // after library.reset() until another engine is made.
                last = engine.get();
                return engine;
            },
            Library::System{});
    }

    RootInfo folder(const QString& id, const QString& path)
    {
        RootInfo info;
        info.id = id;
        info.url = QUrl::fromLocalFile(path);
        return info;
    }

    QString listed() const { return QString::fromUtf8(bytesOf(data.filePath("folders.json"))); }

    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock{kStart};
    std::vector<RootInfo> roots;
    // Declared after the folders, the clock and roots, so it is destroyed before them.
    std::unique_ptr<Library> library;
    FakeEngine* last = nullptr;
    int made = 0;
};

}  // namespace

// The watched folders are kept beside the index after each full refresh of a sound index, so a
// damaged index can be read again over the same folders.
TEST_F(LibraryRecoveryTest, TheFolderListFollowsASoundIndex)
{
    const QString notes = QDir::cleanPath(watched.filePath("notes"));
    roots = {folder("r1", notes)};
    make(0);
    library->start(settings());
    // last is null until the factory has run, hence the check before its calls are read.
    settle([this] { return last && last->calls.contains("start") && !library->catchingUp(); });
    drain();
    await(library->folderListWritten());
    EXPECT_EQ(QJsonDocument::fromJson(bytesOf(data.filePath("folders.json"))).array(),
              QJsonArray{notes});

    // An engine whose start failed lists nothing it can be trusted with.
    library.reset();
    // roots is emptied below, so a list written by mistake would replace this text, and the byte
    // comparison at the end would show it.
    put(data.filePath("folders.json"), "[\"kept\"]\n");
    roots = {};
    make(0, [](FakeEngine& e) { e.startResult = std::unexpected(QString("grants unreadable")); });
    library->start(settings());
    settle([this] { return library->snapshot() != nullptr && !library->catchingUp(); });
    drain();
    await(library->folderListWritten());
    EXPECT_EQ(listed(), "[\"kept\"]\n");
}

TEST_F(LibraryRecoveryTest, ADamagedIndexIsKeptAsideAndItsFoldersAreReadAgain)
{
    const QString notes = QDir::cleanPath(watched.filePath("notes"));
    put(data.filePath("index.sqlite"), "not a database");
    put(data.filePath("index.sqlite-wal"), "its log");
    put(data.filePath("folders.json"), QJsonDocument(QJsonArray{notes}).toJson());
    make(1);
    library->start(settings());
    drain();
    EXPECT_EQ(library->problem(),
              "Couldn't open the index: SQLite error 26: file is not a database");
    EXPECT_TRUE(library->nothingGranted());

    EXPECT_EQ(await(library->readAgain(settings())), std::nullopt);
    // The clock stands still, so the name can be worked out beforehand: on a machine set to UTC
    // the stamp is 20250310-090000. It is in local time, as the names of the files set aside are.
    const QString stamp = kStart.toLocalTime().toString("yyyyMMdd-HHmmss");
    EXPECT_EQ(bytesOf(data.filePath("index-aside-" + stamp + ".sqlite")), "not a database");
    EXPECT_EQ(bytesOf(data.filePath("index-aside-" + stamp + ".sqlite-wal")), "its log");
    EXPECT_FALSE(QFile::exists(data.filePath("index.sqlite")));
    EXPECT_FALSE(QFile::exists(data.filePath("index.sqlite-wal")));
    EXPECT_EQ(library->problem(), std::nullopt);
    ASSERT_NE(last, nullptr);
    // The path can only come from folders.json, because roots is empty in this test and the new
    // engine lists no folder itself.
    settle([&] { return last->calls.contains("addRoot " + notes); });
    // One opening failed at launch, and one succeeded after the files were moved.
    EXPECT_EQ(made, 2);
}

// Files that cannot all be moved stay where they were, and the old index is opened again.
TEST_F(LibraryRecoveryTest, AnIndexThatCannotBeMovedStaysAndSaysWhy)
{
    put(data.filePath("index.sqlite"), "not a database");
    const QString stamp = kStart.toLocalTime().toString("yyyyMMdd-HHmmss");
    // The log's new name is taken, so the set cannot move whole.
    put(data.filePath("index.sqlite-wal"), "its log");
    put(data.filePath("index-aside-" + stamp + ".sqlite-wal"), "someone else's");
    // Both openings fail: the one at launch and the one that follows the refused move.
    make(2);
    library->start(settings());
    const auto refused = await(library->readAgain(settings()));
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->startsWith("Couldn't keep the index aside: ")) << refused->toStdString();
    EXPECT_EQ(bytesOf(data.filePath("index.sqlite")), "not a database");
    EXPECT_EQ(bytesOf(data.filePath("index.sqlite-wal")), "its log");
    // The database's own new name was free, yet nothing may be left there: a database parted from
    // its log would be an incomplete set.
    EXPECT_FALSE(QFile::exists(data.filePath("index-aside-" + stamp + ".sqlite")));
    EXPECT_EQ(made, 2) << "the old index was tried again";
}
