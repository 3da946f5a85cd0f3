/*
 * Checks how tags spread from a file's title, bare tag lines and headings to the items below them.
 * Building TagLevels from a document collects the file's tags and one block per heading with
 * inheritable tags. The inherited method then gathers tags for an item from the innermost block
 * outwards and the file last, leaving out those that covers says are already spoken for, and apply
 * stores the result in the items.
 */
#include "Parsers/TagLevels.h"
#include "Parsers/TaggedLinesParser.h"

#include "Support/TestDocuments.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// An item on `line` with that line's own tags.
Item itemOn(const MarkdownDocument& document, qsizetype line)
{
    Item item;
    item.path = "notes.md";
    item.line = line;
    item.text = document[line].text;
    item.tags = document[line].tags;
    return item;
}

QStringList inheritedRaws(const TagLevels& levels, const MarkdownDocument& document, qsizetype line)
{
    return raws(levels.inherited(itemOn(document, line)));
}

}  // namespace

TEST(TagLevels, IsBare)
{
    // A bare line holds tags and whitespace alone, starting in the first column. Such a line
    // speaks for the whole file, so one extra word or code span has to disqualify it.
    const std::vector<std::pair<QString, bool>> cases = {
        {"#p1 #home", true},
        {"#p1   #home  ", true},
        {"#p1 call mum", false},
        {"# Title #p1", false},
        {" #p1", false},  // must start with "#"
        {"#", false},
        {"", false},
        {"#p1 `#code`", false},
    };
    for (const auto& [text, bare] : cases)
        EXPECT_EQ(TagLevels::isBare(MarkdownLine(0, text, MarkdownLine::Region::body)), bare)
            << text.toStdString();
}

TEST(TagLevels, CollectsFileTagsAndBlocks)
{
    const auto document = doc({
        "- above the title",           // 0
        "# Groceries #p2 #todo",       // 1
        "- milk",                      // 2
        "## Urgent #p1",               // 3
        "### Today #p0 #idea",         // 4
        "- bread",                     // 5
        "### Later",                   // 6
        "- jam",                       // 7
        "## Home #house",              // 8
        "- mop #House",                // 9
        "- desk #work",                // 10
        "#p3 #errands",                // 11
        "- #p4",                       // 12
        "```",                         // 13
        "#p4 #coded",                  // 14
        "```",                         // 15
        "# Later #p4",                 // 16
        "- pay #focus",                // 17
        "## Trip #snooze/2025-04-01",  // 18
        "- book #snooze",              // 19
        "- pack",                      // 20
    });
    const TagLevels levels(document);
    EXPECT_EQ(raws(levels.file), (QStringList{"p2", "p3", "errands"}));
    ASSERT_EQ(levels.blocks.size(), 5u);
    EXPECT_EQ(levels.blocks[0], (TagLevels::Block{4, 3, 6, {document[4].tags[0]}}));
    EXPECT_EQ(levels.blocks[1].line, 3);
    EXPECT_EQ(levels.blocks[1].end, 8);
    EXPECT_EQ(levels.blocks[2].line, 8);
    EXPECT_EQ(levels.blocks[2].end, 16);
    EXPECT_EQ(levels.blocks[3].line, 18);
    EXPECT_EQ(levels.blocks[3].end, 21);
    EXPECT_EQ(levels.blocks[4].line, 16);
    EXPECT_EQ(levels.blocks[4].level, 1);
    EXPECT_EQ(levels.blocks[4].end, 21);

    EXPECT_EQ(inheritedRaws(levels, document, 0),
              (QStringList{"p2", "errands"}));  // above the title
    // The file also holds p3, but p2 comes first and covers it, as an item takes one priority at
    // most.
    EXPECT_EQ(inheritedRaws(levels, document, 2), (QStringList{"p2", "errands"}));
    EXPECT_EQ(inheritedRaws(levels, document, 5), (QStringList{"p0", "errands"}));  // deepest first
    EXPECT_EQ(inheritedRaws(levels, document, 7), (QStringList{"p1", "errands"}));
    EXPECT_EQ(inheritedRaws(levels, document, 9),
              (QStringList{"p2", "errands"}));  // #House covers #house
    EXPECT_EQ(inheritedRaws(levels, document, 10), (QStringList{"house", "p2", "errands"}));
    EXPECT_EQ(inheritedRaws(levels, document, 12), (QStringList{"house", "errands"}));  // own #p4
    EXPECT_EQ(inheritedRaws(levels, document, 17),
              (QStringList{"errands"}));  // focus takes no priority
    EXPECT_EQ(inheritedRaws(levels, document, 19), (QStringList{"p4", "errands"}));
    EXPECT_EQ(inheritedRaws(levels, document, 20),
              (QStringList{"snooze/2025-04-01", "p4", "errands"}));
    // A heading's own line lies outside its own block; its own #p0 covers the #p1 above.
    EXPECT_EQ(inheritedRaws(levels, document, 4), (QStringList{"errands"}));
    EXPECT_EQ(inheritedRaws(levels, document, 6), (QStringList{"p1", "errands"}));
}

TEST(TagLevels, CoversByRole)
{
    // Both lambdas return by value, so no tag refers to the temporary line after it is gone.
    const auto tags = [](const char* text) {
        return MarkdownLine(0, QString::fromUtf8(text), MarkdownLine::Region::body).tags;
    };
    const auto one = [&](const char* text) { return tags(text).front(); };
    EXPECT_TRUE(TagLevels::covers(tags("#p3"), one("#p0")));
    EXPECT_TRUE(TagLevels::covers(tags("#focus"), one("#p0")));
    EXPECT_FALSE(TagLevels::covers(tags("#focus"), one("#snooze")));
    EXPECT_TRUE(TagLevels::covers(tags("#future"), one("#snooze/2025-01-01")));
    EXPECT_TRUE(TagLevels::covers(tags("#Work"), one("#work")));
    EXPECT_FALSE(TagLevels::covers(tags("#home"), one("#work")));
    EXPECT_FALSE(TagLevels::covers(tags("#p1"), one("#work")));
    EXPECT_FALSE(TagLevels::covers(tags("#todo"), one("#todo")));
    EXPECT_FALSE(TagLevels::covers({}, one("#p1")));
}

TEST(TagLevels, ApplyKeepsWhatItemsHoldInFront)
{
    const auto document = doc({"# List #p2 #home", "- a", "- b #p1"});
    const TagLevels levels(document);
    Item withPatternPriority = itemOn(document, 1);
    // The tag is put in before apply runs. It has to stay in front and cover the p2 from the
    // title, so that just home is added behind it.
    withPatternPriority.inheritedTags.push_back(Tag{"p4", Tag::Range{0, 0}});
    const auto items = levels.apply({withPatternPriority, itemOn(document, 2)});
    EXPECT_EQ(raws(items[0].inheritedTags), (QStringList{"p4", "home"}));
    EXPECT_EQ(raws(items[1].inheritedTags), (QStringList{"home"}));

    // Tags that give only a kind leave no file tags and no blocks, so apply has nothing to add.
    const auto plain = doc({"# List #todo", "## Part #idea", "- a"});
    const TagLevels none(plain);
    EXPECT_TRUE(none.file.empty());
    EXPECT_TRUE(none.blocks.empty());
    const auto untouched = none.apply({itemOn(plain, 2)});
    EXPECT_TRUE(untouched[0].inheritedTags.empty());
}
