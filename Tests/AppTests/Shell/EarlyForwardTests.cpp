/*
 * Plays both sides of a second launch in one process: a SingleCopy claims its place and answers,
 * and a hand-over aimed at its socket must deliver the links and return true. The same call must
 * return false where nothing listens. A last test covers picking the links out of the command
 * line. The lock and sockets lie in a temporary directory of each test, so runs don't meet each
 * other.
 */
#include "Shell/EarlyForward.h"
#include "Shell/SingleCopy.h"

#include "../Model/FakeEngine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::settle;

namespace {

SingleCopy::Places places(const QTemporaryDir& dir)
{
    // Gives the same two paths on every call for one directory, so a test may call it again to
    // learn the socket the running copy was given.
    return {dir.filePath("data/quorlen.lock"), dir.filePath("quorlen-test")};
}

bool ready(const std::future<bool>& future)
{
    // A zero wait only asks for the state; get() would block this thread while it is still needed
    // for settle.
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

TEST(EarlyForward, aRunningCopyTakesTheRequestBeforeTheLaterCopyMakesItsApplication)
{
    QTemporaryDir dir;
    SingleCopy running(places(dir));
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    int shown = 0;
    QStringList opened;
    running.answer([&] { ++shown; }, [&](const QStringList& links) { opened << links; });

    const QString socket = places(dir).socket;
    // Runs on a thread of its own, since the running copy lives on this one and gets its turns
    // from settle below.
    auto handed = std::async(std::launch::async, [socket] {
        return EarlyForward::handOver(socket, {u"quorlen://reveal?path=/n/TODO.md&line=3"_s}, 3000);
    });
    settle([&] { return ready(handed); });
    ASSERT_TRUE(ready(handed));
    EXPECT_TRUE(handed.get());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opened, QStringList{u"quorlen://reveal?path=/n/TODO.md&line=3"_s});
}

// Without a copy listening the launch goes on as usual: nothing answers at a missing socket,
// nor at one a crashed copy left behind.
TEST(EarlyForward, nothingListeningLeavesTheLaunchToTheLock)
{
    QTemporaryDir dir;
    EXPECT_FALSE(EarlyForward::handOver(dir.filePath(u"missing"_s), {}, 3000));

    const QString left = dir.filePath(u"left"_s);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(left);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);  // bound, never listened on: a crashed copy's socket file
    // Closing the descriptor doesn't remove the name bind made, so the false below comes from a
    // file with no listener, not from a missing one.
    EXPECT_TRUE(QFile::exists(left));
    EXPECT_FALSE(EarlyForward::handOver(left, {}, 3000));
}

TEST(EarlyForward, onlyTheAppsLinksAreHandedOver)
{
    char program[] = "quorlen";
    char link[] = "quorlen://reveal?path=/a";
    char other[] = "--verbose";
    char* argv[] = {program, other, link};
    EXPECT_EQ(EarlyForward::links(3, argv), QStringList{u"quorlen://reveal?path=/a"_s});
}
