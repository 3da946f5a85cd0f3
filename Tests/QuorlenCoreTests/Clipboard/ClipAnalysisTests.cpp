/*
 * Runs short texts through ClipAnalysis::of and compares the hint, the offered and suggested
 * transforms, the code look and the unindent mode. The rows also fix which finding wins when
 * several fit: rich text comes before links, and line art before wrapping. Unindenting is mostly
 * an addition to another finding and gives the hint only when nothing earlier does. The helper
 * checks for wrapped lines and Markdown are also tested directly.
 */
#include "Clipboard/ClipAnalysis.h"
#include "Clipboard/LinkCleaner.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using T = ClipTransform;

// The defaults stand for plain text without links, with unindenting suggested by default and the
// common indent removed, so a row names only what differs.
ClipAnalysis analyse(const char16_t* text, bool rich = false, bool links = false,
                     bool byDefault = true, UnindentMode mode = UnindentMode::common)
{
    return ClipAnalysis::of(text, rich, links, byDefault, mode, LinkCleaner::defaults());
}

// The offered list is compared in order, the suggested ones as a set. An empty hint means that
// none is expected.
struct Expected {
    std::optional<const char*> hint;
    std::vector<T> offered;
    ClipTransformSet suggested;
    bool code = false;
    UnindentMode mode = UnindentMode::common;
};

// The text here only labels a failure; it is not analysed.
void expect(const ClipAnalysis& a, const Expected& e, const char16_t* text)
{
    const std::string what = s(text).toStdString();
    EXPECT_EQ(a.hint, e.hint ? std::optional<QString>(QString::fromUtf8(*e.hint)) : std::nullopt)
        << what;
    EXPECT_EQ(a.offered, e.offered) << what;
    EXPECT_EQ(a.suggested, e.suggested) << what;
    EXPECT_EQ(a.looksLikeCode, e.code) << what;
    EXPECT_EQ(a.unindent.toRaw(), e.mode.toRaw()) << what;
}

}  // namespace

TEST(ClipAnalysisTest, Links)
{
    // Only utm_source counts as tracking; a link with just b=1 has nothing to clean.
    expect(analyse(u"https://x.org/a?utm_source=n&b=1"),
           {"Link with tracking", {T::cleanLink}, {T::cleanLink}}, u"tracking");
    // The line break at the end doesn't stop the text from being a link.
    expect(analyse(u"https://x.org/a?b=1\n"), {"Link", {}, {}}, u"link");
    // The whole text must be the link; one inside a sentence gives nothing.
    expect(analyse(u"see https://x.org/a?utm_source=n"), {std::nullopt, {}, {}}, u"sentence");
    // The rich flag wins over the link, so cleaning isn't even offered.
    expect(analyse(u"https://x.org/a?utm_source=n", true),
           {"Rich text", {T::markdown, T::plain, T::typography}, {T::markdown}}, u"rich link");
}

TEST(ClipAnalysisTest, RichText)
{
    expect(analyse(u"Some words", true, true),
           {"Rich text with a link", {T::markdown, T::plain, T::typography}, {T::markdown}},
           u"rich with link");
    expect(analyse(u"        deeply indented\n        more", true, false),
           {"Hard-wrapped rich text",
            {T::unwrap, T::unindent, T::markdown, T::plain, T::typography},
            {T::unwrap, T::markdown, T::unindent}},
           u"rich wrapped");
    // One line can't be wrapped, and for rich text the indent alone then offers no unindenting,
    // unlike the plain text in the Unindent test.
    expect(analyse(u"        deeply indented", true),
           {"Rich text", {T::markdown, T::plain, T::typography}, {T::markdown}},
           u"rich not wrapped");
}

TEST(ClipAnalysisTest, FirstStageRows)
{
    // The prompt wins although the lines below it are aligned in columns.
    expect(analyse(u"$ ls -l\nname    size\nfoo     12"),
           {"Shell prompts", {T::stripPrompts, T::verbatim}, {T::stripPrompts}, true}, u"prompts");
    expect(
        analyse(u"a --> b\nc"),
        {"Line art or aligned text", {T::verbatim, T::unwrap, T::typography}, {T::verbatim}, true},
        u"art");
    expect(
        analyse(u"  a    b\n  c    d"),
        {"Line art or aligned text", {T::verbatim, T::unwrap, T::typography}, {T::verbatim}, true},
        u"indented art");
    // Only unwrapping is suggested; the Markdown conversions are offered but left to the user.
    expect(analyse(u"This is **bold** text\nwrapped here"),
           {"Hard-wrapped Markdown",
            {T::unwrap, T::markdown, T::plain, T::slack, T::typography},
            {T::unwrap}},
           u"hw md");
    expect(analyse(u"Some prose\nwrapped here"),
           {"Hard-wrapped text", {T::unwrap, T::plain, T::typography}, {T::unwrap}}, u"hw");
    expect(analyse(u"See [[Note]]"),
           {"Obsidian links and tags", {T::notion, T::slack, T::plain}, {T::notion}}, u"wiki");
    expect(analyse(u"> [!note] x"),
           {"Obsidian links and tags", {T::notion, T::slack, T::plain}, {T::notion}}, u"callout");
    // A # directly before a word is a tag; followed by a space, as in the last row, it is a
    // heading.
    expect(analyse(u"Buy milk #todo"),
           {"Obsidian links and tags", {T::notion, T::slack, T::plain}, {T::notion}}, u"tag");
    // Markdown gets a hint and offers but no suggestion.
    expect(analyse(u"# Title"), {"Markdown", {T::markdown, T::slack, T::plain, T::typography}, {}},
           u"md");
}

