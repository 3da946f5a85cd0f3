/*
 * Drives a PostsController over a running engine and a site folder on disk, from the first write
 * to its undo. The steps lean on one another: the second create is refused because the first file
 * is there, and the undo then has to take away the first post. Each call answers through a future
 * or a callback, so the test turns the event loop with qWaitFor until the answer is in. Opened
 * files go to a list instead of an editor.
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

using NewPostEngine = support::EngineControllerTest;

// Through the real library's journalled writer: the new post is on disk, opened, and one undo
// takes it away again.
TEST_F(NewPostEngine, ANewPostIsWrittenAndUndoDeletesIt)
{
    // The assertion returns from this lambda alone, so a failed open marks the test as failed
    // while the lines after the call still run.
    const auto put = [&](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(folder + u'/' + path).path());
        QFile file(folder + u'/' + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(u"hugo.toml"_s, "baseURL = 'https://example.org/'\ntitle = 'Fixture'\n");
    put(u"content/posts/old.md"_s, "---\ntitle: Old\ndate: 2024-01-01\n---\n");
    const auto site = [&]() -> std::optional<HugoSite> {
        const auto snapshot = library->snapshot();
        if (!snapshot || snapshot->sites().empty()) return std::nullopt;
        return snapshot->sites().front();
    };
    startEngine([&] { return site() && !site()->posts.empty(); });
    ASSERT_TRUE(site());

    auto posts = PostsLibrary::of(*library);
    auto tasks = PostsTasks::of(*controller);
    NoPreviewServer preview;
    std::vector<RootPath> opened;
    PostsController::System system;
    system.openFile = [&](const RootPath& file) { opened.push_back(file); };
    PostsController posting(*posts, *tasks, *preferences, *defaults, preview, clock, system,
                            Calendar(QTimeZone::utc()));
    posting.setComposing(site()->ref);

    auto answer = posting.createPost(u"Hello, World"_s, u"posts"_s, false, *site());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isFinished(); }, 10000));
    // No value means the post was made. The message may dereference the result because gtest
    // evaluates it only when the assertion fails.
    ASSERT_EQ(answer.result(), std::nullopt) << answer.result()->line.toStdString();
    const QString made = folder + u"/content/posts/hello-world.md"_s;
    QFile file(made);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("---\ntitle: \"Hello, World\"\ndate: "));
    EXPECT_EQ(posting.composing(), std::nullopt);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, u"content/posts/hello-world.md"_s);

    // A second post of that name is refused by the writer, and says so.
    auto again = posting.createPost(u"Hello, World"_s, u"posts"_s, false, *site());
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.isFinished(); }, 10000));
    ASSERT_TRUE(again.result().has_value());
    EXPECT_FALSE(again.result()->line.isEmpty());

    bool undone = false;
    posting.undo(
        {}, [&] { undone = true; }, [](const RootPath&, const RefusalText&) {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return undone; }, 10000));
    EXPECT_FALSE(QFileInfo::exists(made));
}

}  // namespace
}  // namespace quorlen
