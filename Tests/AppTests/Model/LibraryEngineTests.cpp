#include "FakeEngine.h"

#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Store/Store.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Twelve lines; the task on line 11 (counted from 0) is the one completed.
const QByteArray kTodo =
    "# Todo\n\n"
    "Things to do this week, in no order.\n\n"
    "## Home\n\n"
    "- [ ] fix the gate\n"
    "- [ ] paint the shed\n\n"
    "## Work\n\n"
    "- [ ] send the report\n";

}  // namespace

// The library over the real engine, with its data in a temporary folder and one watched folder
// saved by an earlier run.
TEST(LibraryWithTheEngine, ACompletedTaskIsWrittenLoggedAndUndone)
{
    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock(kNow);
    const QString folder = QDir(watched.path()).canonicalPath();
    const QString todo = folder + "/TODO.md";
    write(todo, kTodo);
    const LibraryPaths paths{data.path(), false};

    QString root;
    {
        auto earlier = ServiceEngine::open(paths.index(), settings(), clock);
        const auto launch = await(earlier->launch());
        ASSERT_TRUE(launch.has_value()) << launch.error().toStdString();
        root = await(earlier->addRoot(QUrl::fromLocalFile(folder))).value_or(QString());
        ASSERT_FALSE(root.isEmpty());
        await(earlier->stop());
    }

    Library library(paths, clock, ServiceEngine::factory(clock), {});
    library.start(settings());
    settle([&] { return library.granted() == 1; });
    EXPECT_EQ(library.granted(), 1);
    settle([&] { return !library.catchingUp() && library.roots().size() == 1; }, 10000);
    ASSERT_EQ(library.roots().size(), 1u);
    EXPECT_FALSE(library.problem().has_value());

    const auto written = await(library.performing(
        "Complete",
        {FileChange(RootPath{root, "TODO.md"}, FileChange::ItemOnLine{11, Mutation::complete()})}));
    ASSERT_TRUE(written.has_value()) << int(written.error().kind);
    EXPECT_TRUE(read(todo).contains("- [x] send the report"));
    EXPECT_NE(read(todo), kTodo);
    const QByteArray line =
        "{\"at\":\"2025-03-10T09:00:00Z\",\"files\":[{\"lines\":[12],\"path\":\"" + todo.toUtf8() +
        "\"}],\"label\":\"Complete\"}\n";
    EXPECT_EQ(read(paths.writeLog()).toStdString(), line.toStdString());

    clock.advance(60);
    const auto undone = await(library.undoLast());
    EXPECT_FALSE(undone.has_value());
    EXPECT_EQ(read(todo), kTodo);
    // An undo's receipt names no changed lines.
    const QByteArray undoLine =
        "{\"at\":\"2025-03-10T09:01:00Z\",\"files\":[{\"lines\":[],\"path\":\"" + todo.toUtf8() +
        "\"}],\"label\":\"Undo Complete\"}\n";
    EXPECT_EQ(read(paths.writeLog()).toStdString(), (line + undoLine).toStdString());

    await(library.stop());
}

// A crash half way through a write leaves a file that holds neither version. The launch after
// it lists the write as interrupted; restoring the original asks to be confirmed, and only
// then writes the earlier bytes back.
TEST(LibraryWithTheEngine, AWriteCutShortIsRestoredOnlyWhenConfirmed)
{
    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock(kNow);
    const QString folder = QDir(watched.path()).canonicalPath();
    const QString todo = folder + "/TODO.md";
    write(todo, kTodo);
    const LibraryPaths paths{data.path(), false};

    QByteArray halfWritten;
    {
        auto earlier = ServiceEngine::open(paths.index(), settings(), clock);
        ASSERT_TRUE(earlier);
        ServiceEngine& engine = *earlier;
        const QString root = await(engine.addRoot(QUrl::fromLocalFile(folder))).value_or(QString());
        ASSERT_FALSE(root.isEmpty());
        Writer::Hooks hooks;
        hooks.crash = Writer::CrashPoint::midWrite;
        engine.service().setWriterHooks(hooks).waitForFinished();
        // A line put in at the top moves every byte after it.
        const FileChange::Edit addTask{[](const QString& text) -> std::expected<QString, Refusal> {
            return "- [ ] a new first task\n" + text;
        }};
        const auto crashed =
            await(engine.perform("Add Task", {FileChange(RootPath{root, "TODO.md"}, addTask)}));
        ASSERT_FALSE(crashed.has_value());
        EXPECT_EQ(crashed.error().message, "Stopped part way through a write (test crash).");
        await(engine.stop());
        halfWritten = read(todo);
        ASSERT_NE(halfWritten, kTodo);
        ASSERT_NE(halfWritten, "- [ ] a new first task\n" + kTodo);
    }

    Library library(paths, clock, ServiceEngine::factory(clock), {});
    library.start(settings());
    settle([&] { return !library.catchingUp() && library.interrupted().size() == 1; }, 10000);
    ASSERT_EQ(library.interrupted().size(), 1u);
    const qint64 id = library.interrupted().front().id;

    const auto unconfirmed = await(library.resolveInterrupted(id, true));
    ASSERT_TRUE(unconfirmed.has_value());
    EXPECT_EQ(unconfirmed->message, Writer::restoreWouldOverwrite());
    EXPECT_EQ(read(todo), halfWritten);
    settle([&] { return library.interrupted().size() == 1; }, 10000);
    EXPECT_EQ(library.interrupted().size(), 1u);

    const auto confirmed = await(library.resolveInterrupted(id, true, true));
    EXPECT_EQ(confirmed, std::nullopt) << confirmed->description().toStdString();
    EXPECT_EQ(read(todo), kTodo);
    settle([&] { return library.interrupted().empty(); }, 10000);
    EXPECT_TRUE(library.interrupted().empty());

    await(library.stop());
}

