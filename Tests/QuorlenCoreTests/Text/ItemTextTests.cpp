/*
 * Checks the text forms derived from a line: whether it is struck through, what is displayed, the
 * label, and the normalized text that stays the same through edits. All of them build on finding
 * tags, and they differ in what they drop besides. The last test parses single-line documents and
 * holds the forms computed from a parsed line against those computed from its content alone. The
 * two ways must agree, so a change to one has to be matched in the other.
 */
#include "Markdown/ItemText.h"
#include "Markdown/MarkdownDocument.h"

#include "Support/TestDocuments.h"
#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(ItemText, StruckThrough)
{
    struct Case {
        QString content;
        bool struck;
    };
    // Tags and white space are set aside, and what is left must be wrapped in ~~ on both sides
    // with something in between. "~~a~~" is the shortest that passes, "~~~~" encloses nothing, and
    // any other word after the closing marks makes it false.
    const std::vector<Case> cases = {
        {"~~done thing~~ #todone", true},
        {"~~done thing~~ #todone #p1  ", true},
        {"~~~~", false},
        {"~~a~~", true},
        {"  ~~a~~  ", true},
        {"~~a~~ tail", false},
        {"~~a~~#todone", false},  // no white space before "#": not a tag, so it counts
        {"~~a #todo~~", true},
        {"plain #todo", false},
        {s(u"~~\u00E9~~"), true},
        {s(u"~~e\u0301~"), false},  // four characters: the accent joins its letter
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemText::isStruckThrough(c.content), c.struck) << c.content.toStdString();
    }
}

TEST(ItemText, Display)
{
    struct Case {
        QString line;
        QString display;
    };
    // Tags stay in the displayed text. Strike marks go only when they wrap the whole text apart
    // from tags, comment marks go even when unpaired, and each run of white space, wide and
    // no-break spaces included, becomes one space.
    const std::vector<Case> cases = {
        {"- [x] ~~Call Ana~~ #todone", "Call Ana #todone"},
        {"- [ ] keep ~~part~~ struck", "keep ~~part~~ struck"},
        {"- [ ]   spaced\t\tout  #todo ", "spaced out #todo"},
        {"## Heading ##", "Heading"},
        {"<!-- - [ ] hidden task -->", "- [ ] hidden task"},
        {"<!-- TODO: a --> and <!-- b -->", "TODO: a and b"},
        {"text -->", "text"},
        {"a <!-- b", "a b"},
        {"<!--x--><!--y-->", "xy"},
        {s(u"- [ ] \u00E9t\u00E9\u3000\u00A0word"), s(u"\u00E9t\u00E9 word")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemText::display(body(c.line)), c.display) << c.line.toStdString();
    }
}

