/*
 * Checks how the console output of Hugo is turned into short problems a person can read. Error
 * lines are first picked out and stripped of colour codes, then split into a place, a message and
 * sometimes a headline, and finally merged when they say the same thing. Output without error
 * lines still has to yield something, so fallbacks are covered too. Removed features and the
 * version line are read from the same kind of text.
 */
#include "Sites/HugoServer.h"

#include <gtest/gtest.h>

using namespace quorlen;
using Problem = HugoReport::Problem;
using HugoServer::Removed;

namespace {

using Text = std::optional<QString>;

// The headline is left out by default, as it is expected just for removed features.
Problem make(Text place, const char* text, Text headline = std::nullopt)
{
    return Problem{std::move(place), QString::fromUtf8(text), std::move(headline)};
}

}  // namespace

TEST(HugoErrorOutput, ErrorLinesAndText)
{
    // `Error:second` lacks the space after the colon and is not taken as an error line. The dated
    // line ending in a count is a summary and is left out of the list, while a message that merely
    // contains such a phrase stays.
    const QString output = QStringLiteral(
        "Start building\n"
        "\x1b[31mERROR\x1b[0m first\r\n"
        "Error:second\n"
        "Error: third\n"
        "ERROR first\n"
        "ERROR it logged 2 error(s) in the middle\n"
        "ERROR 2026/01/01 logged 3 error(s)\n"
        "Total in 5 ms\n");
    EXPECT_EQ(HugoServer::errorLines(output),
              QStringList({"first", "third", "first", "it logged 2 error(s) in the middle"}));
    // Unlike the list above, the text keeps the prefixes and the summary line.
    EXPECT_EQ(HugoServer::errorText(output),
              "ERROR first\nError: third\nERROR first\nERROR it logged 2 error(s) in the middle\n"
              "ERROR 2026/01/01 logged 3 error(s)");
    // With no error lines the whole output is used, trimmed and without blank lines or colour
    // codes.
    EXPECT_EQ(HugoServer::errorText(u"\n  one \n\x1b[1mtwo\n\n"), "one\ntwo");
    const QString longOutput = QString(5000, u'x');
    // The text is capped at 4000 characters.
    EXPECT_EQ(HugoServer::errorText(longOutput), QString(4000, u'x'));
}

TEST(HugoErrorOutput, OneProblem)
{
    const struct {
        const char* line;
        Problem problem;
    } cases[] = {
        {"\"content/p.md:3:7\": failed: yaml: line 3: mapping values are not allowed",
         make(QString("content/p.md, line 3"), "Mapping values are not allowed")},
        {"render: \"layouts/a.html:12\": execute: partial \"head.html\" not found",
         make(QString("layouts/a.html, line 12"), "Partial `head.html` not found")},
        {"\"a b.md:3\" then \"c.md:4\": x", make(QString("c.md, line 4"), "X")},
        {"error building site: Error: command error: shortcode \"yt\" is broken",
         make(std::nullopt, "Shortcode `yt` is broken")},
        {"Error: template \"\" x", make(std::nullopt, "Template \"\" x")},
        {"\u00dfomething", make(std::nullopt, "SSomething")},
        {"deprecated: .Site.Author was deprecated in Hugo v0.124.0 and subsequently removed. "
         "Use taxonomies instead.",
         make(std::nullopt, "`.Site.Author` was removed in Hugo 0.124.",
              QString("`.Site.Author` was removed in Hugo 0.124"))},
        {"deprecated: author in front matter was deprecated in Hugo v0.98 and subsequently "
         "removed.",
         make(QString("Front matter"), "`author` was removed in Hugo 0.98.",
              QString("`author` in front matter was removed in Hugo 0.98"))},
        {"", make(std::nullopt, "")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoServer::problem(QString::fromUtf8(c.line)), c.problem) << c.line;
}

TEST(HugoErrorOutput, Problems)
{
    const QString output = QStringLiteral(
        "ERROR \"/Users/a/site/content/p.md:3:1\": bad\n"
        "ERROR \"/private/Users/a/site/content/p.md:3:1\": bad\n"
        "ERROR \"/Users/a/site/content/p.md:3:1\": bad\n"
        "ERROR \"/Users/a/other/q.md:1:1\": worse\n");
    const std::vector<Problem> expected{make(QString("content/p.md, line 3"), "Bad"),
                                        make(QString("/Users/a/other/q.md, line 1"), "Worse")};
    // The site folder is cut off with or without `/private` in front, so the first three lines
    // become one problem. A path outside the site stays absolute.
    EXPECT_EQ(HugoServer::problems(output, QString("/Users/a/site")), expected);
    // Without a site folder the `/private` path counts as a different place: two equal lines
    // merge, and three problems remain.
    EXPECT_EQ(HugoServer::problems(output, std::nullopt).size(), 3u);
    // With no error lines the fallback line is the one problem.
    const std::vector<Problem> fallback{make(std::nullopt, "Panic: runtime error")};
    // The summary line is no error of its own, and the panic is preferred over the ordinary
    // `building` line before it.
    EXPECT_EQ(HugoServer::problems(u"building\npanic: runtime error\nERROR logged 1 error(s)\n",
                                   std::nullopt),
              fallback);
    EXPECT_TRUE(HugoServer::problems(u"\n", std::nullopt).empty());
}

TEST(HugoErrorOutput, RemovedFeatures)
{
    // The phrase `subsequently removed` is required; other wording does not count as a removal.
    EXPECT_EQ(HugoServer::removed(u"deprecated: x was deprecated in Hugo v0.1 and later gone"),
              std::nullopt);
    EXPECT_EQ(HugoServer::removed(u"ERROR deprecated: x was deprecated in Hugo v0.1.2 and "
                                  u"subsequently removed"),
              std::nullopt);
    const QString output = QStringLiteral(
        "ERROR deprecated: author in front matter was deprecated in Hugo v0.98.0 and "
        "subsequently removed.\n"
        "ERROR deprecated: .Site.Author was deprecated in Hugo v0.124.0 and subsequently "
        "removed.\n"
        "ERROR deprecated: author was deprecated in Hugo v0.100.1 and subsequently removed.\n");
    // The fields are name, whether it is a front matter key, and version. The third line names
    // `author` again and is dropped, although its version differs and it does not mention front
    // matter.
    const std::vector<Removed> expected{{"author", true, "0.98"}, {".Site.Author", false, "0.124"}};
    EXPECT_EQ(HugoServer::removedIn(output), expected);
}

TEST(HugoErrorOutput, Versions)
{
    // The version line may be indented and follow other output; the result stops before the build
    // date.
    EXPECT_EQ(HugoServer::version(
                  u"x\n   hugo v0.125.4-cc3574ef4f41fccbe88d9443ed066eb10867ada2+extended "
                  u"darwin/arm64 BuildDate=2024\n"),
              QString("v0.125.4-cc3574ef4f41fccbe88d9443ed066eb10867ada2+extended darwin/arm64"));
    // The platform is matched in lowercase only, so here just the version itself is returned.
    EXPECT_EQ(HugoServer::version(u"hugo v0.1 Linux/AMD64"), QString("v0.1"));
    // Text in front of `hugo` on the same line rules the line out, unlike plain indentation.
    EXPECT_EQ(HugoServer::version(u"Start: hugo v0.1 linux/amd64"), std::nullopt);
    EXPECT_EQ(HugoServer::version(u"hugo server"), std::nullopt);
    // The pattern only asks for a "v": the word "version" reads as one.
    EXPECT_EQ(HugoServer::version(u"hugo version"), QString("version"));
}