TEST(ClipAnalysisTest, QuotesCodeLookAndNothing)
{
    expect(analyse(u"it's -- fine"),
           {"Straight quotes and dashes", {T::typography}, {T::typography}}, u"quotes");
    // Looking like code is reported on its own, without a hint or an offer.
    expect(analyse(u"int x;"), {std::nullopt, {}, {}, true}, u"semicolon");
    expect(analyse(u"plain words"), {std::nullopt, {}, {}}, u"plain");
}

TEST(ClipAnalysisTest, HardWrapped)
{
    auto hw = [](std::initializer_list<const char16_t*> lines) {
        QStringList l;
        for (auto x : lines) l.append(s(x));
        return ClipAnalysis::isHardWrapped(l);
    };
    EXPECT_TRUE(hw({u"one", u"two"}));
    EXPECT_FALSE(hw({u"one"}));
    // Under a list item only an indented line continues it; "more" at the margin, further down,
    // does not.
    EXPECT_TRUE(hw({u"- item", u"  more"}));
    EXPECT_FALSE(hw({u"- a", u"- b"}));
    EXPECT_FALSE(hw({u"# Heading", u"prose"}));
    // The blank line parts the two, so no prose line directly follows another.
    EXPECT_FALSE(hw({u"one", u"", u"two"}));
    EXPECT_FALSE(hw({u"- item", u"more"}));
    EXPECT_TRUE(ClipAnalysis::markdown(u"a `b`"));
    EXPECT_TRUE(ClipAnalysis::markdown(u"x\n## h"));
    EXPECT_TRUE(ClipAnalysis::markdown(u"[a](b)"));
    // Neither a # without a space nor single stars make Markdown.
    EXPECT_FALSE(ClipAnalysis::markdown(u"#tag and *one* star"));
}

TEST(ClipAnalysisTest, Unindent)
{
    // Four leading spaces are enough for the code look, even with prose behind them.
    expect(analyse(u"    indented prose"), {"Indented", {T::unindent}, {T::unindent}, true},
           u"one line");
    expect(analyse(u"    indented prose\n    more prose"),
           {"Hard-wrapped text",
            {T::unwrap, T::unindent, T::plain, T::typography},
            {T::unwrap, T::unindent},
            true},
           u"two lines");
    // With the default off the offer stays, but the suggestion and its hint go.
    expect(analyse(u"    indented prose", false, false, false),
           {std::nullopt, {T::unindent}, {}, true}, u"not by default");
    // The first line has no indent, so the common indent is 0 and removing it would change
    // nothing. The mode therefore moves from common to ignoringFirstLine, which leaves the first
    // line out of the measure.
    expect(analyse(u"items:\n        - a\n        - b"),
           {"Indented after the first line",
            {T::unindent},
            {T::unindent},
            true,
            UnindentMode::ignoringFirstLine},
           u"at margin");
    // The flush mode passed in is kept, not replaced by ignoringFirstLine, and unindenting is
    // suggested although the default is off.
    expect(
        analyse(u"items:\n        - a\n        - b", false, false, false, UnindentMode::flush),
        {"Indented after the first line", {T::unindent}, {T::unindent}, true, UnindentMode::flush},
        u"flush");
    // Prose lines after the first are hard-wrapped, and that hint comes first.
    expect(analyse(u"first()\n        second()\n        third()"),
           {"Hard-wrapped text",
            {T::unwrap, T::unindent, T::plain, T::typography},
            {T::unwrap, T::unindent},
            true,
            UnindentMode::ignoringFirstLine},
           u"at margin, wrapped");
    // Two spaces after "words" are enough to add unindenting to the wrapped text.
    expect(analyse(u"words  \nnext"),
           {"Hard-wrapped text",
            {T::unwrap, T::unindent, T::plain, T::typography},
            {T::unwrap, T::unindent}},
           u"spaces hw");
    expect(analyse(u"words  "), {"Spaces at the ends", {T::unindent}, {T::unindent}}, u"spaces");
    // A single line break at the end is normal; the second one in the next row counts as space to
    // remove.
    expect(analyse(u"words\n"), {std::nullopt, {}, {}}, u"one break");
    expect(analyse(u"words\n\n"), {"Spaces at the ends", {T::unindent}, {T::unindent}},
           u"two breaks");
    // Both lines share an indent of two, yet unindenting is not offered, because line art is to be
    // kept as it stands.
    expect(
        analyse(u"  a    b\n  c    d"),
        {"Line art or aligned text", {T::verbatim, T::unwrap, T::typography}, {T::verbatim}, true},
        u"art keeps");
}
