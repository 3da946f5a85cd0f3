/*
 * Kills a real process with SIGKILL at chosen points of a two-file change and checks that the
 * journal still accounts for both files. For each entry of the kill point table, the parent test
 * writes the files and runs this binary again with one environment variable holding the table
 * index and the folder. The child test performs the change set and raises the signal from a
 * checkpoint hook. The parent then opens the same folder, recovers, and compares each file's bytes
 * with its journal row.
 */
#include "Writer/Journal.h"
#include "WriterTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

using namespace quorlen;
using namespace quorlen::test;
using State = JournalRecord::State;

namespace {

// The child process reads its kill point and folder from here.
constexpr const char* kChildVariable = "QUORLEN_WRITER_CRASH";

const QString kA = QStringLiteral("a/notes.md");
const QString kB = QStringLiteral("b/notes.md");
const QByteArray kBeforeA = "- [ ] first task\nsome notes\n";
const QByteArray kBeforeB = "- [ ] second task\nmore notes here\n";

// The mark goes on both ends, so a file cut short in the middle equals neither the old text nor
// the new one.
std::expected<QString, Refusal> rewrite(const QString& text, const QString& mark)
{
    return mark + text + mark;
}

std::vector<FileChange> changeSet(const WriterFixture& fixture)
{
    return {FileChange(fixture.file(kA), FileChange::Edit{[](const QString& t) {
                           return rewrite(t, QStringLiteral("A!"));
                       }}),
            FileChange(fixture.file(kB), FileChange::Edit{[](const QString& t) {
                           return rewrite(t, QStringLiteral("B?"));
                       }})};
}

// Has to give the same bytes as rewrite does for the same mark, or a finished write would be taken
// for a torn one.
QByteArray afterOf(const QByteArray& before, const char* mark)
{
    return QByteArray(mark) + before + QByteArray(mark);
}

struct KillPoint {
    const char* name;
    Writer::Checkpoint checkpoint;
    // Index of the file being written, 0 or 1; -1 belongs to the checkpoints that concern the
    // whole set.
    qsizetype step;
};

const std::vector<KillPoint>& killPoints()
{
    // The index travels between the two processes, so "1" has to mean "first write begun" in both.
    // That holds because the child is the same binary.
    static const std::vector<KillPoint> points = {
        {"rows journalled", Writer::Checkpoint::journalled, -1},
        {"first write begun", Writer::Checkpoint::writeBegun, 0},
        {"first write half done", Writer::Checkpoint::writeHalfway, 0},
        {"first write done", Writer::Checkpoint::writeDone, 0},
        {"second write begun", Writer::Checkpoint::writeBegun, 1},
        {"second write half done", Writer::Checkpoint::writeHalfway, 1},
        {"rows marked", Writer::Checkpoint::rowsMarked, -1},
    };
    return points;
}

// Runs in the child process only: performs the change set and is killed at the chosen point.
TEST(WriterCrashChild, RunsTheChangeSetUntilKilled)
{
    const char* value = std::getenv(kChildVariable);
    if (value == nullptr) GTEST_SKIP() << "runs only as the crash test's child";
    const QString spec = QString::fromUtf8(value);
    // Splits at the first colon only, so a folder with colons in its name stays whole:
    // "3:/tmp/a:b" gives entry 3 and "/tmp/a:b".
    const qsizetype colon = spec.indexOf(QLatin1Char(':'));
    const KillPoint point = killPoints()[std::size_t(spec.left(colon).toInt())];
    WriterFixture fixture(spec.mid(colon + 1));
    Writer::Hooks hooks;
    hooks.checkpoint = [&](Writer::Checkpoint checkpoint, qsizetype step) {
        // SIGKILL can't be caught, so no destructor or cleanup in the child runs after this point,
        // just as in a real crash.
        if (checkpoint == point.checkpoint && step == point.step) std::raise(SIGKILL);
        return 0;
    };
    (void)fixture.writer(hooks).perform(QStringLiteral("Rewrite"), changeSet(fixture));
    // Reached when no checkpoint matched; the child then exits normally and the parent's signal
    // check fails as well.
    ADD_FAILURE() << "the child was not killed";
}

// Runs this test binary again as a child that stops at the kill point; returns its status.
int runChild(std::size_t point, const QString& folder)
{
    const QByteArray setting = QByteArray(kChildVariable) + '=' +
                               QByteArray::number(qulonglong(point)) + ':' +
                               QFile::encodeName(folder);
    std::vector<QByteArray> environment{setting};
    for (char** each = environ; *each != nullptr; ++each) {
        // Drops an inherited setting, so the child finds exactly one value under this name.
        if (std::strncmp(*each, kChildVariable, std::strlen(kChildVariable)) != 0)
            environment.emplace_back(*each);
    }
    std::vector<char*> envp;
    // These pointers lead into the byte arrays, so environment must not change or go away before
    // execve. Everything is built before the fork, which leaves the child nothing to allocate.
    for (QByteArray& each : environment) envp.push_back(each.data());
    envp.push_back(nullptr);
    QByteArray program = "/proc/self/exe";
    QByteArray filter = "--gtest_filter=WriterCrashChild.RunsTheChangeSetUntilKilled";
    char* argv[] = {program.data(), filter.data(), nullptr};

    const pid_t child = ::fork();
    // An exec that fails ends in a normal exit with 127, which the parent can tell apart from a
    // kill.
    if (child == 0) {
        ::execve(program.constData(), argv, envp.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal arriving in the parent can interrupt the wait; only that error is retried.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(WriterCrash, NoByteIsLostWhereverTheProcessIsKilled)
{
    for (std::size_t point = 0; point < killPoints().size(); ++point) {
        const char* name = killPoints()[point].name;
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        {
            // The scope closes this fixture's store before the child opens the same folder.
            WriterFixture setup(folder.path());
            setup.write(kA, kBeforeA);
            setup.write(kB, kBeforeB);
        }
        const int status = runChild(point, folder.path());
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << name << ": child status " << status;

        WriterFixture fixture(folder.path());
        ASSERT_TRUE(fixture.writer().recover().has_value()) << name;
        auto interrupted = fixture.writer().interrupted();
        ASSERT_TRUE(interrupted.has_value()) << name;
        const std::vector<JournalRecord> rows = fixture.rows();
        // Two rows are expected even at the earliest kill point: the whole set is journalled
        // before the first file is touched.
        ASSERT_EQ(rows.size(), 2u) << name;

        const struct {
            QString path;
            QByteArray before;
            QByteArray after;
        } files[] = {{kA, kBeforeA, afterOf(kBeforeA, "A!")},
                     {kB, kBeforeB, afterOf(kBeforeB, "B?")}};
        for (std::size_t i = 0; i < 2; ++i) {
            const QByteArray now = fixture.read(files[i].path);
            const JournalRecord& row = rows[i];
            EXPECT_EQ(row.original, files[i].before) << name;
            EXPECT_EQ(row.written, files[i].after) << name;
            // The bytes found decide which state is right, so no kill point needs its own
            // expectations. Killed at "first write done", a/notes.md holds the new bytes and must
            // be written, while b/notes.md still holds the old ones and must be abandoned.
            if (now == files[i].before) {
                EXPECT_EQ(row.state, State::abandoned) << name << " " << i;
            } else if (now == files[i].after) {
                EXPECT_EQ(row.state, State::written) << name << " " << i;
            } else {
                EXPECT_EQ(row.state, State::interrupted) << name << " " << i;
                // Files are written one after the other, so a single kill can tear at most one.
                ASSERT_EQ(interrupted->size(), 1u) << name;
                EXPECT_EQ(interrupted->front().file, fixture.file(files[i].path)) << name;
                // Restoring, confirmed, brings the earlier bytes back whole.
                ASSERT_TRUE(
                    fixture.writer().resolve(interrupted->front().id, true, true).has_value());
                EXPECT_EQ(fixture.read(files[i].path), files[i].before) << name;
            }
        }
        EXPECT_EQ(fixture.writer().interrupted()->size(), 0u) << name;
    }
}

}  // namespace
