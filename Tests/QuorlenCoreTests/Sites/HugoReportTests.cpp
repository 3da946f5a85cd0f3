/*
 * Checks the error reports shown and copied when Hugo or another tool fails. failed() covers runs
 * that ended badly, unrun() tools that couldn't start, and notFound() lookups without a result;
 * each fills the same HugoReport, from which line(), meta() and copyText() build their wording.
 * Hints are a separate layer: addRemovedHints() adds some from the error text, and emptyThemes()
 * makes one from a list of themes. Home folder, date and locale are passed in, so the expected
 * texts don't depend on the machine.
 */
#include "Sites/HugoReport.h"

#include <QTimeZone>

#include <csignal>
#include <cstring>

#include <gtest/gtest.h>

using namespace quorlen;
using Hint = HugoReport::Hint;
using Page = HugoReport::Page;
using Problem = HugoReport::Problem;
using Source = HugoReport::Source;

namespace {

const QString home = QStringLiteral("/home/u");
const QDateTime date(QDate(2026, 12, 16), QTime(3, 30), QTimeZone::utc());

// Builds a report from Hugo's output with a fixed site, command and log. The version given here
// matters only when the output doesn't name one.
HugoReport failedWith(const QString& output, qint32 status = 1, bool signalled = false,
                      std::optional<QString> version = std::nullopt,
                      Source source = Source::preview)
{
    return HugoReport::failed(source, QStringLiteral("Blog"), QStringLiteral("/home/u/sites/blog"),
                              QStringLiteral("hugo server"), output, status, signalled, date,
                              QStringLiteral("/home/u/logs/Blog.log"), version, {}, home);
}

// The output holds a PATH line and no tool path, so found() has nothing to return whichever tool
// is asked for. The launch error and the timeout select the other two ways a search can fail.
HugoReport lookedUp(const QString& tool, std::optional<QString> launchError = std::nullopt,
                    bool timedOut = false, const QString& shell = QStringLiteral("/bin/zsh"))
{
    const HugoLookup lookup{.shell = shell,
                            .tool = tool,
                            .launchError = launchError,
                            .status = 1,
                            .timedOut = timedOut,
                            .seconds = 0.5,
                            .output = QStringLiteral("/usr/bin:/bin\n")};
    return HugoReport::notFound(lookup, QStringLiteral("Blog"), QStringLiteral("/home/u"), date,
                                QStringLiteral("/var/log/x.log"), home);
}

}  // namespace

TEST(HugoReport, FailedRuns)
{
    const HugoReport report = failedWith(QStringLiteral(
        "hugo v0.120.0 linux/amd64\nERROR \"/home/u/sites/blog/content/a.md:2:1\": bad date\n"));
    EXPECT_EQ(report.title, "Preview couldn't start");
    EXPECT_EQ(report.summary, "Quorlen couldn't start Preview for Blog");
    EXPECT_EQ(report.site, "Blog");
    // Paths under the given home are shortened to "~", here both the folder and the log.
    EXPECT_EQ(report.folder, "~/sites/blog");
    EXPECT_EQ(report.log, "~/logs/Blog.log");
    EXPECT_EQ(report.date, date);
    EXPECT_EQ(report.command, QString("hugo server"));
    EXPECT_EQ(report.version, QString("v0.120.0 linux/amd64"));
    // outcome is a phrase that meta() can use as it stands, while ended is the shorter form for
    // the "Ended:" line of the copied text.
    EXPECT_EQ(report.outcome, "hugo exited with status 1");
    EXPECT_EQ(report.ended, "exit status 1");
    EXPECT_EQ(report.problems,
              std::vector<Problem>({{QString("content/a.md, line 2"), "Bad date", std::nullopt}}));
    // The version line is left out of the full error, but the path there stays absolute, as Hugo
    // printed it.
    EXPECT_EQ(report.full, "ERROR \"/home/u/sites/blog/content/a.md:2:1\": bad date");
    EXPECT_EQ(report.fullLabel, "Full error");
    EXPECT_EQ(report.failure, HugoServer::Failure::site);
    EXPECT_EQ(report.line(), "Bad date");

    const HugoReport killed = failedWith(QStringLiteral("Building\n"), SIGKILL, true,
                                         QStringLiteral("v0.1"), Source::newPost);
    EXPECT_EQ(killed.title, "hugo new couldn't make the post");
    EXPECT_EQ(killed.summary, "Quorlen couldn't make a new post for Blog");
    EXPECT_EQ(killed.outcome, QStringLiteral("hugo ended on signal 9 (%1)")
                                  .arg(QString::fromLocal8Bit(strsignal(SIGKILL))));
    EXPECT_EQ(killed.ended, "signal 9");
    // The output names no version, so the one passed in is used.
    EXPECT_EQ(killed.version, QString("v0.1"));
    // Without an error line to pick out, the plain output line becomes the problem, so the report
    // still has something to show.
    EXPECT_EQ(killed.problems, std::vector<Problem>({{std::nullopt, "Building", std::nullopt}}));
    EXPECT_EQ(killed.meta(QStringLiteral("03:30")),
              QStringLiteral("1 error \u00B7 %1 \u00B7 03:30").arg(killed.outcome));
}

