/*
 * Checks which @handles are found in a text and where they lie. A table pairs each text with the
 * handles expected in order, repeats included and without their @. A second test checks positions,
 * which are half-open ranges in UTF-16 units that do take in the @.
 */
#include "Tags/MentionExtractor.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(MentionExtractor, FindsHandles)
{
    struct Case {
        QString text;
        QStringList handles;
    };
    // An @ directly after [ opens no handle, yet link text is searched further in, so "[ask
    // @text](@dest)" gives only "text". Trailing dots and dashes are dropped but an underscore
    // stays.
    const std::vector<Case> cases = {
        {"Ask @sam about it", {"sam"}},
        {"@sam first", {"sam"}},
        {"(@sam)", {"sam"}},
        {"[@sam]", {}},
        {"x@sam and ana@example.com", {}},
        {"@sam. @bob- @cy_ @j.doe @r2d2", {"sam", "bob", "cy_", "j.doe", "r2d2"}},
        {"@al.-. end", {"al"}},
        {"@2sam @ x @_sam", {}},
        {"@today, @Tomorrow and @yesterday. but @todays", {"todays"}},
        {s(u"\u00A0@\u00E9lodie and\t@\u05D3\u05E0\u05D4"),
         {s(u"\u00E9lodie"), s(u"\u05D3\u05E0\u05D4")}},
        {"`@code` [ask @text](@dest) [[@wiki]] ![@alt](x) @real", {"text", "real"}},
        {"@ana`x` rest", {"ana"}},
        {"@sam and @sam", {"sam", "sam"}},
        {"#tag @", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MentionExtractor::mentions(c.text), c.handles) << c.text.toStdString();
    }
}

TEST(MentionExtractor, RangesCountUtf16Units)
{
    using Match = MentionExtractor::Match;
    EXPECT_EQ(MentionExtractor::matches(u"Ask @sam about it"),
              (std::vector<Match>{{"sam", {4, 8}}}));
    // The emoji takes two units and the space one, so the first @ is at 3, not 2.
    const QString text = s(u"\U0001F600 @sam then @sam.");
    EXPECT_EQ(MentionExtractor::matches(text),
              (std::vector<Match>{{"sam", {3, 7}}, {"sam", {13, 17}}}));
    // A handle that runs into a code span stops where the span begins.
    EXPECT_EQ(MentionExtractor::matches(u"@ana`x`"), (std::vector<Match>{{"ana", {0, 4}}}));
}