// Quitting while a launch reads 50,000 files the index has not seen ends within two seconds
// (a bound, not a measurement), and the folder keeps the position saved before that walk, so
// the next launch reads them all again.
TEST(LibraryWithTheEngine, QuittingDuringALongFirstWalkIsQuickAndKeepsTheSavedPosition)
{
    QTemporaryDir data;
    // The notes go to memory where there is a memory file system: writing and removing 50,000
    // files on a busy disk takes far longer than the test itself.
    const bool inMemory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    QTemporaryDir watched(inMemory ? QStringLiteral("/dev/shm/quorlen-test-XXXXXX")
                                   : QDir::tempPath() + QStringLiteral("/quorlen-test-XXXXXX"));
    ASSERT_TRUE(watched.isValid());
    FixedClock clock(kNow);
    const QString folder = QDir(watched.path()).canonicalPath();
    write(folder + "/TODO.md", kTodo);
    const LibraryPaths paths{data.path(), false};
    QString root;
    {
        auto earlier = ServiceEngine::open(paths.index(), settings(), clock);
        root = await(earlier->addRoot(QUrl::fromLocalFile(folder))).value_or(QString());
        ASSERT_FALSE(root.isEmpty());
        await(earlier->stop());
    }
    const auto stateNow = [&] {
        auto store = Store::open(paths.index(), clock);
        EXPECT_TRUE(store.has_value());
        return store ? (*store)->rootState(root).value_or(std::nullopt) : std::nullopt;
    };
    const std::optional<RootStateRecord> saved = stateNow();
    ASSERT_TRUE(saved.has_value() && saved->eventID.has_value());

    // Meanwhile 50,000 notes arrived and the folder's settings changed, so every file is read.
    constexpr int kFolders = 100;
    constexpr int kNotes = 500;
    for (int f = 0; f < kFolders; ++f) {
        const QString notes = folder + QString("/notes%1/").arg(f);
        ASSERT_TRUE(QDir().mkpath(notes));
        for (int n = 0; n < kNotes; ++n) {
            QFile note(notes + QString("n%1.md").arg(n));
            ASSERT_TRUE(note.open(QIODevice::WriteOnly));
            note.write("- [ ] read me #todo\n");
        }
    }
    write(folder + "/.quorlen.toml", "ignore = [\"drafts\"]\n");

    qsizetype indexed = 0;
    {
        Library library(paths, clock, ServiceEngine::factory(clock), {});
        library.start(settings());
        settle([&] { return library.progress() && library.progress()->current().files > 0; },
               20000);
        ASSERT_GT(library.progress()->current().files, 0);

        const QFuture<void> stopped = library.stop();
        await(stopped, 2000);
        EXPECT_TRUE(stopped.isFinished());
    }
    const std::optional<RootStateRecord> after = stateNow();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->eventID, saved->eventID);
    EXPECT_EQ(after->configHash, saved->configHash);
    auto store = Store::open(paths.index(), clock);
    ASSERT_TRUE(store.has_value());
    indexed = (*store)->fileStamps(root).value_or(QHash<QString, FileStamp>()).size();
    EXPECT_LT(indexed, kFolders * kNotes + 1) << "the walk was cut short";
}
