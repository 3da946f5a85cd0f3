// The readers of Hugo's output run over output recorded from the real hugo (0.111.3).

#include "Sites/HugoRebuilds.h"
#include "Sites/HugoReport.h"
#include "Sites/HugoServer.h"

#include "Support/Fixtures.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using Problem = HugoReport::Problem;

namespace {

struct Recording {
    QString output;
    std::optional<int> status;  // from a last line "status N"
};

// Reads a fixture and splits a closing "status N" line off from Hugo's own output. Without such a
// line the status stays nullopt and the output is left whole.
Recording recorded(const char* name)
{
    Recording recording{readFixture(QStringLiteral("hugo/") + QString::fromUtf8(name)),
                        std::nullopt};
    // A reference, so cutting the text below also shortens recording.output.
    QString& text = recording.output;
    const qsizetype last = text.lastIndexOf(QStringLiteral("status "));
    // The match counts only at the start of a line, so words such as "exited with status 1" inside
    // the output aren't taken for the recorded status.
    if (last >= 0 && (last == 0 || text[last - 1] == u'\n')) {
        // The offset 7 is the length of "status ". The number has to be read before truncate()
        // removes it from the same string.
        recording.status = QStringView(text).mid(last + 7).trimmed().toInt();
        text.truncate(last);
    }
    return recording;
}

// The folder the recorded paths start with. The readers need it to turn absolute paths into ones
// relative to the site.
const QString site = QStringLiteral("/tmp/hsite/blog");
const QString version = QStringLiteral("v0.111.3+extended linux/amd64");

}  // namespace

TEST(HugoRecordedOutput, ServerWithRebuilds)
{
    const Recording run = recorded("server-rebuilds.txt");
    ASSERT_FALSE(run.output.isEmpty());
    // The empty QUrl makes a missing address fail the comparison instead of dereferencing an empty
    // optional.
    EXPECT_EQ(HugoServer::address(run.output).value_or(QUrl()).toString(), "http://127.0.0.1:1313");
    EXPECT_EQ(HugoServer::version(run.output), version);
    EXPECT_EQ(HugoServer::errorLine(run.output, site),
              QString("2026/12/16 03:22:46 Rebuild failed: process: loading templates: "
                      "\"layouts/_default/single.html:1:1\": parse failed unexpected \"<\" in "
                      "operand"));
    // The position 1:1 is reduced to its line, the "Rebuild failed" and "loading templates"
    // prefixes are dropped, and the message gets a capital letter.
    const std::vector<Problem> problems{{QString("layouts/_default/single.html, line 1"),
                                         "Parse failed unexpected \"<\" in operand", std::nullopt}};
    EXPECT_EQ(HugoServer::problems(run.output, site), problems);

    // Start, then a content change, a broken template and its fix, line by line.
    HugoRebuilds rebuilds;
    // The three lists grow together, one item per ended round, so the same index in each describes
    // the same round.
    std::vector<bool> ends;
    std::vector<bool> changes;
    std::vector<std::optional<QStringList>> states;
    for (const QString& line : run.output.split(u'\n')) {
        if (!rebuilds.read(line)) continue;
        ends.push_back(true);
        // settle() has to run before broken is read, since it is what moves the errors of the
        // round into broken. Its answer tells whether that state changed.
        changes.push_back(rebuilds.settle());
        states.push_back(rebuilds.broken);
    }
    EXPECT_EQ(ends.size(), 3u);  // hugo 0.111 ends its first build with "Built in", no round
    // The content change builds cleanly and alters nothing, the broken template sets the errors,
    // and the fix clears them.
    EXPECT_EQ(changes, std::vector<bool>({false, true, true}));
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0], std::nullopt);
    ASSERT_TRUE(states[1]);
    ASSERT_EQ(states[1]->size(), 1);
    EXPECT_TRUE(states[1]->first().startsWith(u"ERROR 2026/12/16 03:22:46 Rebuild failed: "));
    EXPECT_EQ(states[2], std::nullopt);
}

TEST(HugoRecordedOutput, BindAllAddress)
{
    const Recording run = recorded("server-bind-all.txt");
    EXPECT_EQ(HugoServer::address(run.output).value_or(QUrl()).toString(), "http://127.0.0.1:1315");
    // The host and port come from the running server and the folder from the site's base URL, so
    // /blog/ and posts/first/ join under port 1315.
    const QUrl page =
        HugoServer::pageURL(*HugoServer::address(run.output),
                            QUrl(QStringLiteral("https://example.org/blog/")), u"posts/first/");
    EXPECT_EQ(page.toString(), "http://127.0.0.1:1315/blog/posts/first/");
}

