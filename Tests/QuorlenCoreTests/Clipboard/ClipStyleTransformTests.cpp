/*
 * Checks the transforms that rewrite text for a certain target or style: plain text, slack, notion
 * and typography. Each test feeds a table of inputs to one transform and compares the exact
 * result. Code is the rule they share: the contents of fenced blocks come through unchanged,
 * whatever markers they hold.
 */
#include "Clipboard/ClipTransform.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

struct Case {
    const char16_t* in;
    const char16_t* out;
};

}  // namespace

TEST(ClipStyles, Plain)
{
    // Markers are removed just where they act as markup: underscores inside a word and asterisks
    // between spaces stay. A heading loses its marks but keeps its indentation, while list, quote
    // and table signs remain. Fence lines are dropped.
    const std::vector<Case> cases = {
        {u"**bold** and *it* and `code`", u"bold and it and code"},
        {u"see [docs](https://x.org/a) now", u"see docs now"},
        {u"![alt text](img.png)", u"alt text"},
        {u"  ## Heading", u"  Heading"},
        {u"__b__ _i_", u"b i"},
        {u"snake_case_name", u"snake_case_name"},
        {u"2 * 3 * 4", u"2 * 3 * 4"},
        {u"- item **x**\n> quote\n| a |", u"- item x\n> quote\n| a |"},
        {u"before\n```\n**kept** # x\n```\nafter *y*", u"before\n**kept** # x\nafter y"},
        {u"a\r\nb", u"a\nb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipTransforms::plain(c.in), s(c.out)) << s(c.in).toStdString();
}

TEST(ClipStyles, Slack)
{
    // Bold becomes a single asterisk, which is also the Markdown sign for italic, so a converted
    // bold must not be read again and turned into "_bold_". Headings turn bold only when the "#"
    // is at the margin. Double underscores and links stay as written.
    const std::vector<Case> cases = {
        {u"# Title", u"*Title*"},
        {u"## Title  ", u"*Title*"},
        {u"a **bold** b", u"a *bold* b"},
        {u"a *it* b", u"a _it_ b"},
        {u"***both***", u"_*both*_"},
        {u"___both___", u"_*both*_"},
        {u"~~gone~~", u"~gone~"},
        {u"`**x**` **y**", u"`**x**` *y*"},
        {u" # not heading **b**", u" # not heading *b*"},
        {u"__b__ _i_ [l](u)", u"__b__ _i_ [l](u)"},
        {u"```\n**x**\n```", u"```\n**x**\n```"},
        {u"\u0001x\u0002", u"*x*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipTransforms::slack(c.in), s(c.out)) << s(c.in).toStdString();
}

TEST(ClipStyles, Notion)
{
    const std::vector<Case> cases = {
        {u"> [!warning] Mind the gap", u"> **Warning:** Mind the gap"},
        {u"> [!warning]", u"> **Warning**"},
        {u">[!NOTE]- Folded", u">**Note:** Folded"},
        {u"see [[Page|the page]]", u"see the page"},
        {u"see [[Page]]", u"see Page"},
        {u"img ![[pic.png]] here", u"img  here"},
        {u"Buy milk #todo", u"Buy milk"},
        {u"x #todos #p2 #p5 #snoozed/2025-01-01 #focus", u"x #p5"},
        {u"#idea first", u" first"},
        {u"#todoist stays", u"#todoist stays"},
        {u"```\n[[Keep]] #todo\n```", u"```\n[[Keep]] #todo\n```"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipTransforms::notion(c.in), s(c.out)) << s(c.in).toStdString();
}

TEST(ClipStyles, Typography)
{
    // Double hyphens win over arrows: in "x-->y" the hyphens become a dash and the ">" is left
    // alone. A quote opens at the start of a line or after a space, a bracket or a dash; elsewhere
    // it closes, which also makes the apostrophe in "don't" right.
    const std::vector<Case> cases = {
        {u"He said \"hi\".", u"He said \u201Chi\u201D."},
        {u"don't", u"don\u2019t"},
        {u"('quoted')", u"(\u2018quoted\u2019)"},
        {u"a -- b", u"a \u2014 b"},
        {u"wait...", u"wait\u2026"},
        {u"a -> b <- c", u"a \u2192 b \u2190 c"},
        {u"x-->y <--z", u"x\u2014>y <\u2014z"},
        {u"--\"a\"", u"\u2014\u201Ca\u201D"},
        {u"\"start", u"\u201Cstart"},
        {u"`don't -- x` don't", u"`don't -- x` don\u2019t"},
        {u"```\n\"a\" -- b\n```", u"```\n\"a\" -- b\n```"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipTransforms::typography(c.in), s(c.out)) << s(c.in).toStdString();
}
