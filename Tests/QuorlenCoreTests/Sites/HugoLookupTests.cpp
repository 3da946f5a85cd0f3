/*
 * Checks how a lookup's script is built, how its output is parsed and reported, and how log
 * endings and trimming work, all on values made in memory. ran() wraps given output in a
 * HugoLookup that looks finished; found() then searches that output for the PATH and tool lines,
 * and report() builds on the result. The trimming cases pin down which byte the kept part of a log
 * starts at.
 */
#include "Sites/HugoLog.h"
#include "Sites/HugoLookup.h"

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

using namespace quorlen;
using Found = HugoLookup::Found;

namespace {

// The defaults describe a quick, successful run of zsh looking for hugo. The fields not named here
// keep their own defaults, so the lookup counts as launched, not signalled and not timed out.
HugoLookup ran(const QString& output, const QString& errors = {}, const QString& tool = "hugo",
               qint32 status = 0, double seconds = 0.4)
{
    return HugoLookup{.shell = "/bin/zsh",
                      .tool = tool,
                      .status = status,
                      .seconds = seconds,
                      .output = output,
                      .errors = errors};
}

}  // namespace

TEST(HugoLookup, Scripts)
{
    EXPECT_EQ(HugoLookup::script(u"hugo"), "printenv PATH; command -v hugo");
    EXPECT_EQ(ran("", "", "npm").script(), "printenv PATH; command -v npm");
    EXPECT_EQ(HugoLookup::timeout, 10);
    // A tool name never adds commands to the script.
    EXPECT_EQ(HugoLookup::script(u"x; rm -rf ~"), "printenv PATH; command -v 'x; rm -rf ~'");
    // A single quote can't be escaped inside single quotes, so the word is closed, an escaped
    // quote is added and the word is reopened: the shell reads 'it'\''s'.
    EXPECT_EQ(HugoLookup::script(u"it's"), "printenv PATH; command -v 'it'\\''s'");
    EXPECT_EQ(HugoLookup::script(u"$(id)"), "printenv PATH; command -v '$(id)'");
}

TEST(HugoLookup, Found)
{
    // The answer is the last absolute path whose file name is exactly the tool, paired with the
    // nonblank line before it as PATH. In the fifth case /e/hugo beats /b/hugo, /c:/d is its PATH,
    // and the trailing "hello" is ignored. A lone line has no partner, pnpm doesn't pass for npm,
    // and a bare "hugo" isn't a path.
    const struct {
        const char* output;
        const char* tool;
        std::optional<Found> found;
    } cases[] = {
        {"/usr/bin:/bin\n/usr/bin/hugo\n", "hugo", Found{"/usr/bin:/bin", "/usr/bin/hugo"}},
        {"  /usr/bin:/bin \r\n\r\n /opt/bin/hugo  \n", "hugo",
         Found{"/usr/bin:/bin", "/opt/bin/hugo"}},
        {"/usr/bin/hugo\n", "hugo", std::nullopt},
        {"/usr/bin:/opt/hugo\n", "hugo", std::nullopt},
        {"/a\n/b/hugo\n/c:/d\n/e/hugo\nhello\n", "hugo", Found{"/c:/d", "/e/hugo"}},
        {"/usr/bin\n/usr/bin/pnpm\n", "npm", std::nullopt},
        {"/usr/bin\n/usr/bin/npm\n", "npm", Found{"/usr/bin", "/usr/bin/npm"}},
        {"/usr/bin\nhugo\n", "hugo", std::nullopt},
        {"", "hugo", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ran(QString::fromUtf8(c.output), {}, QString::fromUtf8(c.tool)).found(), c.found)
            << c.output;
}

TEST(HugoLookup, Reports)
{
    EXPECT_EQ(
        ran("/usr/bin:/bin\n", "", "hugo", 1).report(),
        QStringList({"The login shell /bin/zsh exited with status 1 after 0.4 s.",
                     "hugo wasn't found.", "Its output:", "  /usr/bin:/bin", "Its errors: none"}));
    // Once the tool is found, its path and PATH replace the quoted output. Errors made only of
    // white space count as none.
    EXPECT_EQ(ran("/usr/bin:/bin\n/usr/bin/hugo\n", " \n\n ", "hugo", 0, 12).report(),
              QStringList({"The login shell /bin/zsh exited with status 0 after 12.0 s.",
                           "hugo: /usr/bin/hugo", "PATH: /usr/bin:/bin", "Its errors: none"}));
    // Seconds are shown with one decimal, so 0.04 becomes 0.0, and blank lines are dropped from
    // the quote. Status 0 alone doesn't mean the tool was found.
    EXPECT_EQ(ran("", "zsh: oops\n\nmore\n", "npm", 0, 0.04).report(),
              QStringList({"The login shell /bin/zsh exited with status 0 after 0.0 s.",
                           "npm wasn't found.", "Its output: none", "Its errors:", "  zsh: oops",
                           "  more"}));
    const HugoLookup stopped{.shell = "/bin/bash",
                             .tool = "hugo",
                             .status = 9,
                             .signalled = true,
                             .timedOut = true,
                             .seconds = 10.3};
    // A timeout is reported with the fixed limit of 10 s, not the 10.3 s measured, and takes the
    // place of the line about the status.
    EXPECT_EQ(stopped.report().first(),
              "The login shell /bin/bash hadn't finished after 10 s, and was stopped.");
    const HugoLookup unlaunched{
        .shell = "/no/shell", .tool = "hugo", .launchError = QString("No such file or directory")};
    EXPECT_EQ(unlaunched.report(),
              QStringList({"The login shell /no/shell couldn't run: No such file or directory"}));

    // Long output is quoted from its last 2000 characters, a cut line shown as it falls.
    const QString longOutput = QString(1500, u'a') + u'\n' + QString(1500, u'b');
    // The text has 1500 + 1 + 1500 = 3001 characters. The last 2000 hold all the b's, the line
    // break and 2000 - 1501 = 499 a's.
    const QStringList lines = ran(longOutput).report();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[3], QStringLiteral("  ") + QString(499, u'a'));
    EXPECT_EQ(lines[4], QStringLiteral("  ") + QString(1500, u'b'));
}