TEST(HugoRecordedOutput, UnknownFlag)
{
    const Recording run = recorded("server-unknown-flag.txt");
    // hugo 0.111 exits with status 255 here (the recording has no status line).
    EXPECT_EQ(HugoServer::failure(255, run.output), HugoServer::Failure::command);
    EXPECT_EQ(HugoServer::errorLine(run.output, site), QString("unknown flag: --renderToMemory"));
    // errorText() keeps Hugo's "Error: " prefix, while errorLine() above drops it.
    EXPECT_EQ(HugoServer::errorText(run.output), "Error: unknown flag: --renderToMemory");
    const std::vector<Problem> problems{
        {std::nullopt, "Unknown flag: --renderToMemory", std::nullopt}};
    EXPECT_EQ(HugoServer::problems(run.output, site), problems);
    EXPECT_EQ(HugoServer::address(run.output), std::nullopt);
}

TEST(HugoRecordedOutput, BrokenSites)
{
    const struct {
        const char* file;
        Problem problem;
    } cases[] = {
        {"server-broken-start.txt",
         {QString("layouts/_default/single.html, line 1"), "Unexpected \"<\" in operand",
          std::nullopt}},
        {"build-template-parse-error.txt",
         {QString("layouts/_default/single.html, line 1"), "Unexpected \"<\" in operand",
          std::nullopt}},
        {"build-missing-partial.txt",
         {QString("layouts/_default/single.html, line 1"), "Partial `missing.html` not found",
          std::nullopt}},
        {"server-no-config.txt",
         {std::nullopt,
          "Unable to locate config file or config directory. Perhaps you need to create a new "
          "site.",
          std::nullopt}},
    };
    for (const auto& c : cases) {
        const Recording run = recorded(c.file);
        // A recording without a status line would fail here, before the status is dereferenced
        // below.
        ASSERT_EQ(run.status, 255) << c.file;
        // The unknown flag also ended with 255 but counted as a command failure, so the output
        // decides between the two, not the status.
        EXPECT_EQ(HugoServer::failure(*run.status, run.output), HugoServer::Failure::site)
            << c.file;
        EXPECT_EQ(HugoServer::problems(run.output, site), std::vector<Problem>{c.problem})
            << c.file;
    }
    // A build prints its version before the error, while the broken server start left no version
    // to read.
    EXPECT_EQ(HugoServer::version(recorded("build-missing-partial.txt").output), version);
    EXPECT_EQ(HugoServer::version(recorded("server-broken-start.txt").output), std::nullopt);
}

TEST(HugoRecordedOutput, VersionLine)
{
    EXPECT_EQ(HugoServer::version(recorded("version.txt").output), version);
}

TEST(HugoRecordedOutput, FailureReport)
{
    const Recording run = recorded("build-missing-partial.txt");
    const QDateTime date(QDate(2026, 12, 16), QTime(3, 30), QTimeZone::utc());
    // The version passed in, v0.100.0, is only a fallback: the output names v0.111.3, and that is
    // what the copied text shows.
    HugoReport report =
        HugoReport::failed(HugoReport::Source::preview, QStringLiteral("blog"), site,
                           QStringLiteral("hugo server -D -F"), run.output, *run.status, false,
                           date, QStringLiteral("/home/u/.local/share/Quorlen/logs/blog.log"),
                           QStringLiteral("v0.100.0"), {}, QStringLiteral("/home/u"));
    EXPECT_EQ(report.line(), "Partial `missing.html` not found");
    EXPECT_EQ(report.plainLine(), "Partial missing.html not found");
    EXPECT_EQ(report.meta(QStringLiteral("03:30")),
              "1 error \u00B7 hugo exited with status 255 \u00B7 03:30");
    // The log path lies under the given home and is shortened to "~", while the folder under /tmp
    // stays whole. The time is the string passed in, not one formatted from the date.
    EXPECT_EQ(report.copyText(QStringLiteral("03:30")),
              "Quorlen couldn't start Preview for blog\n"
              "Folder: /tmp/hsite/blog\n"
              "Command: hugo server -D -F\n"
              "Hugo: v0.111.3+extended linux/amd64\n"
              "Ended: exit status 255, 03:30\n"
              "Log: ~/.local/share/Quorlen/logs/blog.log\n"
              "\n" +
                  HugoServer::errorText(run.output));
}