TEST(HugoReport, UnrunTools)
{
    const HugoReport report =
        HugoReport::unrun(Source::preview, QStringLiteral("Blog"), QStringLiteral("/home/u"),
                          std::nullopt, QStringLiteral("execve: No such file or directory"), date,
                          QStringLiteral("/l.log"), QStringLiteral("v0.1"), home);
    // The home folder itself becomes a bare "~".
    EXPECT_EQ(report.folder, "~");
    EXPECT_EQ(report.outcome, "hugo couldn't run");
    EXPECT_EQ(report.ended, "couldn't run");
    // The system's message is shown as it came. It isn't capitalized, unlike the messages read
    // from Hugo's output.
    EXPECT_EQ(
        report.problems,
        std::vector<Problem>({{std::nullopt, "execve: No such file or directory", std::nullopt}}));
    EXPECT_EQ(report.full, "execve: No such file or directory");
    EXPECT_EQ(report.fullLabel, "Full error");
    EXPECT_TRUE(report.hints.empty());
    // A tool that never ran can't have tripped over the site's content, so the failure is put down
    // to the command.
    EXPECT_EQ(report.failure, HugoServer::Failure::command);
    EXPECT_EQ(report.version, QString("v0.1"));
    EXPECT_EQ(report.meta(QStringLiteral("now")), "1 error \u00B7 hugo couldn't run \u00B7 now");
}

