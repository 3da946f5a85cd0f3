#include "FileManagerReveal.h"

#include <gtest/gtest.h>

namespace quorlen {
namespace {

// A bus that could not be reached: the caller hears at once that it should open the folder.
TEST(FileManagerReveal, withoutAFileManagerServiceTheCallerOpensTheFolder)
{
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/quorlen-test-bus"), QStringLiteral("quorlen-none"));
    ASSERT_FALSE(none.isConnected());
    FileManagerReveal reveal(none);
    std::vector<bool> answers;
    reveal.show(QUrl::fromLocalFile(QStringLiteral("/notes/todo.md")),
                [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    QDBusConnection::disconnectFromBus(QStringLiteral("quorlen-none"));
}

TEST(FileManagerReveal, aLinkThatIsNoFileIsNeverSent)
{
    FileManagerReveal reveal(QDBusConnection(QStringLiteral("unused")));
    std::vector<bool> answers;
    reveal.show(QUrl(QStringLiteral("https://example.com/a.md")),
                [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
}  // namespace quorlen
