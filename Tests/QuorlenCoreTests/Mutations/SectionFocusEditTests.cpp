/*
 * Checks the edits that put a #focus tag on a section heading, take it off, and drop it once the
 * section has no open task left. A heading is found by its title and a line number to look near,
 * since titles can repeat. Adding and removing return nothing when there is no change to make,
 * while finishing returns the file text in any case. Finishing depends on what counts as an open
 * task, which has its own table on hand-built items. A fixed clock keeps snooze dates from
 * changing the results.
 */
#include "Mutations/SectionFocus.h"

#include "Markdown/MarkdownDocument.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Item.h"
#include "Tags/TagExtractor.h"

#include "Support/FixedClock.h"
#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Kind and status are set by the caller, not read from the line, so a row controls them directly.
// The tags do come from the line, and the snooze and #fail rows depend on that. The path matters
// as well: a test file is judged differently from a to-do file.
Item item(const QString& line, ItemKind kind, ItemStatus status,
          ItemSource source = ItemSource::taskFile(TaskShape::checkboxList),
          const QString& path = QStringLiteral("TODO.md"))
{
    return Item{.path = path,
                .text = line,
                .kind = kind,
                .status = status,
                .source = source,
                .form = ItemForm::checkbox,
                .tags = TagExtractor::tags(line),
                .anchor = Anchor{path, line, std::nullopt, 0}};
}

}  // namespace

TEST(SectionFocusEdits, HeadingNearestAtOrAbove)
{
    // The last match at or above the given line wins, even if a later one is closer: from 19 the
    // answer is 3, though 20 is one line away. With no match above, as from 1 or -1, the one below
    // is used. A number past the end, 25 here, is allowed. The #p1 tag is not part of the title.
    QStringList lines(25, QString("text"));
    lines[3] = "## Same";
    lines[20] = "## Same #p1";
    lines[10] = "## Other";
    const MarkdownDocument document = MarkdownDocument::fromLines(lines);
    const struct {
        qsizetype near;
        qsizetype line;
    } cases[] = {{25, 20}, {20, 20}, {19, 3}, {10, 3}, {1, 3}, {-1, 3}};
    for (const auto& c : cases) {
        const auto heading = SectionFocus::heading(u"Same", c.near, document);
        ASSERT_TRUE(heading.has_value()) << c.near;
        EXPECT_EQ(heading->line, c.line) << c.near;
    }
    EXPECT_FALSE(SectionFocus::heading(u"Missing", 3, document));
}

TEST(SectionFocusEdits, AddingAndRemoving)
{
    // The two spaces at the end of the heading are dropped first, so a single space stands before
    // the tag.
    EXPECT_EQ(SectionFocus::adding(text({"# T", "## Ship it  ", "- [ ] a"}), u"Ship it", 1),
              text({"# T", "## Ship it #focus", "- [ ] a"}));
    // A heading that already has the tag gives nullopt, as a missing heading does. The caller
    // can't tell the two apart from the result.
    EXPECT_EQ(SectionFocus::adding(text({"## Ship it #focus"}), u"Ship it", 0), std::nullopt);
    EXPECT_EQ(SectionFocus::adding(text({"## Ship it"}), u"Other", 0), std::nullopt);

    EXPECT_EQ(SectionFocus::removing(text({"## Ship it #focus #p1"}), u"Ship it", 0),
              text({"## Ship it #p1"}));
    // One call takes out one tag. The second, in capitals, stays.
    EXPECT_EQ(SectionFocus::removing(text({"## Ship it #focus #FOCUS"}), u"Ship it", 0),
              text({"## Ship it #FOCUS"}));
    EXPECT_EQ(SectionFocus::removing(text({"## Ship it"}), u"Ship it", 0), std::nullopt);

    // Only the heading's content changes: the byte-order mark, CRLF and the missing final
    // line break stay.
    const QString crlf = QStringView(u"\uFEFFa\r\n## Ship it\r\nb").toString();
    const QString focused = QStringView(u"\uFEFFa\r\n## Ship it #focus\r\nb").toString();
    EXPECT_EQ(SectionFocus::adding(crlf, u"Ship it", 1), focused);
    // The space before the tag goes with it, so removing undoes adding to the last character.
    EXPECT_EQ(SectionFocus::removing(focused, u"Ship it", 1), crlf);
}

