/*
 * Tests the marker line that can head a copied text, and the helpers that write such text.
 * CopyMarker reads the line into its fields, removes it when it does no more than file the copy,
 * and handles scopes that are paths. CopyText writes the line and builds posts, groups and texts
 * without tags. One test sends a text through both: filed, parsed, then stripped back to the text
 * it began with.
 */
#include "Clipboard/CopyMarker.h"
#include "Clipboard/CopyText.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Wraps a literal as a present value; an absent field is written {} in the expected markers.
std::optional<QString> O(const char16_t* text)
{
    return s(text);
}

}  // namespace

TEST(CopyMarkerTest, ParsesTheMarkerLine)
{
    // Fields in order: the kind, a free part, the date, and the scope without its leading "in ".
    const CopyMarker full{s(u"Questions"), O(u"review-bot"), O(u"2025-01-31"), O(u"~/code/app")};
    // Parts are separated by middle dots and told apart by their form, so the date and the free
    // part may come in either order, as the next case shows.
    EXPECT_EQ(CopyMarker::parse(u"\u2423\u2318 Questions \u00B7 review-bot \u00B7 2025-01-31 "
                                u"\u00B7 in ~/code/app\n1. Why?"),
              full);
    EXPECT_EQ(
        CopyMarker::parse(
            u"\u2423\u2318 Questions \u00B7 2025-01-31 \u00B7 review-bot \u00B7 in ~/code/app"),
        full);
    // Blank lines and indentation before the marker are skipped, and white space after the kind is
    // trimmed.
    EXPECT_EQ(CopyMarker::parse(u"\n \t\r\n   \u2423\u2318 Triage\t\nbody"),
              (CopyMarker{s(u"Triage"), {}, {}, {}}));
    // Without a name behind it, "in" is no scope and counts as the free part.
    EXPECT_EQ(CopyMarker::parse(u"\u2423\u2318 Copy \u00B7 in "),
              (CopyMarker{s(u"Copy"), O(u"in"), {}, {}}));
    // The first date fills the date field. The second finds it taken and becomes the free part,
    // which leaves no field for "x".
    EXPECT_EQ(
        CopyMarker::parse(u"\u2423\u2318 Agents \u00B7 2025-01-01 \u00B7 2025-02-02 \u00B7 x"),
        (CopyMarker{s(u"Agents"), O(u"2025-02-02"), O(u"2025-01-01"), {}}));
    EXPECT_EQ(CopyMarker::parse(u"\u2423\u2318 Copy \u00B7  \u00B7 in Notes"),
              (CopyMarker{s(u"Copy"), {}, {}, O(u"Notes")}));
    EXPECT_EQ(CopyMarker::parse(u"\u2423\u2318 Copy\u2029x"), (CopyMarker{s(u"Copy"), {}, {}, {}}));

    // The marker has to be on the first line that is not blank, with a space after the prefix and
    // a kind of one word.
    const std::vector<const char16_t*> none = {
        u"text\n\u2423\u2318 Copy",
        u"\u2423\u2318Copy",
        u"\u2423\u2318 ",
        u"\u2423\u2318 Two words",
        u"",
        u" \n\t\n",
    };
    for (const char16_t* text : none)
        EXPECT_EQ(CopyMarker::parse(text), std::nullopt) << s(text).toStdString();
    EXPECT_EQ(CopyMarker::prefix, u"\u2423\u2318");
    EXPECT_EQ(CopyMarker::questions, u"Questions");
    EXPECT_EQ(CopyMarker::agents, u"Agents");
}