TEST(ItemText, LabelAndNormalized)
{
    struct Case {
        QString text;
        QString label;
        QString normalized;
    };
    // The two forms drop different things. The label loses tags, mentions, dates and emphasis
    // marks but keeps ~~ and a block id. The normalized text loses tags, dates, outer strike marks
    // and a block id at the end, but keeps mentions and emphasis. A ^word in the middle is plain
    // text to both, and a date may use the digits of another script.
    const std::vector<Case> cases = {
        {"Sprint **3** #todo @ana", "Sprint 3", "Sprint **3** @ana"},
        {"~~Call Ana @2025-03-07~~ #todone ^call-ana", "~~Call Ana ~~ ^call-ana", "Call Ana"},
        {"Call Ana", "Call Ana", "Call Ana"},
        {"__init__ and @j.doe-x. done", "init and done", "__init__ and @j.doe-x. done"},
        {"ask ^not-last here", "ask ^not-last here", "ask ^not-last here"},
        {"item ^id  \t", "item ^id", "item"},
        {s(u"caf\u00E9 @\u00E9lodie #p1"), s(u"caf\u00E9"), s(u"caf\u00E9 @\u00E9lodie")},
        {s(u"due @\u0662\u0660\u0662\u0665-\u0660\u0663-\u0660\u0667 x"), "due x", "due x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemText::label(c.text), c.label) << c.text.toStdString();
        EXPECT_EQ(ItemText::normalized(c.text), c.normalized) << c.text.toStdString();
    }
}

TEST(ItemText, NormalizedSurvivesEdits)
{
    // Tagging, striking, dating, doubling a space or adding a block id must all lead back to the
    // same text, so an item can be matched before and after such an edit.
    const QString base = ItemText::normalized(u"Call Ana");
    for (const char* edited : {"Call Ana #todo", "~~Call Ana~~ #todone", "Call  Ana @2025-03-07",
                               "Call Ana ^call-ana", "#p1 Call Ana #snooze/2025-03-07"}) {
        EXPECT_EQ(ItemText::normalized(QString::fromUtf8(edited)), base) << edited;
    }
}

TEST(ItemText, RemovingTags)
{
    EXPECT_EQ(ItemText::removingTags(u"no tags here: a#b [x](#y)"), "no tags here: a#b [x](#y)");
    // Only the tag itself is cut out. The spaces on both sides stay, which is why two remain
    // between "buy" and "milk".
    EXPECT_EQ(ItemText::removingTags(u"#todo buy #p1 milk #x"), " buy  milk ");
    // The # is at unit 3 but is the third code point, index 2, so cutting by code point index
    // would remove the wrong characters.
    const QString emoji = s(u"\U0001F600 #x \U0001F600 y");
    EXPECT_EQ(ItemText::removingTags(emoji), s(u"\U0001F600  \U0001F600 y"));
}

// A line's anchor text and heading label come from the tags the line holds where they are its
// content's own; they must equal what the content gives when its tags are found again.
TEST(ItemText, LineFormsAgreeWithContentForms)
{
    // Several markers hold characters that could upset the masks if the whole line were searched.
    // In "- [`] `#a ` #b" the backtick in the brackets would pair with the next one and lay #a
    // open, while in the text after the marker #a sits inside a code span.
    const QStringList lines = {
        "- [ ] Buy milk #todo #p1  @ana",
        "- [x] done ~~thing~~ #todone @2024-05-01 ^block-1",
        "  * [-] [link](http://x.org/#a) `code #x` #real",
        "1. [?] odd mark #tag",
        "- [`] `#a ` #b",
        "- [\\] x](y #a) #b",
        "- [[] #a ]] #b",
        "- [ ](x #a) #b",
        "-\t#first\ttabbed  #second",
        "## Heading #todo ##",
        "### Heading **bold** __under__ #p2 @ana   ",
        "#   #only #tags #",
        "# \u00E9t\u00E9 #todo",
        s(u"  plain line #todo \u3000"),
        s(u" \u0301#a plain"),
        s(u"\u00E9 word #tag \u00E9"),
        s(u"\U0001F600 #x [\U0001F600](#y) #z"),
        // Lines already their own normal form, and near misses of it.
        "a line that is already collapsed",
        "# Its own label",
        "## Two  spaces #todo",
        "- \tleading tab #todo",
        "trailing space #todo ",
        "## snake_case heading",
        "## a*b heading",
        "## mail @ana heading",
        "### a ~ b ^c",
        "plain ^block-1",
        s(u"- caf\u00E9 na\u00EFve #todo"),
        s(u"a \u0915\u093F b #todo"),
        s(u"## \u0915\u093F heading"),
        s(u"## heading \u0915\u093F"),
        s(u"x\u00A0y #todo"),
        s(u"- \U0001F600 at the start"),
        "   ",
        "",
        "#",
        "```",
    };
    for (const QString& text : lines) {
        const MarkdownDocument document(text);
        ASSERT_EQ(document.count(), text.isEmpty() ? 0 : 1);
        // Empty text makes a document without lines, so there is no document[0] to look at.
        if (document.count() == 0) continue;
        const MarkdownLine& line = document[0];
        EXPECT_EQ(ItemText::normalized(line), ItemText::normalized(line.content()))
            << text.toStdString();
        // Only lines parsed as headings have a heading text, so for the others the normalized form
        // alone is compared.
        if (line.heading) {
            EXPECT_EQ(ItemText::headingLabel(line), ItemText::label(line.heading->text))
                << text.toStdString();
        }
    }
}
