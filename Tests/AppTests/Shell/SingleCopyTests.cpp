#include "Shell/SingleCopy.h"
#include "Shell/SingleCopyReader.h"

#include "../Model/FakeEngine.h"
#include "../Panel/SteppedTimers.h"

#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

// A connection made the plain way, as any program could, that sends nothing unless told. It
// never waits: with the listener's queue full it stays unconnected, holding its descriptor.
class RawClient {
public:
    explicit RawClient(const QString& path)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        m_connected =
            ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    RawClient(const RawClient&) = delete;
    ~RawClient()
    {
        if (m_fd >= 0) ::close(m_fd);
    }

    bool opened() const { return m_fd >= 0; }
    bool connected() const { return m_connected; }
    void send(QByteArrayView bytes) const
    {
        (void)!::write(m_fd, bytes.data(), size_t(bytes.size()));
    }
    // Whether the running copy closed its end.
    bool closedByPeer() const
    {
        char byte = 0;
        return ::recv(m_fd, &byte, 1, MSG_DONTWAIT) == 0;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
};

// The highest file descriptor open in this process.
int highestDescriptor()
{
    int highest = 2;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(folder))
            highest = std::max(highest, std::atoi(entry->d_name));
        ::closedir(folder);
    }
    return highest;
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

// One byte at a time up to the cap, each byte is looked at once; then the request is too long.
TEST(SingleCopy, aRequestSentAByteAtATimeIsReadInProportionToItsLength)
{
    SingleCopyReader reader(SingleCopy::maxRequest);
    for (qsizetype i = 0; i < SingleCopy::maxRequest; ++i)
        ASSERT_EQ(reader.add("a"), SingleCopyReader::State::reading) << i;
    EXPECT_LE(reader.looked(), SingleCopy::maxRequest);
    EXPECT_EQ(reader.add("\n"), SingleCopyReader::State::tooLong);

    // The end is found however the bytes are split, exactly where `decode` finds it.
    const QByteArray request = SingleCopy::encode({true, false, {"quorlen://reveal?path=/a"}});
    for (const QByteArray& bytes : {request, QByteArray("\n"), QByteArray("status\n\nmore")}) {
        SingleCopyReader bytewise(SingleCopy::maxRequest);
        for (const char byte : bytes) bytewise.add(QByteArrayView(&byte, 1));
        EXPECT_EQ(bytewise.state(), SingleCopyReader::State::complete) << bytes.toStdString();
        bool complete = false;
        EXPECT_EQ(SingleCopy::decode(bytewise.request(), &complete),
                  SingleCopy::decode(bytes, &complete));
        EXPECT_LE(bytewise.looked(), bytes.size());
    }
    SingleCopyReader open(SingleCopy::maxRequest);
    for (const char byte : QByteArray("show-panel\nopen x\n")) open.add(QByteArrayView(&byte, 1));
    EXPECT_EQ(open.state(), SingleCopyReader::State::reading);
}

// Programs that connect and say nothing hold at most a few places, each for a while: the
// oldest gives way to a new connection, and a quiet one is dropped after the idle limit.
TEST(SingleCopy, idleConnectionsAreBoundedAndDropped)
{
    QTemporaryDir dir;
    support::SteppedTimers timers;
    SingleCopy running(places(dir), &timers);
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    int shown = 0;
    running.answer([&] { ++shown; }, [](const QStringList&) {});

    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < SingleCopy::maxConnections + 4; ++i) {
        clients.push_back(std::make_unique<RawClient>(places(dir).socket));
        ASSERT_TRUE(clients.back()->connected());
    }
    settle([&] {
        return std::all_of(clients.begin(), clients.begin() + 4,
                           [](const auto& c) { return c->closedByPeer(); });
    });
    EXPECT_EQ(running.connections(), SingleCopy::maxConnections) << "the four oldest gave way";

    // A copy starting now is still heard.
    auto second = claimElsewhere(places(dir), {});
    settle([&] { return ready(second); });
    EXPECT_EQ(second.get().claim, SingleCopy::Claim::forwarded);
    EXPECT_EQ(shown, 1);

    // A byte keeps a connection: only the quiet ones go at the idle limit.
    timers.advance(SingleCopy::idleLimit - std::chrono::milliseconds(1));
    EXPECT_EQ(running.connections(), SingleCopy::maxConnections - 1) << "the copy's went";
    clients.back()->send("s");
    drain();
    timers.advance(std::chrono::milliseconds(2));
    EXPECT_EQ(running.connections(), 1);
    EXPECT_TRUE(clients[10]->closedByPeer());
    EXPECT_FALSE(clients.back()->closedByPeer());
    timers.advance(SingleCopy::idleLimit);
    EXPECT_EQ(running.connections(), 0);
    EXPECT_TRUE(running.listening());
}

