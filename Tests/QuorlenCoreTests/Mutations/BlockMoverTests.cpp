/*
 * Checks moving a block with its level-3 heading between the open and the closed section of a
 * Markdown file. The move tests build an Item whose block gives the lines to take, pass it with
 * the TextLines of the file to BlockMover::move, and compare the new text and the line where the
 * heading ends up. They cover which section is picked or created, how blank lines close up at both
 * ends of the move, and which items are refused.
 */
#include "Mutations/BlockMover.h"
#include "Mutations/RefusalSentence.h"

#include "Markdown/MarkdownDocument.h"

#include "Support/Printers.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

Item blockItem(qsizetype lower, qsizetype upper, bool done)
{
    Item item;
    item.path = "BUGS.md";
    item.line = lower;
    item.kind = ItemKind::bug;
    item.form = ItemForm::headerNested;
    item.status = done ? ItemStatus::done : ItemStatus::open;
    item.block = LineRange{lower, upper};
    return item;
}

QString joined(const QStringList& lines)
{
    // The last line gets a terminator too, so the tables can list plain lines.
    return lines.join(u'\n') + u'\n';
}

std::expected<Edit, Refusal> move(const QString& text, qsizetype lower, qsizetype upper,
                                  bool toClosed)
{
    // The status follows from the direction: a block going to the closed section starts out open,
    // and the other way round. The refusals for a block that is already there therefore need
    // blockItem with a status of their own.
    return BlockMover::move(blockItem(lower, upper, !toClosed), toClosed, TextLines(text));
}

}  // namespace

TEST(BlockMover, MovesBlocksBetweenSections)
{
    // A level-2 heading such as ## ✅ Done is taken as the closed section, while ## Fixed bugs and
    // ### Fixed aren't, so there a new ## Fixed is added at the end. A missing ## Open goes above
    // ## Fixed instead, below the title if there is one. A placeholder line in the target section
    // gives way to the block.
    const struct {
        const char* name;
        QStringList before;
        // The range may include trailing blank lines, as {2, 6} does with two of them. They aren't
        // carried along; at the old place one blank line is left between the neighbours.
        LineRange block;
        bool toClosed;
        QStringList after;
        // Position of the heading in the new text, after the old lines are gone. In the second
        // case it starts at 2 and ends up at 7, below the section heading, the block ### A and a
        // blank line.
        qsizetype line;
    } cases[] = {
        {"replaces the placeholder",
         {"# Bugs", "", "## Open", "", "### Crash on start", "Steps", "", "## Fixed", "",
          "_Nothing fixed yet_"},
         {4, 7},
         true,
         {"# Bugs", "", "## Open", "", "## Fixed", "", "### Crash on start", "Steps"},
         6},
        {"after the last block",
         {"## Open", "", "### B", "b", "", "## Fixed", "", "### A", "a"},
         {2, 5},
         true,
         {"## Open", "", "## Fixed", "", "### A", "a", "", "### B", "b"},
         7},
        {"separated from the next section",
         {"## Open", "", "### B", "b", "## Fixed", "### A"},
         {5, 6},
         false,
         {"## Open", "", "### B", "b", "", "### A", "", "## Fixed"},
         5},
        {"closed heading with decoration",
         {"## Open", "### A", "", "## ✅ Done", "", "### Z"},
         {1, 3},
         true,
         {"## Open", "", "## ✅ Done", "", "### Z", "", "### A"},
         6},
        {"neither Fixed bugs nor a level-3 Fixed is a target",
         {"## Fixed bugs", "### Fixed", "## Open", "### A", "a"},
         {3, 5},
         true,
         {"## Fixed bugs", "### Fixed", "## Open", "", "## Fixed", "", "### A", "a"},
         6},
        {"last block without a closed section",
         {"## Open", "", "### A", "a", "", "### B", "b", ""},
         {5, 8},
         true,
         {"## Open", "", "### A", "a", "", "## Fixed", "", "### B", "b"},
         7},
        {"only the block", {"### A", "a"}, {0, 2}, true, {"## Fixed", "", "### A", "a"}, 2},
        {"reopen below the title",
         {"# Bugs", "", "## Fixed", "", "### A", "a"},
         {4, 6},
         false,
         {"# Bugs", "", "## Open", "", "### A", "a", "", "## Fixed"},
         4},
        {"reopen at the top",
         {"## Fixed", "### A"},
         {1, 2},
         false,
         {"## Open", "", "### A", "", "## Fixed"},
         2},
        {"two blank lines after, one before: one stays",
         {"## Open", "", "### A", "a", "", "", "### C", "c", "## Fixed", "", "_None_"},
         {2, 6},
         true,
         {"## Open", "", "### C", "c", "## Fixed", "", "### A", "a"},
         6},
        {"blank above missing: trailing blanks stay behind",
         {"## Open", "### A", "a", "", "### C", "## Fixed"},
         {1, 4},
         true,
         {"## Open", "", "### C", "## Fixed", "", "### A", "a"},
         5},
    };
    for (const auto& c : cases) {
        const auto edit = move(joined(c.before), c.block.lower, c.block.upper, c.toClosed);
        // Has to end the test on a refusal, because edit is dereferenced right after.
        ASSERT_TRUE(edit.has_value()) << c.name;
        EXPECT_EQ(edit->text, joined(c.after)) << c.name;
        EXPECT_EQ(edit->line, c.line) << c.name;
    }
}

