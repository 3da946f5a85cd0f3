/*
 * Parses small inline texts to pin down how a path, the custom formats and the switched-off
 * well-known files choose a reader, and what that choice does to the items. Several tests feed the
 * same lines under different file names, so that a difference in the result can only come from the
 * path or the formats. The rest covers file-level facts, empty input, line endings and the memory
 * held by items. Lines are joined with plain newlines, so an index in a list is also the line
 * number expected in the result.
 */
#include "Parsers/DocumentParser.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

ParsedDocument parse(const QStringList& lines, const QString& path,
                     const std::vector<TaskFormat>& formats = {},
                     const QSet<WellKnownFile>& off = {})
{
    return DocumentParser::parse(lines.join(u'\n'), path, formats, off);
}

// A section with two nested reports, and one tagged line inside the first. A header report finds
// two items in it, a note finds one, and a checkbox list finds none because there are no bullets.
const QStringList kReport = {"## Open", "### Crash", "It crashes #todo", "### Freeze"};

}  // namespace

TEST(DocumentParser, HeaderReportsOnlyForBuiltInTaskFiles)
{
    const auto todo = parse(kReport, "TODO.md");
    EXPECT_EQ(todo.shape, TaskShape::headerReport);
    ASSERT_EQ(todo.items.size(), 2u);
    EXPECT_EQ(todo.items[0].form, ItemForm::headerNested);

    // The same lines under a name that is not well known: the headings are no longer reports.
    const auto notes = parse(kReport, "notes.md");
    EXPECT_EQ(notes.shape, TaskShape::taggedLines);
    ASSERT_EQ(notes.items.size(), 1u);  // the tagged line only
    EXPECT_EQ(notes.items[0].line, 2);

    // A custom checkbox-list format never switches to a header report.
    const std::vector<TaskFormat> custom = {
        TaskFormat(Glob("*.md"), TaskShape::checkboxList, ItemKind::bug)};
    const auto customList = parse(kReport, "TODO.md", custom);
    EXPECT_EQ(customList.shape, TaskShape::checkboxList);
    EXPECT_TRUE(customList.items.empty());

    // With todo switched off, TODO.md is an ordinary note.
    EXPECT_EQ(parse(kReport, "TODO.md", {}, {WellKnownFile::todo}).shape, TaskShape::taggedLines);

    // A checkbox list stays one.
    const auto list = parse({"- [ ] a", "### Crash"}, "BUGS.md");
    // One checkbox is enough to keep the list shape, and the heading yields no item. The bug kind
    // comes from the file name, as the line has no tag.
    EXPECT_EQ(list.shape, TaskShape::checkboxList);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].kind, ItemKind::bug);
}

// In a test file, headings numbered like "T1" are steps of a guide and not reports, so the shape
// is kept while the items are dropped.
TEST(DocumentParser, TestGuidesKeepNoItems)
{
    const QStringList guide = {"# Guide", "### T1 Open the app", "### T2 Quit"};
    const auto testing = parse(guide, "TESTING.md");
    EXPECT_EQ(testing.shape, TaskShape::headerReport);
    EXPECT_TRUE(testing.items.empty());

    // Standalone level-2 test headings.
    const auto standalone = parse({"## T1 Open", "### step", "## T2 Quit"}, "docs/TESTS.md");
    EXPECT_EQ(standalone.shape, TaskShape::headerReport);
    EXPECT_TRUE(standalone.items.empty());

    // The same lines in a file that is not for tests keep both reports.
    const auto bugs = parse({"## T1 Open", "### step", "## T2 Quit"}, "BUGS.md");
    EXPECT_EQ(bugs.shape, TaskShape::headerReport);
    EXPECT_EQ(bugs.items.size(), 2u);

    // One heading without a number is enough to keep them all, including "T1 Open".
    const auto tests = parse({"## T1 Open", "### step", "## Quit"}, "TEST.md");
    EXPECT_EQ(tests.items.size(), 2u);
}

TEST(DocumentParser, OnlyPlansHaveAPlan)
{
    const QStringList lines = {"## Phase 1", "- [x] a", "- [ ] b"};
    const auto plan = parse(lines, "PLAN.md");
    EXPECT_EQ(plan.shape, TaskShape::plan);
    ASSERT_TRUE(plan.plan.has_value());
    EXPECT_EQ(plan.plan->phases, (std::vector<Plan::Phase>{{"Phase 1", 0, 1, 2}}));
    EXPECT_EQ(plan.items.size(), 2u);

    const auto todo = parse(lines, "TODO.md");
    EXPECT_EQ(todo.shape, TaskShape::checkboxList);
    EXPECT_EQ(todo.plan, std::nullopt);
}

TEST(DocumentParser, CustomFormatsWinOverWellKnownNames)
{
    // Captures what follows the bullet, so "- one" gives "one" and the heading line doesn't match.
    const auto pattern = LinePattern::make("^- (?<text>.+)$");
    ASSERT_TRUE(pattern.has_value());
    const std::vector<TaskFormat> formats = {TaskFormat(Glob("PLAN.md"), *pattern, ItemKind::idea)};
    const auto parsed = parse({"# Ideas #p2", "- one", "- two #p0"}, "PLAN.md", formats);
    EXPECT_EQ(parsed.shape, TaskShape::pattern);
    EXPECT_EQ(parsed.plan, std::nullopt);
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].kind, ItemKind::idea);
    EXPECT_EQ(parsed.items[0].patternText, "one");
    EXPECT_EQ(parsed.items[0].priority(), Priority::p2);  // file-level tags reach pattern items
    EXPECT_EQ(parsed.items[1].priority(), Priority::p0);
}