TEST(SectionFocusEdits, Prose)
{
    // Text lines are trimmed and joined with single spaces, and blank lines don't end the text.
    // Quote marks are stripped, so a bare ">" adds nothing. A task or any next heading ends it.
    // Code is skipped while no text has been found, but ends the text afterwards: "After code" is
    // kept and "x" is not.
    const struct {
        QString file;
        QString prose;
    } cases[] = {
        {text({"## Why", "First line", "second line.", "", "> A quote", ">", "- [ ] a task",
               "More text"}),
         "First line second line. A quote"},
        {text({"## Why", "### Sub", "text"}), ""},
        {text({"## Why", "```", "code", "```", "After code", "```", "more code", "```", "x"}),
         "After code"},
        {text({"## Why", "  indented  ", "## Next", "other"}), "indented"},
        {text({"## Other", "text"}), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SectionFocus::prose(u"Why", 0, c.file), c.prose) << c.file.toStdString();
}

TEST(SectionFocusEdits, OpenTasks)
{
    const Calendar calendar(QTimeZone::utc());
    // The snooze rows lie on both sides of this date: 2026-03-10 is still ahead, so the task is
    // hidden, while 2026-03-01 has passed and the task is open again. Clock and calendar both use
    // UTC, so the machine's time zone doesn't matter.
    const FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc()));
    const struct {
        const char* name;
        Item item;
        bool open;
    } cases[] = {
        {"open bug", item("- [ ] crash", ItemKind::bug, ItemStatus::open), true},
        {"open todo", item("- [ ] a", ItemKind::todo, ItemStatus::open), true},
        {"done todo", item("- [x] a", ItemKind::todo, ItemStatus::done), false},
        {"idea", item("- [ ] a", ItemKind::idea, ItemStatus::open), false},
        {"snoozed until later",
         item("- [ ] a #snooze/2026-03-10", ItemKind::todo, ItemStatus::open), false},
        {"snooze that woke", item("- [ ] a #snooze/2026-03-01", ItemKind::todo, ItemStatus::open),
         true},
        {"tagged heading",
         item("## Plan #todo", ItemKind::todo, ItemStatus::open, ItemSource::taggedHeading()),
         false},
        {"failed test",
         item("- [ ] T1 #fail", ItemKind::todo, ItemStatus::open,
              ItemSource::taskFile(TaskShape::checkboxList), "TESTING.md"),
         false},
        {"test not run",
         item("- [ ] T1", ItemKind::todo, ItemStatus::open,
              ItemSource::taskFile(TaskShape::checkboxList), "TESTING.md"),
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SectionFocus::isOpenTask(c.item, clock, calendar), c.open) << c.name;
}

TEST(SectionFocusEdits, FinishingEndsFocusWithoutOpenTasks)
{
    const Calendar calendar(QTimeZone::utc());
    const FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc()));
    const struct {
        const char* name;
        QString file;
        QString result;
    } cases[] = {
        {"only done items", text({"# T", "## Ship #focus", "- [x] a", "- [x] b"}),
         text({"# T", "## Ship", "- [x] a", "- [x] b"})},
        {"an open todo", text({"## Ship #focus", "- [ ] a"}), text({"## Ship #focus", "- [ ] a"})},
        {"only a snoozed todo", text({"## Ship #focus", "- [ ] a #snooze/2026-03-10"}),
         text({"## Ship", "- [ ] a #snooze/2026-03-10"})},
        {"only an idea", text({"## Ship #focus", "- [ ] a #idea"}),
         text({"## Ship", "- [ ] a #idea"})},
        {"nested: the child ends, the parent keeps its open task",
         text({"## Parent #focus", "- [ ] a", "### Child #focus", "- [x] b", "## Next #focus",
               "- [ ] c"}),
         text(
             {"## Parent #focus", "- [ ] a", "### Child", "- [x] b", "## Next #focus", "- [ ] c"})},
        {"nested: the parent's extent holds the child's task",
         text({"## Parent #focus", "### Child #focus", "- [ ] b"}),
         text({"## Parent #focus", "### Child #focus", "- [ ] b"})},
        {"nothing focused", text({"## Ship", "- [x] a"}), text({"## Ship", "- [x] a"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SectionFocus::finishing(c.file, "notes/TODO.md", clock, calendar), c.result)
            << c.name;

    // The heading gets shorter, but its CRLF, the byte-order mark and the unterminated last line
    // must come through as they were.
    const QString crlf = QStringView(u"\uFEFF## Ship #focus\r\n- [x] a").toString();
    EXPECT_EQ(SectionFocus::finishing(crlf, "TODO.md", clock, calendar),
              QStringView(u"\uFEFF## Ship\r\n- [x] a").toString());
}
