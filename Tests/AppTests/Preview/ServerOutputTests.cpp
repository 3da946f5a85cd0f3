#include "Preview/ServerOutput.h"
#include "Support/FixedClock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

struct OneRun {
    QTemporaryDir dir;
    support::FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))};
    PreviewLog log{dir.filePath(u"Preview a.log"_s), clock};
    ServerOutput output{log};

    QByteArray text() const
    {
        QFile file(log.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST(ServerOutput, FindsAnAddressSplitOverChunksOnce)
{
    OneRun run;
    EXPECT_FALSE(run.output.append("Web Server is avail", true).address);
    EXPECT_FALSE(run.output.append("able at http://localhost:13", true).address);
    const auto read = run.output.append("13/ (bind address 127.0.0.1) ", true);
    ASSERT_TRUE(read.address);
    EXPECT_EQ(read.address->port(), 1313);
    EXPECT_FALSE(
        run.output.append("\nWeb Server is available at http://localhost:1314/\n", true).address);
}

TEST(ServerOutput, StopsCopyingIntoTheLogPastAMegabyte)
{
    OneRun run;
    const QByteArray chunk(100'000, 'x');
    for (int i = 0; i < 15; ++i) run.output.append(chunk, false);
    const QByteArray text = run.text();
    const QByteArray note = "Its output stops here in the log: over 1 MB this run.";
    EXPECT_EQ(text.count(note), 1);
    EXPECT_GE(text.size(), 1'000'000);
    EXPECT_LT(text.size(), 1'200'000);
    EXPECT_EQ(run.output.output().size(), ServerOutput::kept);
}

TEST(ServerOutput, RebuildRoundsBreakAndMend)
{
    OneRun run;
    run.output.append("Web Server is available at http://localhost:1313/\n", false);
    struct Step {
        QByteArray chunk;
        ServerOutput::Settled outcome;
    };
    const std::vector<Step> steps{
        {"Change detected, rebuilding site\nERROR bad shortcode\nTotal in 5 ms\n",
         ServerOutput::Settled::broke},
        {"Change detected, rebuilding site\nERROR bad shortcode\nTotal in 5 ms\n",
         ServerOutput::Settled::unchanged},
        {"Change detected, rebuilding site\nTotal in 4 ms\n", ServerOutput::Settled::clean},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(run.output.append(step.chunk, false).roundEnded);
        EXPECT_EQ(run.output.settle().outcome, step.outcome) << step.chunk.constData();
    }
}

}  // namespace
}  // namespace quorlen