TEST(HugoLog, Endings)
{
    EXPECT_EQ(HugoLog::ending(3, false), "exited with status 3");
    // The wording of strsignal() depends on the system and locale, so the expected text is built
    // with the same call.
    EXPECT_EQ(
        HugoLog::ending(SIGKILL, true),
        QStringLiteral("ended on signal 9 (%1)").arg(QString::fromLocal8Bit(strsignal(SIGKILL))));
}

TEST(HugoLog, Trimming)
{
    EXPECT_EQ(QByteArray(HugoLog::mark), "=== ");
    const QByteArray exact(1'000'000, 'x');
    // The limit itself still fits, and nullopt means that nothing has to be cut. One byte more
    // keeps only the last half of the limit, 500,000 bytes.
    EXPECT_EQ(HugoLog::trimmed(exact, HugoLog::limit), std::nullopt);
    const QByteArray note("(Older entries were trimmed.)\n");
    // No line break at all: cut at the exact byte.
    EXPECT_EQ(HugoLog::trimmed(exact + 'y', HugoLog::limit), note + QByteArray(499'999, 'x') + 'y');
    // An entry header after the cut point wins over a plain line break before it.
    const QByteArray entries = QByteArray(40, 'a') + "\nxx\nyy\n=== run 2\nout\n";
    // The text has 61 bytes. A limit of 40 keeps the last 20, from "xx" on, and the cut then moves
    // forward to the header. A limit of 20 keeps the last 10, "run 2\nout\n", where no whole
    // header is left, so the cut moves past the first line break.
    EXPECT_EQ(HugoLog::trimmed(entries, 40), note + "=== run 2\nout\n");
    EXPECT_EQ(HugoLog::trimmed(entries, 20), note + "out\n");
    EXPECT_EQ(HugoLog::trimmed("0123456789\nabcdefghij", 20), note + "abcdefghij");
    EXPECT_EQ(HugoLog::trimmed("0123456789\nabcdefghij", 21), std::nullopt);
    const QByteArray big = QByteArray(700, 'a') + '\n' + QByteArray(700, 'b');
    const std::optional<QByteArray> cut = HugoLog::trimmed(big, 1000);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->startsWith(note));
    // The note comes on top of the kept half, so the result may be longer than 500 bytes by
    // exactly the note's size.
    EXPECT_LE(cut->size(), note.size() + 500);
}