TEST(HugoReport, ToolsNotFound)
{
    const HugoReport hugo = lookedUp(QStringLiteral("hugo"));
    EXPECT_EQ(hugo.title, "Preview needs Hugo");
    EXPECT_EQ(hugo.summary, "Quorlen couldn't start Preview for Blog");
    // The script is quoted as one word, so the command can be pasted into a terminal and repeats
    // the same search.
    EXPECT_EQ(hugo.command, QString("/bin/zsh -l -c 'printenv PATH; command -v hugo'"));
    EXPECT_EQ(hugo.version, std::nullopt);
    // Hugo never ran, so there is neither a version nor a failure to classify.
    EXPECT_EQ(hugo.failure, std::nullopt);
    EXPECT_EQ(hugo.outcome, "hugo wasn't found");
    EXPECT_EQ(hugo.ended, "hugo wasn't found");
    // A plain miss is explained by its hint and not listed as a problem. That is why line() gives
    // the hint's title and meta() has no error count.
    EXPECT_TRUE(hugo.problems.empty());
    EXPECT_EQ(hugo.fullLabel, "The search for Hugo");
    EXPECT_EQ(hugo.full,
              "The login shell /bin/zsh exited with status 1 after 0.5 s.\n"
              "hugo wasn't found.\nIts output:\n  /usr/bin:/bin\nIts errors: none");
    EXPECT_EQ(hugo.hints,
              std::vector<Hint>({{QString("Preview needs Hugo"),
                                  "It isn't on your login shell's `PATH`. APT installs it:",
                                  QString("apt-get install hugo"),
                                  {}}}));
    EXPECT_EQ(hugo.line(), "Preview needs Hugo");
    EXPECT_EQ(hugo.meta(QStringLiteral("03:30")), "hugo wasn't found \u00B7 03:30");

    // Known tools have their own install command, matched by exact name. "Jekyll" with a capital
    // and pnpm aren't among them, so they fall back to an APT package of the same name.
    const struct {
        const char* tool;
        const char* text;
        const char* command;
    } installs[] = {
        {"jekyll", "RubyGems installs it, with Bundler:", "gem install jekyll bundler"},
        {"bundle", "RubyGems installs Bundler:", "gem install bundler"},
        {"npx", "APT installs Node, which brings it:", "apt-get install nodejs npm"},
        {"npm", "APT installs Node, which brings it:", "apt-get install nodejs npm"},
        {"node", "APT installs Node, which brings it:", "apt-get install nodejs npm"},
        {"Jekyll", "APT installs it:", "apt-get install Jekyll"},
        {"pnpm", "APT installs it:", "apt-get install pnpm"},
    };
    for (const auto& c : installs) {
        const HugoReport report = lookedUp(QString::fromUtf8(c.tool));
        EXPECT_EQ(report.title, QStringLiteral("Preview needs ") + c.tool);
        // A failure here ends the whole test, because the lines below index into hints.
        ASSERT_EQ(report.hints.size(), 1u) << c.tool;
        EXPECT_EQ(report.hints[0].text,
                  QStringLiteral("It isn't on your login shell's `PATH`. ") + c.text);
        EXPECT_EQ(report.hints[0].command, QString::fromUtf8(c.command));
    }

    const HugoReport slow = lookedUp(QStringLiteral("hugo"), std::nullopt, true);
    EXPECT_EQ(slow.title, "Preview couldn't start");
    // A search that was cut short doesn't show that Hugo is missing, so no install hint is
    // offered.
    EXPECT_TRUE(slow.hints.empty());
    EXPECT_EQ(slow.outcome, "the login shell timed out");
    EXPECT_EQ(slow.ended, "the login shell timed out");
    // The text gives the fixed limit of 10 s, not the 0.5 s the lookup holds.
    EXPECT_EQ(slow.problems, std::vector<Problem>({{std::nullopt,
                                                    "Your login shell took over 10 s, so Hugo "
                                                    "wasn't found",
                                                    std::nullopt}}));
    // The count of errors is left out although one problem is listed, because the report is about
    // the search and not about Hugo's output.
    EXPECT_EQ(slow.meta(QStringLiteral("x")), "the login shell timed out \u00B7 x");

    const HugoReport broken = lookedUp(QStringLiteral("npm"), QString("Permission denied"));
    EXPECT_EQ(broken.outcome, "the login shell couldn't run");
    EXPECT_EQ(broken.fullLabel, "The search for npm");
    // After a launch error the shell has neither status nor output, so the status 1 set in
    // lookedUp() doesn't appear.
    EXPECT_EQ(broken.full, "The login shell /bin/zsh couldn't run: Permission denied");
    EXPECT_EQ(broken.problems, std::vector<Problem>({{std::nullopt,
                                                      "Your login shell couldn't run, so npm "
                                                      "wasn't found",
                                                      std::nullopt}}));
}

