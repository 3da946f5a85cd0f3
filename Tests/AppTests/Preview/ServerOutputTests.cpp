/*
 * Feeds ServerOutput the text of a preview server in chunks and checks what it draws from them:
 * the address, the end of a rebuild round, the copy in the log and the tail kept in memory. The
 * flag passed to append() picks the stream, with true read back through errors() and false through
 * output(). Each run starts from a fresh OneRun, since results depend on what was appended before.
 */
#include "Preview/ServerOutput.h"
#include "Support/FixedClock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// Member order matters: log is built from dir and clock, and output from log, so each must come
// after what it uses.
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
    // The chunk ends inside the port, so reporting now would give 13 instead of 1313.
    EXPECT_FALSE(run.output.append("able at http://localhost:13", true).address);
    const auto read = run.output.append("13/ (bind address 127.0.0.1) ", true);
    ASSERT_TRUE(read.address);
    EXPECT_EQ(read.address->port(), 1313);
    // A run reports its address once; a later line naming port 1314 yields none.
    EXPECT_FALSE(
        run.output.append("\nWeb Server is available at http://localhost:1314/\n", true).address);
}

TEST(ServerOutput, StopsCopyingIntoTheLogPastAMegabyte)
{
    OneRun run;
    const QByteArray chunk(100'000, 'x');
    // 15 chunks make 1,500,000 bytes, enough to pass the log's limit. The tail in memory goes on
    // filling to `kept` regardless.
    for (int i = 0; i < 15; ++i) run.output.append(chunk, false);
    const QByteArray text = run.text();
    const QByteArray note = "Its output stops here in the log: over 1 MB this run.";
    EXPECT_EQ(text.count(note), 1);
    EXPECT_GE(text.size(), 1'000'000);
    EXPECT_LT(text.size(), 1'200'000);
    EXPECT_EQ(run.output.output().size(), ServerOutput::kept);
}

// The last `count` user-perceived characters, read from the start of the text.
QString lastCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::vector<qsizetype> starts;
    // toNextBoundary() returns -1 when it runs out, and the boundary at the end of the text starts
    // no character, so both end the loop.
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary())
        starts.push_back(at);
    if (qsizetype(starts.size()) <= count) return text;
    // With five starts and a count of 2, this cuts at starts[3], where the fourth character
    // begins.
    return text.mid(starts[starts.size() - size_t(count)]);
}

TEST(ServerOutput, KeepsTheLastCharactersWholeOverSmallChunks)
{
    // Flags pair regional indicators from the start of their run, families join with ZWJ.
    const std::vector<QByteArray> lines{
        "Rendered page content/posts/2024/page.md in 3 ms\r\n",
        "Rendered \xF0\x9F\x9A\x80\xE2\x9C\xA8 page e\xCC\x81t\xC3\xA9\n",
        "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xAE",
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F\x91\xA6 ",
    };
    for (const QByteArray& line : lines) {
        OneRun run;
        QByteArray all;
        while (all.size() < 600'000) all += line;
        // A 64-byte chunk can end inside a UTF-8 sequence or a grapheme, yet the result must equal
        // decoding everything at once.
        for (qsizetype at = 0; at < all.size(); at += 64)
            run.output.append(
                QByteArrayView(all).sliced(at, std::min<qsizetype>(64, all.size() - at)), true);
        EXPECT_EQ(run.output.errors(), lastCharacters(QString::fromUtf8(all), ServerOutput::kept))
            << line.constData();
    }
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
    // Outcomes are relative to the round before: the same error gives broke first and unchanged
    // when repeated. The steps therefore share one run and must stay in this order.
    for (const Step& step : steps) {
        EXPECT_TRUE(run.output.append(step.chunk, false).roundEnded);
        EXPECT_EQ(run.output.settle().outcome, step.outcome) << step.chunk.constData();
    }
}

}  // namespace
}  // namespace quorlen