TEST(CopyMarkerTest, RemovingTheFilingLine)
{
    EXPECT_EQ(
        CopyMarker::removingFilingLine(u"\u2423\u2318 Copy \u00B7 in Notes\n\n  \nBody\nmore"),
        u"Body\nmore");
    // Blank lines before and after the marker go with it, but the indentation of the first body
    // line stays.
    EXPECT_EQ(CopyMarker::removingFilingLine(u"\n\u2423\u2318 Copy\r\n\r\n  indented"),
              u"  indented");
    // A marker of another kind says more than where to file the copy, so the text stays whole.
    EXPECT_EQ(CopyMarker::removingFilingLine(u"\u2423\u2318 Questions\nBody"),
              u"\u2423\u2318 Questions\nBody");
    EXPECT_EQ(CopyMarker::removingFilingLine(u"\u2423\u2318 Copy \u00B7 in Notes"), u"");
    EXPECT_EQ(CopyMarker::removingFilingLine(u"\u2423\u2318 Copy\n \n"), u"");
    EXPECT_EQ(CopyMarker::removingFilingLine(u"plain"), u"plain");
}

TEST(CopyMarkerTest, PathsAndExpansion)
{
    EXPECT_TRUE(CopyMarker::isPath(u"/srv/x"));
    EXPECT_TRUE(CopyMarker::isPath(u"~"));
    EXPECT_TRUE(CopyMarker::isPath(u"~/src"));
    EXPECT_FALSE(CopyMarker::isPath(u"Notes"));
    // A tilde makes a path only alone or before a slash, so another user's home is not recognised,
    // and expand leaves it as it is.
    EXPECT_FALSE(CopyMarker::isPath(u"~bob"));
    EXPECT_EQ(CopyMarker::expand(u"~", u"/home/u"), u"/home/u");
    // Slashes at the end are dropped, in names that are no path too. The root is the exception, as
    // it would become empty.
    EXPECT_EQ(CopyMarker::expand(u"~/src/", u"/home/u"), u"/home/u/src");
    EXPECT_EQ(CopyMarker::expand(u"/", u"/home/u"), u"/");
    EXPECT_EQ(CopyMarker::expand(u"Notes//", u"/home/u"), u"Notes");
    EXPECT_EQ(CopyMarker::expand(u"~bob/x", u"/home/u"), u"~bob/x");
}

TEST(CopyTextTest, FiledCopiesCarryTheAppMarker)
{
    EXPECT_EQ(CopyText::filed(u"text"), u"\u2423\u2318 Copy\ntext");
    const QString filed = CopyText::filed(u"text", QStringLiteral("Notes"));
    EXPECT_EQ(filed, u"\u2423\u2318 Copy \u00B7 in Notes\ntext");
    const auto marker = CopyMarker::parse(filed);
    // Has to stop the test on failure, because the lines below read through the optional.
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->kind, u"Copy");
    EXPECT_EQ(marker->scope, u"Notes");
    EXPECT_TRUE(marker->isFilingOnly());
    EXPECT_FALSE((CopyMarker{s(u"Questions"), {}, {}, {}}).isFilingOnly());
    EXPECT_EQ(CopyMarker::removingFilingLine(filed), u"text");
}

TEST(CopyTextTest, PostsGroupsAndUntaggedText)
{
    EXPECT_EQ(CopyText::post(u"Title", u"https://x.org/p"), u"Title\nhttps://x.org/p");
    // The title loses its tags, and without items no blank line follows it.
    EXPECT_EQ(CopyText::group(u"Plan #focus", {}), u"Plan");
    EXPECT_EQ(CopyText::group(u"Plan", {QStringLiteral("one #p1"), QStringLiteral("two")}),
              u"Plan\n\n- one\n- two");
    // The brackets around a removed tag would be left empty, so they go as well.
    EXPECT_EQ(CopyText::untagged(u"Review note (#p1)"), u"Review note");
    // Line breaks and double spaces become single spaces, which gives one line.
    EXPECT_EQ(CopyText::untagged(u"Fix the\nparser #bug  now"), u"Fix the parser now");
    // A tag inside backticks is code and stays, while spaces just inside square brackets are
    // closed up.
    EXPECT_EQ(CopyText::untagged(u"keep `#code` and [ x ] #todo"), u"keep `#code` and [x]");
}
