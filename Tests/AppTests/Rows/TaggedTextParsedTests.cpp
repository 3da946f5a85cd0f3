/*
 * Parses lines into segments of words, tags and mentions and checks what each segment keeps, the
 * shown text without its chips, and the mapping between characters and code units. The later tests
 * build on that shown text: leadIn picks a word to start from when a search match lies far along
 * it, and the cache hands out one parse per text and flag. The cache is shared by the whole
 * process, so its count carries over from one test to the next.
 */
#include "Rows/TaggedTextParsed.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// One segment as a short text: "w[text|trailing]", "t[raw]" or "m[handle]".
std::string describe(const TaggedTextSegment& segment)
{
    if (const auto* words = std::get_if<TaggedTextWords>(&segment))
        return "w[" + words->text.toStdString() + "|" + words->trailing.toStdString() + "]";
    if (const auto* tag = std::get_if<Tag>(&segment)) return "t[" + tag->raw.toStdString() + "]";
    // std::get throws if the segment is neither words, tag nor mention, so a new kind of segment
    // needs a branch of its own here.
    return "m[" + std::get<TaggedTextMention>(segment).handle.toStdString() + "]";
}

std::vector<std::string> describe(const TaggedTextParsed& parsed)
{
    std::vector<std::string> out;
    for (const TaggedTextSegment& segment : parsed.segments) out.push_back(describe(segment));
    return out;
}

using Segments = std::vector<std::string>;

struct ParseCase {
    const char* line;
    bool hiding;
    Segments segments;
    const char* shown;
    bool hasChips;
};

class TaggedTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(TaggedTextParse, segmentsAndShownText)
{
    const ParseCase& c = GetParam();
    const TaggedTextParsed parsed(QString::fromUtf8(c.line), c.hiding);
    EXPECT_EQ(describe(parsed), c.segments);
    EXPECT_EQ(parsed.shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(parsed.hasChips, c.hasChips);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TaggedTextParse,
    testing::Values(
        ParseCase{"Call @ops about #p1 the plan", false,
                  Segments{"w[Call | ]", "m[ops]", "w[ about | ]", "t[p1]", "w[ the plan|]"},
                  "Call about the plan", true},
        ParseCase{"Fix #todo the leak", true, Segments{"w[Fix the leak|]"}, "Fix the leak", false},
        ParseCase{"#p1 #p2", false, Segments{"t[p1]", "w[ | ]", "t[p2]"}, "", true},
        ParseCase{"", false, Segments{}, "", false},
        ParseCase{" \t  ", false, Segments{"w[|]"}, "", false},
        ParseCase{"#todo Buy milk", true, Segments{"w[Buy milk|]"}, "Buy milk", false},
        ParseCase{"#todo Buy milk", false, Segments{"t[todo]", "w[ Buy milk|]"}, " Buy milk", true},
        ParseCase{"#ToDo", true, Segments{}, "", false},
        ParseCase{"Ship it #idea #fail now", true, Segments{"w[Ship it now|]"}, "Ship it now",
                  false},
        ParseCase{"Ends on a chip #p2   ", false, Segments{"w[Ends on a chip | ]", "t[p2]", "w[|]"},
                  "Ends on a chip", true},
        ParseCase{"a\t\tb  c\nd\u2003e", false, Segments{"w[a b c d e|]"}, "a b c d e", false}));

TEST(TaggedTextParsed, spansCarryMarkdownAndTheShownTextDropsItsMarks)
{
    const TaggedTextParsed parsed(QStringLiteral("Read **the** [docs](https://x.org) #p2"), false);
    ASSERT_EQ(parsed.segments.size(), 2u);
    const auto& words = std::get<TaggedTextWords>(parsed.segments[0]);
    EXPECT_EQ(words.trailing, QStringLiteral(" "));
    // The spans are "Read ", "the", a space and "docs", which makes index 1 the bold one. The
    // space before the chip is kept in `trailing` and not as a fifth span.
    ASSERT_EQ(words.spans.size(), 4u);
    EXPECT_TRUE(words.spans[1].bold);
    EXPECT_EQ(parsed.shown, QStringLiteral("Read the docs"));
    EXPECT_EQ(parsed.links, QStringList{QStringLiteral("https://x.org")});
    EXPECT_TRUE(parsed.hasLinks);
}

TEST(TaggedTextParsed, aWikiLinkCountsAsALinkButIsNotListed)
{
    const TaggedTextParsed parsed(QStringLiteral("See [[Meeting notes]] soon"), false);
    // hasLinks can be true while `links` is empty, so neither can stand in for the other.
    EXPECT_TRUE(parsed.hasLinks);
    EXPECT_TRUE(parsed.links.isEmpty());
}

TEST(TaggedTextParsed, shownCountsCharactersNotCodeUnits)
{
    // "é" written with a combining mark and a thumbs-up with a skin tone are one character each.
    const QString line = QStringLiteral("cafe\u0301 \U0001F44D\U0001F3FD #p1 done");
    const TaggedTextParsed parsed(line, false);
    EXPECT_EQ(parsed.shown, QStringLiteral("cafe\u0301 \U0001F44D\U0001F3FD done"));
    EXPECT_EQ(parsed.shown.size(), 15);
    EXPECT_EQ(parsed.shownBounds.characters(), 11);
    EXPECT_EQ(parsed.shownBounds.unit(3), 3);   // "é" starts after "caf"
    EXPECT_EQ(parsed.shownBounds.unit(4), 5);   // the space after it
    EXPECT_EQ(parsed.shownBounds.unit(6), 10);  // past the emoji's four units
    // Unit 10 is the space after the emoji, character 6, so unit 12, the "o" of "done", is
    // character 8. A unit inside a character maps to that character's index.
    EXPECT_EQ(parsed.shownBounds.character(12), 8);
    EXPECT_EQ(parsed.shownBounds.character(8), 5);  // inside the emoji
    const auto& last = std::get<TaggedTextWords>(parsed.segments.back());
    EXPECT_EQ(last.bounds.characters(), 5);  // " done"
}

TEST(TaggedTextParsed, leadInStartsAtAWordBeforeAMatchThatEndsPastFortyCharacters)
{
    const QString shown =
        QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    const TaggedTextParsed parsed(shown, false);
    ASSERT_EQ(parsed.shown, shown);
    // Ends at character 40: visible anyway.
    EXPECT_EQ(TaggedTextParsed::leadIn(parsed, {36, 40}), std::nullopt);
    // Ends at 41: starts at the word holding character 41 - 5 - 16 = 20 ("delta" starts at 17).
    EXPECT_EQ(TaggedTextParsed::leadIn(parsed, {36, 41}), std::optional<qsizetype>(17));
    // No space anywhere before: none.
    const TaggedTextParsed solid(QString(60, u'x'), false);
    // The match ends past 40, so the empty result comes from the missing space. An empty result
    // therefore has two causes: the match is within reach, or there is no word to start at.
    EXPECT_EQ(TaggedTextParsed::leadIn(solid, {50, 55}), std::nullopt);
}

TEST(TaggedTextParsed, leadInCountsCharacters)
{
    // Every "é" below is two units; counted in units the word start would be off by eight.
    const QString shown = QStringLiteral(
        "e\u0301e\u0301e\u0301e\u0301 e\u0301e\u0301e\u0301e\u0301 "
        "abcdefghij abcdefghij abcdefghij needle");
    const TaggedTextParsed parsed(shown, false);
    const qsizetype needle = 10 + 33;  // characters before "needle"
    // "needle" is character 43 and 43 - 16 = 27, which lies in the second "abcdefghij", starting
    // at 10 + 11 = 21. In units the needle is at 51, 51 - 16 = 35, and that word starts at 29.
    EXPECT_EQ(TaggedTextParsed::leadIn(parsed, {needle, needle + 6}), std::optional<qsizetype>(21));
}

TEST(TaggedTextParsed, theCacheKeepsOneEntryPerTextAndFlagAndStartsAgainAtTenThousand)
{
    const QString line = QStringLiteral("cache me #p1");
    const auto first = TaggedTextParsed::of(line, false);
    EXPECT_EQ(TaggedTextParsed::of(line, false), first);
    EXPECT_NE(TaggedTextParsed::of(line, true), first);

    qsizetype n = 0;
    // Loops on the count because earlier tests may have left entries behind. The running number
    // makes each filler a new key; a repeated text would be a hit and add nothing.
    while (TaggedTextParsed::knownCount() < 10'000)
        TaggedTextParsed::of(QStringLiteral("filler %1").arg(n++), false);
    EXPECT_EQ(TaggedTextParsed::knownCount(), 10'000);
    EXPECT_EQ(TaggedTextParsed::of(line, false), first);  // a hit changes nothing
    EXPECT_EQ(TaggedTextParsed::knownCount(), 10'000);
    // A new text at the limit empties the cache before it is stored, which leaves it as the one
    // entry.
    TaggedTextParsed::of(QStringLiteral("one more"), false);
    EXPECT_EQ(TaggedTextParsed::knownCount(), 1);
    EXPECT_NE(TaggedTextParsed::of(line, false), first);  // parsed again
}

}  // namespace
