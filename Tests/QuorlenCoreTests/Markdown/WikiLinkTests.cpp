/*
 * Checks reading a wiki link at a given place in a line and finding the one file its note names.
 * Each test walks a table of cases and puts the input in the failure message. The link tests go
 * through linkAt, which first splits the line into characters, so the positions they pass and
 * expect are indexes into that list. Resolving is tested apart from reading, with plain note names
 * and path lists.
 */
#include "Markdown/WikiLink.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Gives nothing unless a link or embed starts exactly at the index: "x [[a]]" holds a link at 2,
// so asking at 0 is refused.
std::optional<WikiLink> linkAt(const QString& line, qsizetype at)
{
    const auto chars = WikiLink::characters(line);
    return WikiLink::make(chars, at);
}

}  // namespace

TEST(WikiLink, ReadsNoteShownAndEnd)
{
    struct Case {
        QString line;
        qsizetype at;
        std::optional<QString> note;
        QString shown;
        qsizetype end;
    };
    // The end is the index just past the closing brackets. In the first case the link opens at 4,
    // the note, heading and label fill 6 to 38, and the brackets take 39 and 40, giving 41. An
    // empty label falls back to the note.
    const std::vector<Case> cases = {
        {"See [[Projects/Plan#Next steps|the plan]] today", 4, QString("Projects/Plan"), "the plan",
         41},
        {"[[Projects/Plan#Next steps]]", 0, QString("Projects/Plan"), s(u"Plan \u203A Next steps"),
         28},
        {"[[#Next steps]]", 0, QString(""), "Next steps", 15},
        {"[[Plan|]]", 0, QString("Plan"), "Plan", 9},
        {"[[ Plan ]]", 0, QString("Plan"), "Plan", 10},
        {"[[folder/]]", 0, QString("folder/"), "folder", 11},
        {"[[a]b]]", 0, QString("a]b"), "a]b", 7},
        {"[[Plan|  shown\t]]", 0, QString("Plan"), "shown", 17},
        // Positions count characters: the accented letter written with a combining mark is one.
        {s(u"e\u0301 [[Note]] x"), 2, QString("Note"), "Note", 10},
        // Embeds show nothing; one that stands alone between spaces swallows the space after it.
        {"![[diagram.png]] after", 0, std::nullopt, "", 17},
        {"x ![[diagram.png]] after", 2, std::nullopt, "", 19},
        {"x![[diagram.png]] after", 1, std::nullopt, "", 17},
        {"![[diagram.png]]", 0, std::nullopt, "", 16},
    };
    for (const auto& c : cases) {
        const auto link = linkAt(c.line, c.at);
        ASSERT_TRUE(link.has_value()) << c.line.toStdString();
        EXPECT_EQ(link->note, c.note) << c.line.toStdString();
        EXPECT_EQ(link->shown, c.shown) << c.line.toStdString();
        EXPECT_EQ(link->end, c.end) << c.line.toStdString();
    }
}

TEST(WikiLink, RejectsWhatIsNoLink)
{
    struct Case {
        QString line;
        qsizetype at;
    };
    const std::vector<Case> cases = {
        {"[[a[b]]", 0}, {"[[a\nb]]", 0}, {"[[a\r\nb]]", 0}, {s(u"[[a\u2028b]]"), 0},
        {"[[ open", 0}, {"[[]]", 0},     {"![[]]", 0},      {"[a]]", 0},
        {"x [[a]]", 0}, {"[[a]]", 5},    {"[[a]]", -1},     {"[", 0},
        {"!", 0},       {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(linkAt(c.line, c.at).has_value()) << c.line.toStdString() << " at " << c.at;
    }
}

TEST(WikiLink, ResolvesOneMarkdownFile)
{
    struct Case {
        QString note;
        QStringList paths;
        std::optional<QString> expected;
    };
    // Two matches give no answer, so "Plan" is refused when both Projects/Plan.md and
    // Notes/plan.markdown fit. A partial path must start at a folder boundary: "jects/plan" fails
    // where "projects/plan.MD" succeeds, whatever its case.
    const std::vector<Case> cases = {
        {"Plan", {"Projects/Plan.md", "Notes/plan.markdown"}, std::nullopt},
        {"Plan", {"Projects/Plan.md", "Projects/Plan.txt"}, QString("Projects/Plan.md")},
        {"projects/plan.MD", {"Work/Projects/Plan.md"}, QString("Work/Projects/Plan.md")},
        {"jects/plan", {"Work/Projects/Plan.md"}, std::nullopt},
        {"Work/Projects/Plan", {"Work/Projects/Plan.md"}, QString("Work/Projects/Plan.md")},
        {"plan", {"Plan.MARKDOWN"}, QString("Plan.MARKDOWN")},
        {"Plan", {"Other/Plans.md", "Plan.txt"}, std::nullopt},
        {".md", {"Plan.md"}, std::nullopt},
        {"", {"Plan.md"}, std::nullopt},
        {"md", {"notes/.md"}, std::nullopt},
        // Names compare by their composed forms.
        {s(u"Cafe\u0301"), {s(u"Notes/Caf\u00E9.md")}, s(u"Notes/Caf\u00E9.md")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WikiLink::resolve(c.note, c.paths), c.expected) << c.note.toStdString();
    }
}