// The copyable commands quote what came from outside the same way the lookup does.
TEST(HugoReport, CopyableCommandsAreQuoted)
{
    const HugoReport report = lookedUp(QStringLiteral("x;rm -rf ~"), std::nullopt, false,
                                       QStringLiteral("/opt/my shell"));
    // The name is quoted twice. The script first holds 'x;rm -rf ~', and quoting the whole script
    // then turns each of those inner quotes into '\''. The shell's path is quoted too, because of
    // its space.
    EXPECT_EQ(report.command,
              QString("'/opt/my shell' -l -c 'printenv PATH; command -v '\\''x;rm -rf ~'\\'''"));
    // The install command quotes the name once, since it is an argument there and not part of a
    // script.
    EXPECT_EQ(report.hints.at(0).command, QString("apt-get install 'x;rm -rf ~'"));
}

TEST(HugoReport, LinesAndCopies)
{
    HugoReport report = failedWith(QStringLiteral("ERROR first `a`\nERROR second `b`\n"));
    // With several problems the last one is used, and plainLine() only strips the backticks from
    // it.
    EXPECT_EQ(report.line(), "Second `b`");
    EXPECT_EQ(report.plainLine(), "Second b");
    EXPECT_EQ(report.meta(QStringLiteral("03:30")),
              "2 errors \u00B7 hugo exited with status 1 \u00B7 03:30");
    // A hint without a title leaves the line as it is; the titled one added next takes over from
    // the problem.
    report.hints.push_back({std::nullopt, "Try `this`.", std::nullopt, {}});
    EXPECT_EQ(report.line(), "Second `b`");
    report.hints.push_back({QString("Use `that`"),
                            "Text",
                            QString("run it"),
                            {{"content/a.md", 3}, {"content/b.md", 9}}});
    EXPECT_EQ(report.line(), "Use `that`");
    // Hints are copied without titles, with backticks removed and the command after the text, and
    // their pages are listed without line numbers. The raw error keeps its backticks. No version
    // is known, so there is no "Hugo:" line.
    EXPECT_EQ(report.copyText(QStringLiteral("03:30")),
              "Quorlen couldn't start Preview for Blog\n"
              "Folder: ~/sites/blog\n"
              "Command: hugo server\n"
              "Ended: exit status 1, 03:30\n"
              "Log: ~/logs/Blog.log\n"
              "\n"
              "Hint: Try this.\n"
              "\n"
              "Hint: Text run it\n"
              "  content/a.md\n"
              "  content/b.md\n"
              "\n"
              "ERROR first `a`\nERROR second `b`");
    HugoReport empty;
    empty.title = QStringLiteral("Title");
    // With no problems and no hints, the title is the last fallback.
    EXPECT_EQ(empty.line(), "Title");
}