TEST(DocumentParser, BarePatternShapeReadsTaggedLines)
{
    // A format with the pattern shape but no expression to apply. The tagged-line reader steps in,
    // while the reported shape stays pattern.
    const TaskFormat format(Glob("*.md"), TaskShape::pattern, ItemKind::bug);
    const auto parsed = DocumentParser::parse(MarkdownDocument(u"Fix it #todo"), "a.md", format);
    EXPECT_EQ(parsed.shape, TaskShape::pattern);
    ASSERT_EQ(parsed.items.size(), 1u);
    EXPECT_EQ(parsed.items[0].source, ItemSource::taggedLine());
}

TEST(DocumentParser, EmptyAndPlainTexts)
{
    const auto empty = DocumentParser::parse(u"", "a.md", {}, {});
    EXPECT_EQ(empty.path, "a.md");
    EXPECT_EQ(empty.shape, TaskShape::taggedLines);
    EXPECT_TRUE(empty.items.empty());
    EXPECT_EQ(empty.plan, std::nullopt);
    EXPECT_EQ(empty.frontMatter, std::nullopt);
    EXPECT_EQ(empty.focusLine, std::nullopt);
    EXPECT_FALSE(empty.titleFocus);
    EXPECT_TRUE(empty.headings.empty());
    // An empty text has no facts at all, as opposed to facts with an empty title.
    EXPECT_EQ(empty.note, std::nullopt);

    const auto plain = DocumentParser::parse(u"just words\r\nmore words\r\n", "b.txt", {}, {});
    EXPECT_TRUE(plain.items.empty());
    EXPECT_TRUE(plain.headings.empty());
    EXPECT_EQ(plain.frontMatter, std::nullopt);
}

TEST(DocumentParser, FocusAndFacts)
{
    const auto marker = parse({"# Notes", "text", "#focus", "#draft"}, "n.md");
    EXPECT_EQ(marker.focusLine, 2);
    EXPECT_FALSE(marker.titleFocus);
    ASSERT_TRUE(marker.note.has_value());
    EXPECT_EQ(marker.note->title, "Notes");
    EXPECT_TRUE(marker.note->draft);
    EXPECT_EQ(marker.note->draftTag, true);

    const auto title = parse({"---", "title: Plans #focus", "---", "body"}, "p.md");
    EXPECT_TRUE(title.titleFocus);
    EXPECT_EQ(title.focusLine, 1);
    ASSERT_TRUE(title.frontMatter.has_value());
    ASSERT_TRUE(title.note.has_value());
    EXPECT_EQ(title.note->title, "Plans");
}

TEST(DocumentParser, LineEndingsAndByteOrderMarkDoNotShiftLines)
{
    const QString text = QStringView(u"\uFEFF# T\r\nFix #todo\rShip #todo\n").toString();
    const auto parsed = DocumentParser::parse(text, "n.md", {}, {});
    ASSERT_EQ(parsed.items.size(), 2u);
    EXPECT_EQ(parsed.items[0].line, 1);
    EXPECT_EQ(parsed.items[0].text, "Fix #todo");
    EXPECT_EQ(parsed.items[1].line, 2);
    EXPECT_EQ(parsed.items[1].text, "Ship #todo");
}

// What every reader keeps of a line (an item's text, a pattern's capture) is a copy of that line
// alone: items outlive the read, and must not keep the whole text they came from alive.
TEST(DocumentParser, ItemsHoldCopiesOfTheirLinesAlone)
{
    // The group spans the entire line, bullet included, so the capture is as long as the line it
    // was taken from.
    const auto whole = LinePattern::make("^(?<text>- .+)$");
    ASSERT_TRUE(whole.has_value());
    const std::vector<TaskFormat> formats = {TaskFormat(Glob("ideas.txt"), *whole, ItemKind::idea)};
    struct Case {
        const char* path;
        QStringList lines;
        TaskShape shape;
    };
    const Case cases[] = {
        {"notes.md", {"# Notes", "- [ ] a #todo", "Plain #todo"}, TaskShape::taggedLines},
        {"BUGS.md", {"- [ ] a", "- b"}, TaskShape::checkboxList},
        {"TODO.md", kReport, TaskShape::headerReport},
        {"PLAN.md", {"## Phase 1", "- [x] a", "- [ ] b"}, TaskShape::plan},
        {"ideas.txt", {"- one", "- two"}, TaskShape::pattern},
    };
    // The format list goes to each case, but its glob matches only ideas.txt.
    for (const Case& c : cases) {
        // A line after the last item, so that every item's line has text behind it.
        const ParsedDocument parsed = parse(c.lines + QStringList{"", "The end."}, c.path, formats);
        // Confirms that the case reached the reader it is meant for; the check for items below
        // keeps the loop from passing with nothing to look at.
        EXPECT_EQ(parsed.shape, c.shape) << c.path;
        ASSERT_FALSE(parsed.items.empty()) << c.path;
        for (const Item& item : parsed.items) {
            // Spare capacity would mean that the string still sits in a larger buffer than its own
            // text needs.
            EXPECT_EQ(item.text.capacity(), item.text.size()) << c.path << ':' << item.line;
            if (item.patternText) {
                EXPECT_EQ(item.patternText->capacity(), item.patternText->size()) << c.path;
            }
        }
    }
}
