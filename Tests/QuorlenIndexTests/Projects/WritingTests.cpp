/*
 * Checks which Markdown files are left out of a project's writing, which style its signals give
 * it, and that a document without a review has no behind value.
 */
#include "Projects/Writing.h"
#include "Projects/WrittenDoc.h"

#include <gtest/gtest.h>

using namespace quorlen;
using Signal = Project::Signal;

TEST(Writing, LeftOutFiles)
{
    for (const char* path : {"CHANGELOG.md", "docs/changes.md", "a/b/Plan.md", "ISSUES.md",
                             "x/history.MD", "todos.md", "Test.md"})
        EXPECT_TRUE(Writing::isLeftOut(QString::fromUtf8(path))) << path;
    // The whole file name has to match: "plans.md" is not "plan.md", and a folder called "PLAN.md"
    // does not count.
    for (const char* path : {"notes.md", "plans.md", "CHANGELOG.txt", "PLAN.md/notes.md"})
        EXPECT_FALSE(Writing::isLeftOut(QString::fromUtf8(path))) << path;
}

TEST(Writing, Style)
{
    const auto style = [](std::set<Signal> found) {
        return Writing::style(Project("P", "p", std::move(found)));
    };
    // Other signals go before git: vault turns docs into notes, and hugo turns it into none.
    EXPECT_EQ(style({Signal::git, Signal::vault}), Writing::Style::notes);
    EXPECT_EQ(style({Signal::git, Signal::hugo}), Writing::Style::none);
    EXPECT_EQ(style({Signal::site}), Writing::Style::none);
    EXPECT_EQ(style({Signal::git}), Writing::Style::docs);
    EXPECT_EQ(style({Signal::promoted}), Writing::Style::notes);
}

TEST(Writing, DocWithoutReviewIsNotBehind)
{
    const WrittenDoc doc{{"R", "a.md"}, "A", WrittenDoc::Kind::doc, false, std::nullopt, {}, {}};
    EXPECT_EQ(doc.behind, std::nullopt);
}
