/*
 * Runs publishing and unpublishing against real files in the test folder, with the engine running.
 * Files are written first, the engine is started until the draft shows up in a snapshot, and a
 * controller then moves the post out, back, and through two undos. After each move the test waits
 * for the snapshot or the callback before it compares bytes on disk. At the end it looks for both
 * actions in the write log.
 */
#include "../Tasks/EngineFixture.h"

#include "Posts/NoPreviewServer.h"
#include "Posts/PostsController.h"
#include "Posts/PostsLibrary.h"
#include "Posts/PostsTasks.h"
#include "Snapshot/IndexSnapshot.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

class PostsEngine : public support::EngineControllerTest {
protected:
    QByteArray read(const QString& path)
    {
        QFile file(folder + u'/' + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(folder + u'/' + path).path());
        QFile file(folder + u'/' + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives nothing while there is no snapshot yet, so it can be polled from the wait conditions.
    std::optional<Post> postAt(const QString& path)
    {
        const auto snapshot = library->snapshot();
        if (!snapshot) return std::nullopt;
        return snapshot->post(RootPath{root, path});
    }
};

TEST_F(PostsEngine, PublishAndUnpublishMoveTheBytesAndUndoPutsThemBack)
{
    // The byte order mark at the front must survive each move.
    const QByteArray draft = "\xEF\xBB\xBF---\ntitle: Trip\n---\nBody\n";
    write(u"_config.yml"_s, "title: Blog\n");
    write(u"_drafts/trip.md"_s, draft);
    write(u"_posts/2024-01-01-old.md"_s, "---\ntitle: Old\n---\n");
    // This date ends up in both the published file name and the added date line.
    clock.set(QDateTime(QDate(2024, 5, 6), QTime(12, 0), Qt::UTC));
    startEngine([&] { return postAt(u"_drafts/trip.md"_s).has_value(); });
    ASSERT_TRUE(postAt(u"_drafts/trip.md"_s));

    auto posts = PostsLibrary::of(*library);
    auto tasks = PostsTasks::of(*controller);
    NoPreviewServer preview;
    PostsController::System system;
    // Declared after the objects it is built from, so it is destroyed before them.
    PostsController posting(*posts, *tasks, *preferences, *defaults, preview, clock, system,
                            Calendar(QTimeZone::utc()));

    posting.publish(*postAt(u"_drafts/trip.md"_s));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return postAt(u"_posts/2024-05-06-trip.md"_s).has_value(); }, 10000));
    ASSERT_FALSE(posting.refusal());
    const QByteArray published = "\xEF\xBB\xBF---\ntitle: Trip\ndate: 2024-05-06\n---\nBody\n";
    EXPECT_EQ(read(u"_posts/2024-05-06-trip.md"_s), published);
    EXPECT_FALSE(QFileInfo::exists(folder + u"/_drafts/trip.md"_s));

    // Taken back to the drafts, the text is the very same.
    posting.publish(*postAt(u"_posts/2024-05-06-trip.md"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return postAt(u"_drafts/trip.md"_s).has_value(); }, 10000));
    // Unpublishing takes the date off the file name but leaves the date line in the text, so the
    // expected bytes are those of the published file, not of the first draft.
    EXPECT_EQ(read(u"_drafts/trip.md"_s), published);

    // Each undo takes back one whole move.
    int undone = 0;
    // Waits for the count to pass its value from before this call, so an earlier undo can't
    // satisfy the wait. A refusal is ignored by the last callback and shows up as a timeout.
    const auto undoOnce = [&] {
        const int before = undone;
        posting.undo(
            {}, [&] { ++undone; }, [](const RootPath&, const RefusalText&) {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return undone > before; }, 10000));
    };
    undoOnce();
    EXPECT_EQ(read(u"_posts/2024-05-06-trip.md"_s), published);
    EXPECT_FALSE(QFileInfo::exists(folder + u"/_drafts/trip.md"_s));
    // The second undo reverses the publishing itself, which also removes the added date line and
    // restores the first draft byte for byte.
    undoOnce();
    EXPECT_EQ(read(u"_drafts/trip.md"_s), draft);
    EXPECT_FALSE(QFileInfo::exists(folder + u"/_posts/2024-05-06-trip.md"_s));

    // Both moves must be answered before the log is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return library->writesAnswered() >= 2; }, 10000));
    QFile log(paths.writeLog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.exists() && log.size() > 0; }, 10000));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    EXPECT_TRUE(lines.contains("\"Publish\"")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("\"Unpublish\"")) << lines.toStdString();
}

}  // namespace
}  // namespace quorlen