TEST(BlockMover, ReopenKeepsFrontMatterFirst)
{
    const QString plain = joined({"---", "title: Bugs", "---", "## Fixed", "", "### A", "a"});
    const auto edit = move(plain, 5, 7, false);
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->text,
              joined({"---", "title: Bugs", "---", "## Open", "", "### A", "a", "", "## Fixed"}));
    EXPECT_EQ(edit->line, 5);
    EXPECT_EQ(MarkdownDocument(edit->text).frontMatterRange(), (LineRange{0, 3}));

    const QString titled =
        joined({"---", "title: Bugs", "---", "", "# Bugs", "", "## Fixed", "", "### A", "a"});
    const auto below = move(titled, 8, 10, false);
    ASSERT_TRUE(below.has_value());
    EXPECT_EQ(below->text, joined({"---", "title: Bugs", "---", "", "# Bugs", "", "## Open", "",
                                   "### A", "a", "", "## Fixed"}));
    EXPECT_EQ(below->line, 8);
    EXPECT_EQ(MarkdownDocument(below->text).frontMatterRange(), (LineRange{0, 3}));
}

TEST(BlockMover, KeepsTerminatorsAndByteOrderMark)
{
    // The final b has no terminator, and the block moves behind it. The separating blank line
    // therefore has to bring CRLF with it, while the file still ends without a line break and the
    // byte-order mark stays first.
    const QString crlf =
        QStringView(u"\uFEFF## Open\r\n\r\n### A\r\na\r\n\r\n## Fixed\r\n\r\n### B\r\nb")
            .toString();
    const auto edit = move(crlf, 2, 5, true);
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->text,
              QStringView(u"\uFEFF## Open\r\n\r\n## Fixed\r\n\r\n### B\r\nb\r\n\r\n### A\r\na")
                  .toString());
    EXPECT_EQ(edit->line, 7);

    // The block ended the file without a terminator; the file keeps ending with one.
    const auto last = move("## Fixed\n\n## Open\n### A\na", 3, 5, true);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->text, "## Fixed\n\n### A\na\n\n## Open");
}

TEST(BlockMover, RefusesWithoutABlockOrWhenAlreadyThere)
{
    const TextLines lines(u"## Open\n### A\n");
    // The status would allow closing this item, but without a block there is no range of lines to
    // move.
    Item noBlock = blockItem(1, 2, false);
    noBlock.block.reset();
    EXPECT_EQ(BlockMover::move(noBlock, true, lines),
              std::unexpected(Refusal::notApplicable("It isn't a block.")));
    // The status of the item decides, not the section around it: ### A stands below ## Open here,
    // yet a done item can't be closed again.
    EXPECT_EQ(BlockMover::move(blockItem(1, 2, true), true, lines),
              std::unexpected(Refusal::notApplicable(RefusalSentence::alreadyDone.toString())));
    EXPECT_EQ(BlockMover::move(blockItem(1, 2, false), false, lines),
              std::unexpected(Refusal::notApplicable(RefusalSentence::alreadyOpen.toString())));
}

TEST(BlockMover, Placeholders)
{
    // A placeholder is a whole line in one matching pair of _ or *, with text in between; spaces
    // around it don't matter.
    for (const QString text : {"_Nothing fixed yet_", "  *None*  ", "_a_"})
        EXPECT_TRUE(BlockMover::isPlaceholder(text));
    // A placeholder gives way to a moved block, so a match that is too wide would cost real text.
    // That is why _a_b_, with the mark inside once more, doesn't count.
    for (const QString text : {"__", "_a*", "*a_", "_a_ b", "plain", "_a_b_"})
        EXPECT_FALSE(BlockMover::isPlaceholder(text)) << text.toStdString();
}