// With every file descriptor of the process in use, accepting fails; the running copy keeps
// its socket and answers again once descriptors are free.
TEST(SingleCopy, theListenerSurvivesRunningOutOfDescriptors)
{
    QTemporaryDir dir;
    support::SteppedTimers timers;
    SingleCopy running(places(dir), &timers);
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    running.status = [] { return QJsonObject{{"visible", true}}; };
    running.answer([] {}, [](const QStringList&) {});
    const auto askStatus = [&] {
        auto asked = std::async(std::launch::async, [at = places(dir)] {
            return SingleCopy::ask(at.socket, {false, true, {}}, 3000);
        });
        settle([&] { return ready(asked); });
        return asked.get();
    };
    // Answered once before: nothing in the running copy is met for the first time while no
    // descriptor is left (the sanitizers need some for that).
    EXPECT_EQ(askStatus(), QByteArray(R"({"visible":true})"));

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    std::vector<std::unique_ptr<RawClient>> clients;
    {
        rlimit tight = before;
        tight.rlim_cur = rlim_t(highestDescriptor() + 24);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        // Connections until no descriptor is left; they wait in the socket's queue.
        for (int i = 0; i < 4096; ++i) {
            auto client = std::make_unique<RawClient>(places(dir).socket);
            if (!client->opened()) break;
            clients.push_back(std::move(client));
        }
        drain();
        EXPECT_TRUE(running.acceptPaused()) << "an accept failed";
        EXPECT_TRUE(running.listening());
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    }
    EXPECT_FALSE(clients.empty());
    clients.clear();

    timers.advance(SingleCopy::acceptRetry);
    EXPECT_FALSE(running.acceptPaused());
    EXPECT_EQ(askStatus(), QByteArray(R"({"visible":true})"));
    EXPECT_TRUE(running.listening());
}

// A data folder where no lock can be made (read-only, or on a full disk) still lets the app
// come up and say what is wrong; a later copy finds it on the socket and hands its request
// over.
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

// Programs that connected and ended without a word leave their connections queued; taking
// them costs no descriptor, so a copy starting behind them is answered though few are free.
TEST(SingleCopy, connectionsEndedUnheardAreTakenWithoutHoldingDescriptors)
{
    QTemporaryDir dir;
    support::SteppedTimers timers;
    SingleCopy running(places(dir), &timers);
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    running.status = [] { return QJsonObject{{"visible", true}}; };
    running.answer([] {}, [](const QStringList&) {});
    const auto askStatus = [&] {
        auto asked = std::async(std::launch::async, [at = places(dir)] {
            return SingleCopy::ask(at.socket, {false, true, {}}, 3000);
        });
        settle([&] { return ready(asked); });
        return asked.get();
    };
    EXPECT_EQ(askStatus(), QByteArray(R"({"visible":true})"));

    for (int i = 0; i < 200; ++i) ASSERT_TRUE(RawClient(places(dir).socket).connected());
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(highestDescriptor() + 24);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Every descriptor taken, then six let go.
    std::vector<int> taken;
    for (int fd = ::dup(2); fd >= 0; fd = ::dup(2)) taken.push_back(fd);
    for (int i = 0; i < 6 && !taken.empty(); ++i) {
        ::close(taken.back());
        taken.pop_back();
    }
    const auto answer = askStatus();
    const bool paused = running.acceptPaused();
    for (const int fd : taken) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(answer, QByteArray(R"({"visible":true})"));
    EXPECT_FALSE(paused) << "no accept ran out of descriptors";
    EXPECT_EQ(running.connections(), 0);
}

// With no descriptor left, the connections held make room, oldest first: a copy starting now
// is answered at once, with no wait for the retry.
TEST(SingleCopy, heldConnectionsMakeRoomWhenDescriptorsRunOut)
{
    QTemporaryDir dir;
    support::SteppedTimers timers;
    SingleCopy running(places(dir), &timers);
    ASSERT_EQ(running.claim({}).claim, SingleCopy::Claim::claimed);
    running.status = [] { return QJsonObject{{"visible", true}}; };
    running.answer([] {}, [](const QStringList&) {});
    const auto askStatus = [&] {
        auto asked = std::async(std::launch::async, [at = places(dir)] {
            return SingleCopy::ask(at.socket, {false, true, {}}, 3000);
        });
        settle([&] { return ready(asked); });
        return asked.get();
    };
    EXPECT_EQ(askStatus(), QByteArray(R"({"visible":true})"));

    std::vector<std::unique_ptr<RawClient>> quiet;
    for (int i = 0; i < 4; ++i) quiet.push_back(std::make_unique<RawClient>(places(dir).socket));
    settle([&] { return running.connections() == 4; });

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(highestDescriptor() + 24);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Every descriptor taken but the one the asking copy needs.
    std::vector<int> taken;
    for (int fd = ::dup(2); fd >= 0; fd = ::dup(2)) taken.push_back(fd);
    if (!taken.empty()) {
        ::close(taken.back());
        taken.pop_back();
    }
    const auto answer = askStatus();
    const bool paused = running.acceptPaused();
    for (const int fd : taken) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
    EXPECT_EQ(answer, QByteArray(R"({"visible":true})"));
    EXPECT_FALSE(paused);
    EXPECT_TRUE(quiet.front()->closedByPeer()) << "the oldest made room";
    EXPECT_FALSE(quiet.back()->closedByPeer()) << "the newest stays";
    EXPECT_LT(running.connections(), 4);
}