TEST(HugoReport, RemovedFeatureHints)
{
    const QString output = QStringLiteral(
        "ERROR deprecated: author in front matter was deprecated in Hugo v0.98.0 and "
        "subsequently removed.\n"
        "ERROR deprecated: .Site.Author was deprecated in Hugo v0.124.0 and subsequently removed.\n"
        "ERROR deprecated: .Site.Author was deprecated in Hugo v0.125.0 and subsequently removed.\n"
        "ERROR deprecated: tags in front matter was deprecated in Hugo v0.99.0 and subsequently "
        "removed.\n"
        "ERROR deprecated: cats in front matter was deprecated in Hugo v0.99.0 and subsequently "
        "removed.\n");
    // Takes the place of a search through the site's content: it maps a removed feature to the
    // pages that set it. An empty list means that no page does.
    const auto pages = [](const HugoServer::Removed& feature) {
        if (feature.name == u"author") return std::vector<Page>{{"content/a.md", 2}};
        if (feature.name == u"tags")
            return std::vector<Page>{{"content/a.md", 3}, {"content/b.md", 4}};
        return std::vector<Page>{};
    };
    HugoReport report = failedWith(output);
    // Without a known version the hints can't compare, so they leave out the clause about this
    // computer's Hugo.
    report.version.reset();
    report.addRemovedHints(pages);
    // Five lines give four hints: .Site.Author is reported twice and counts once, with the version
    // of its first line, 0.124. The order follows the output.
    ASSERT_EQ(report.hints.size(), 4u);
    // One page takes the singular "1 page uses it", while two give "2 pages use it". A zero patch
    // number is dropped, so v0.98.0 reads 0.98.
    EXPECT_EQ(report.hints[0], Hint({std::nullopt,
                                     "`author` in front matter was removed in Hugo 0.98. 1 page "
                                     "uses it:",
                                     std::nullopt,
                                     {{"content/a.md", 2}}}));
    // Only front matter fields can be looked for in pages, so a template feature gets no sentence
    // about them.
    EXPECT_EQ(report.hints[1],
              Hint({std::nullopt, "`.Site.Author` was removed in Hugo 0.124.", std::nullopt, {}}));
    EXPECT_EQ(report.hints[2].text,
              "`tags` in front matter was removed in Hugo 0.99. 2 pages use it:");
    EXPECT_EQ(report.hints[2].pages.size(), 2u);
    // No page sets the field, so the hint points to a theme as a possible source instead of
    // listing pages.
    EXPECT_EQ(report.hints[3].text,
              "`cats` in front matter was removed in Hugo 0.99. No page in the site's content "
              "sets it, so it may come from a theme.");

    HugoReport versioned = failedWith(output, 1, false, QStringLiteral("v0.125.4+extended x/y"));
    // Emptied so that the index below counts only what addRemovedHints() puts in.
    versioned.hints.clear();
    versioned.addRemovedHints(pages);
    // The installed version loses its "v" and the "+extended x/y" part but keeps its patch number,
    // since that isn't zero.
    EXPECT_EQ(versioned.hints[1].text,
              "`.Site.Author` was removed in Hugo 0.124, and this computer has Hugo 0.125.4.");
}

TEST(HugoReport, EmptyThemeHints)
{
    using Theme = HugoReport::Theme;
    // Fixed because the locale decides how names are joined, as in "a, b, and c", and the expected
    // texts hold the English form.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(Hint::emptyThemes({}, english), std::nullopt);
    // The last field of a Theme tells whether it is a git submodule. This one isn't, so there is
    // no command that could fetch it.
    EXPECT_EQ(Hint::emptyThemes({Theme{"ananke", "themes/ananke", false}}, english),
              Hint({QString("Theme \u201Cananke\u201D has an empty folder"),
                    "`themes/ananke` is empty.",
                    std::nullopt,
                    {}}));
    // In a mixed list the title names only the submodule, which the command can fetch, while the
    // text lists both empty folders.
    EXPECT_EQ(
        Hint::emptyThemes({Theme{"a", "themes/a", false}, Theme{"b", "themes/b", true}}, english),
        Hint({QString("Theme \u201C"
                      "b\u201D isn\u2019t checked out"),
              "`themes/a` is empty. `themes/b` is empty. It\u2019s a git submodule, and this "
              "fetches it:",
              QString("git submodule update --init"),
              {}}));
    // Themes of the same kind share one sentence, and the wording switches to the plural.
    EXPECT_EQ(
        Hint::emptyThemes({Theme{"a", "themes/a", false}, Theme{"b", "themes/b", false}}, english),
        Hint({QString("Themes \u201C"
                      "a\u201D and \u201C"
                      "b\u201D have empty folders"),
              "`themes/a` and `themes/b` are empty.",
              std::nullopt,
              {}}));
    // One command is enough for all three, since without a path git updates each submodule it
    // knows of.
    EXPECT_EQ(
        Hint::emptyThemes(
            {Theme{"a", "t/a", true}, Theme{"b", "t/b", true}, Theme{"c", "t/c", true}}, english),
        Hint({QString("Themes \u201C"
                      "a\u201D, \u201C"
                      "b\u201D, and \u201C"
                      "c\u201D "
                      "aren\u2019t checked out"),
              "`t/a`, `t/b`, and `t/c` are empty. They\u2019re git submodules, and this "
              "fetches them:",
              QString("git submodule update --init"),
              {}}));
}
