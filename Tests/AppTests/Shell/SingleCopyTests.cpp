#include "Shell/SingleCopy.h"

#include "../Model/FakeEngine.h"

#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::drain;
using quorlen::support::settle;

namespace {

SingleCopy::Places places(const QTemporaryDir& dir)
{
    return {dir.filePath("data/quorlen.lock"), dir.filePath("quorlen-test")};
}

// A second copy's claim runs on another thread while this one answers.
std::future<SingleCopy::Outcome> claimElsewhere(const SingleCopy::Places& at, QStringList links,
                                                int patience = 3000)
{
    return std::async(std::launch::async, [at, links, patience] {
        SingleCopy other(at);
        return other.claim(links, patience);
    });
}

template <class T>
bool ready(const std::future<T>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

TEST(SingleCopy, requestsReadBackAsSentAndOnlyOnceComplete)
{
    const SingleCopy::Request request{true, false, {"quorlen://reveal?path=/a&line=3", "x"}};
    bool complete = false;
    EXPECT_EQ(SingleCopy::decode(SingleCopy::encode(request), &complete), request);
    EXPECT_TRUE(complete);

    struct Case {
        QByteArray bytes;
        bool complete;
    };
    const Case cases[] = {
        {"show-panel\n", false},
        {"show-panel\nopen quorlen://x", false},
        {"\n", true},
        {"status\n\n", true},
        {QByteArray(SingleCopy::maxRequest + 1, 'a') + "\n\n", false},
    };
    for (const Case& c : cases) {
        SingleCopy::decode(c.bytes, &complete);
        EXPECT_EQ(complete, c.complete) << c.bytes.left(40).toStdString();
    }
    // A link with a line break would be two lines: it is not sent.
    EXPECT_EQ(SingleCopy::encode({false, false, {"a\nshow-panel"}}), "\n");
}

TEST(SingleCopy, aSecondCopyHandsItsLinksToTheRunningOneAndEnds)
{
    QTemporaryDir dir;
    SingleCopy running(places(dir));
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    int shown = 0;
    QStringList opened;
    running.answer([&] { ++shown; }, [&](const QStringList& links) { opened << links; });

    auto second = claimElsewhere(places(dir), {"quorlen://reveal?path=/n/TODO.md&line=3"});
    settle([&] { return ready(second); });
    ASSERT_TRUE(ready(second));
    EXPECT_EQ(second.get().claim, SingleCopy::Claim::forwarded);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opened, QStringList{"quorlen://reveal?path=/n/TODO.md&line=3"});
}

TEST(SingleCopy, aRequestBeforeThePanelExistsRunsOnceItDoes)
{
    QTemporaryDir dir;
    SingleCopy running(places(dir));
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    // The second copy stops waiting for an answer; its request is kept.
    auto second = claimElsewhere(places(dir), {"quorlen://reveal?path=/a"}, 200);
    settle([&] { return ready(second); });
    EXPECT_EQ(second.get().claim, SingleCopy::Claim::forwarded);
    drain();

    int shown = 0;
    QStringList opened;
    running.answer([&] { ++shown; }, [&](const QStringList& links) { opened << links; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(opened, QStringList{"quorlen://reveal?path=/a"});
}

TEST(SingleCopy, twoCopiesClaimingAtOnceLeaveOneRunning)
{
    QTemporaryDir dir;
    // Each copy keeps what it claimed until both have answered, as two running processes do;
    // otherwise the first could let go of its lock before the second even tries.
    std::latch answered(2);
    const auto claimHolding = [&] {
        return std::async(std::launch::async, [&] {
            SingleCopy copy(places(dir));
            SingleCopy::Outcome outcome = copy.claim({}, 300);
            answered.arrive_and_wait();
            return outcome;
        });
    };
    auto first = claimHolding();
    auto second = claimHolding();
    const int claimed = (first.get().claim == SingleCopy::Claim::claimed) +
                        (second.get().claim == SingleCopy::Claim::claimed);
    EXPECT_EQ(claimed, 1);
}

TEST(SingleCopy, aSocketLeftByACrashIsTakenOverAndAnswersStatus)
{
    QTemporaryDir dir;
    // What a crashed copy leaves: a socket file nobody listens on, and no lock holder.
    {
        QLocalServer crashed;
        crashed.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(crashed.listen(places(dir).socket));
        // Closing removes the file; put one back as a crash would leave it.
    }
    QFile stale(places(dir).socket);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleCopy running(places(dir));
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    running.status = [] { return QJsonObject{{"visible", true}}; };
    auto asked = std::async(std::launch::async, [at = places(dir)] {
        return SingleCopy::ask(at.socket, {false, true, {}}, 3000);
    });
    settle([&] { return ready(asked); });
    const auto answer = asked.get();
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, R"({"visible":true})");
}

TEST(SingleCopy, aLockHolderThatDoesNotListenIsReportedNotJoined)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("data"));
    QLockFile held(places(dir).lockFile);
    ASSERT_TRUE(held.tryLock(0));
    // The lock belongs to this (live) process, so the claim cannot take it.
    auto claim = claimElsewhere(places(dir), {}, 100);
    const SingleCopy::Outcome outcome = claim.get();
    EXPECT_EQ(outcome.claim, SingleCopy::Claim::refused);
    EXPECT_FALSE(outcome.message.isEmpty());
}

// A data folder where no lock can be made (read-only, or on a full disk) still lets the app
// come up and say what is wrong; a later copy finds it on the socket and hands its request over.
TEST(SingleCopy, aFolderThatTakesNoLockRunsWithoutItAndStillAnswers)
{
    QTemporaryDir dir;
    // Nothing can be made under /proc, whoever runs the test.
    const SingleCopy::Places at{u"/proc/self/quorlen-data/quorlen.lock"_s,
                                dir.filePath("quorlen-test")};
    SingleCopy running(at);
    const SingleCopy::Outcome outcome = running.claim({});
    EXPECT_EQ(outcome.claim, SingleCopy::Claim::claimed);
    EXPECT_TRUE(outcome.message.startsWith(u"Couldn't create the data folder"_s))
        << outcome.message.toStdString();
    EXPECT_TRUE(running.claimed());

    QStringList opened;
    running.answer([] {}, [&](const QStringList& links) { opened << links; });
    auto second = claimElsewhere(at, {u"quorlen://reveal?path=/a&line=1"_s});
    settle([&] { return ready(second); });
    EXPECT_EQ(second.get().claim, SingleCopy::Claim::forwarded);
    settle([&] { return !opened.isEmpty(); });
    EXPECT_EQ(opened, QStringList{u"quorlen://reveal?path=/a&line=1"_s});
}
