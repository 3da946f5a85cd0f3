/*
 * Pins down which #tags a text holds, where they lie, and what role and priority their names
 * carry. The extractor tests send text past masks for code spans, links and wiki links, which hide
 * a # from the search. A second, simpler scanner over whole code points serves as a yardstick for
 * the one that works on UTF-16 units. The later tests build tags and names by hand and follow the
 * path from raw text to lower-case name, role and priority. Tag ranges are half-open and include
 * the #, while the raw text leaves it out.
 */
#include "Tags/TagExtractor.h"

#include "Support/TestDocuments.h"
#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

// A # opens a tag at the start of the text or after white space, ( or [. The body runs to the
// first character that is not alphabetic, numeric, -, / or _, so "#it's" gives "it". A body of
// ASCII digits alone, as in #123, is no tag, but #2024-05 is one.
TEST(TagExtractor, FindsTagsHonouringEveryMask)
{
    struct Case {
        QString text;
        QStringList raws;
    };
    // Link text stays searchable, while a destination, a reference label and a whole image are
    // hidden. A backtick run closes only on a run of the same length, and a lone one hides
    // nothing. An open [[ hides everything up to the next ]], even across another [[, so
    // "[[unclosed #a then [[Page]] #b" gives only "b".
    const std::vector<Case> cases = {
        {"Buy milk #todo #p1", {"todo", "p1"}},
        {"Call Ana #Todo.", {"Todo"}},
        {"see issue #123 and #q3", {"q3"}},
        {"a#b, C# and x#y", {}},
        {"(#idea) and [#bug]", {"idea", "bug"}},
        {"#todo", {"todo"}},
        {"#1a #2024-05 #2024", {"1a", "2024-05"}},
        {"#p1, then", {"p1"}},
        {"#wip- and #a/b/c and #snake_case", {"wip-", "a/b/c", "snake_case"}},
        {"#snooze/2025-03-07", {"snooze/2025-03-07"}},
        {"##double", {}},
        {"# Heading", {}},
        {"a\t#tab and\u00A0#nbsp", {"tab", "nbsp"}},
        {s(u"#caf\u00E9 #\u05D0\u05D1 #x\u00BD #\U0001F600"),
         {s(u"caf\u00E9"), s(u"\u05D0\u05D1"), s(u"x\u00BD")}},
        {"#it's #a:b #a.b", {"it", "a", "a"}},
        // Code spans.
        {"`#notatag` then #real", {"real"}},
        {"``#x ` y`` #z", {"z"}},
        {"` #x after a lone backtick", {"x"}},
        {"``` #a `` #b ``` #c", {"c"}},
        {"`` #a ` #b ` #c", {"a", "c"}},
        // Links and images.
        {"[#todo fix](notes/page.md)", {"todo"}},
        {"[Jump](#setup)", {}},
        {"[Jump][#label] #after", {"after"}},
        {"![#pic](image.png)", {}},
        {"![#pic] #free", {"pic", "free"}},
        {"\\[x](#a) #b", {"a", "b"}},
        {"[x](#a `)` #b) #c", {"c"}},
        {"[x](#a \\) #b) #c", {"c"}},
        {"[unclosed (#a", {"a"}},
        // Wiki links and embeds.
        {"[[Page#heading]] and ![[#embed]]", {}},
        {"[[unclosed #a then [[Page]] #b", {"b"}},
        {"[[open #a with no closing brackets", {"a"}},
        {"[[]] #a", {"a"}},
        {"[[a]] [[b #c", {"c"}},
        {"`[[` #a ]]", {"a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raws(TagExtractor::tags(c.text)), c.raws) << c.text.toStdString();
    }
}

TEST(TagExtractor, RangesCountUtf16Units)
{
    // Counted in units, the first # is at 3 because the emoji takes two. The second visible tag
    // starts at 15 and ends at 19, the size of the text. The #y between them is a link destination
    // and yields nothing.
    const QString text = s(u"\U0001F600 #x [\U0001F600](#y) #\u00E9\U0001D7D8");
    const std::vector<Tag> tags = TagExtractor::tags(text);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].raw, "x");
    EXPECT_EQ(tags[0].range, (Tag::Range{3, 5}));
    // Another emoji and a masked destination lie before the second tag; its body ends with a
    // mathematical digit that takes two units.
    EXPECT_EQ(tags[1].raw, s(u"\u00E9\U0001D7D8"));
    EXPECT_EQ(tags[1].range.lower, text.indexOf(s(u"#\u00E9")));
    EXPECT_EQ(tags[1].range.upper, text.size());
    // Cutting a tag's range out of the text must give back the # and the raw text exactly, which
    // ties the range and the raw text to each other.
    for (const Tag& tag : tags) {
        EXPECT_EQ(text.mid(tag.range.lower, tag.range.size()), tag.description());
    }
}

TEST(TagExtractor, PriorityDigitsOfAnyScript)
{
    // A full-width four and an Arabic-Indic three; a lone surrogate before them is harmless.
    const std::vector<Tag> tags = TagExtractor::tags(s(u"\xD800 #p\uFF14 and #p\u0663 #p\uFF15"));
    // The asserted size guards the indexing below. All three are tags, since only ASCII digits
    // count towards the all-digits rule and each body starts with "p" anyway. The full-width five
    // is above p4, so the last one falls back to a plain category.
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0].role(), TagRole(Priority::p4));
    EXPECT_EQ(tags[1].role(), TagRole(Priority::p3));
    EXPECT_EQ(tags[2].role(), TagRole::Kind::category);
    EXPECT_EQ(tags[0].range, (Tag::Range{2, 5}));
}

TEST(TagExtractor, MasksFlagScalars)
{
    // Each mask holds one flag per code point, and the expected patterns line up with this text
    // character by character. The code mask is computed first because the link and wiki link masks
    // take it as input.
    const QString text = s(u"`a` [t](d) ![i](p) [[w]]");
    const std::vector<Unicode::Scalar> scalars = Unicode::scalars(text);
    const std::vector<bool> code = TagExtractor::codeSpanMask(scalars);
    const auto pattern = [&](const std::vector<bool>& mask) {
        QString out;
        for (bool b : mask) out += b ? u'x' : u'.';
        return out;
    };
    EXPECT_EQ(pattern(code), "xxx.....................");
    // For a link only the (d) part is flagged, positions 7 to 9, so its text can still hold tags.
    // For an image everything from the ! to the closing parenthesis is flagged, positions 11 to
    // 17.
    EXPECT_EQ(pattern(TagExtractor::linkMask(scalars, code)), ".......xxx.xxxxxxx......");
    EXPECT_EQ(pattern(TagExtractor::wikiLinkMask(scalars, code)), "...................xxxxx");
    // The skip mask flags a position when at least one of the three masks above does.
    EXPECT_EQ(pattern(TagExtractor::skipMask(scalars)), "xxx....xxx.xxxxxxx.xxxxx");
}

// `tags` scans UTF-16 units and masks over units; what it finds must be what a scan of the
// text's scalars with the scalar masks finds.
TEST(TagExtractor, UnitScanAgreesWithScalarScan)
{
    // The yardstick walks code points, so a surrogate pair is one step, and turns indexes into
    // unit offsets only when a tag is recorded. It shares the masks with the extractor's public
    // interface but does its own matching of openers and bodies.
    const auto byScalars = [](const QString& text) {
        const std::vector<Unicode::Scalar> s = Unicode::scalars(text);
        const std::vector<bool> skip = TagExtractor::skipMask(s);
        const auto n = static_cast<qsizetype>(s.size());
        const auto at = [&](qsizetype i) { return s[static_cast<size_t>(i)].value; };
        // The index one past the last code point has no entry of its own. It maps to the size of
        // the text, so a tag that ends the text gets a proper upper bound.
        const auto offset = [&](qsizetype i) {
            return i < n ? s[static_cast<size_t>(i)].offset : text.size();
        };
        const auto body = [](char32_t c) {
            return c == U'-' || c == U'/' || c == U'_' || Unicode::isAlphabetic(c) ||
                   Unicode::hasNumericType(c);
        };
        std::vector<Tag> found;
        for (qsizetype i = 0; i < n;) {
            // The test for index 0 comes first, which keeps at(i - 1) from reading before the
            // start.
            const bool opens = i == 0 || at(i - 1) == U'(' || at(i - 1) == U'[' ||
                               Unicode::isWhiteSpace(at(i - 1));
            if (at(i) != U'#' || skip[static_cast<size_t>(i)] || !opens) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            bool digits = true;
            // A masked position ends the body just as a foreign character does. The digits flag
            // stays true only while each character is an ASCII digit, so "#1" followed by an
            // Arabic-Indic three still counts as a tag.
            while (end < n && !skip[static_cast<size_t>(end)] && body(at(end))) {
                digits = digits && at(end) >= U'0' && at(end) <= U'9';
                ++end;
            }
            // An empty body or one of plain digits is refused. In "##double" the first # has an
            // empty body, and the second follows a #, which is no opener.
            if (end == i + 1 || digits) {
                ++i;
                continue;
            }
            // The + 1 and - 1 leave the # out of the raw text. For a tag at units 3 to 5 this
            // takes one unit from 4, while the range keeps 3 to 5.
            found.push_back(Tag{text.mid(offset(i) + 1, offset(end) - offset(i) - 1),
                                {offset(i), offset(end)}});
            // Scanning resumes at the character that ended the body. In "#c#d" that is the second
            // #, which follows a letter and so opens nothing.
            i = end;
        }
        return found;
    };
    // These texts put characters of two units, lone surrogates and combining marks next to tags,
    // brackets and backticks. There an index in code points and an offset in units drift apart,
    // and a mix-up of the two would show as a shifted range or a missing tag.
    const QStringList texts = {
        s(u"\U0001F600#a \U0001F600 #b\U0001D400c #\U0001D7D8"),
        s(u"`\U0001F600` #a `\U0001F600 #b` #c"),
        s(u"[\U0001F600](#a \U0001F600) #b [x][\U0001F600 #c] #d"),
        s(u"!\U0001F600[x](#a) \U0001F600![y](#b) #c"),
        s(u"[[\U0001F600#a]] #b [[\U0001F600"),
        s(u"[[\U0001F600]] #a [[\U0001F600]"),
        s(u"[x](\\\U0001F600) #a) #b"),
        s(u"\\\U0001F600[x](#a) #b"),
        s(u"\xD800#a \xDC00#b \xD800 #c#d \xDBFF\xDFFF #e\xD800 #f\xDC00"),
        s(u"#\u00E9\u0301 \u3000#a\u2003#b\u00A0#c \u0301#d #1\u0663 #\u0663"),
        s(u"- [ ] task #todo [link](http://x.org/#a) `code #x` #p1"),
        s(u"[`]` #a](#b) ``#c` #d``` #e"),
        s(u"[a [b] c](x #a (y) #b) #c"),
        s(u"[[a]]#b [[#c]] ![[#d]] #e"),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(TagExtractor::tags(text), byScalars(text)) << text.toStdString();
    }
}

TEST(Tag, NameRoleDescriptionAndEquality)
{
    const Tag a{"TODO", {0, 5}};
    EXPECT_EQ(a.name(), "todo");
    EXPECT_EQ(a.role(), TagRole::Kind::todo);
    EXPECT_EQ(a.description(), "#TODO");
    EXPECT_NE(a, (Tag{"todo", {0, 5}}));
    EXPECT_NE(a, (Tag{"TODO", {1, 6}}));
    EXPECT_EQ(a, (Tag{"TODO", {0, 5}}));
    EXPECT_EQ(qHash(a), qHash(Tag{"TODO", {0, 5}}));
    EXPECT_EQ((Tag{s(u"\u0130dea"), {0, 6}}).name(), s(u"i\u0307dea"));  // full lower-casing
}

TEST(TagRole, RolesOfNames)
{
    using K = TagRole::Kind;
    struct Case {
        const char16_t* name;
        TagRole role;
    };
    const std::vector<Case> cases = {
        {u"todo", K::todo},
        {u"todos", K::todo},
        {u"todone", K::todone},
        {u"todones", K::todone},
        {u"idea", K::idea},
        {u"ideas", K::idea},
        {u"ideation", K::idea},
        {u"principle", K::principle},
        {u"principles", K::principle},
        {u"bug", K::bug},
        {u"bugs", K::bug},
        {u"focus", K::focus},
        {u"snooze", K::snooze},
        {u"snoozed", K::snooze},
        {u"future", K::snooze},
        {u"fail", K::fail},
        {u"triage", K::triage},
        {u"snooze/2025-03-07", K::snooze},
        {u"future/2026-01-01", K::snooze},
        {u"snoozed/anything", K::snooze},
        {u"snooze/", K::snooze},
        {u"todo/later", K::category},
        {u"p0", Priority::p0},
        {u"p4", Priority::p4},
        {u"p5", K::category},
        {u"p10", K::category},
        {u"P1", K::category},
        {u"p-1", K::category},
        {u"TODO", K::category},
        {u"my-project", K::category},
        {u"p\uFF14", Priority::p4},
        {u"p\u0663", Priority::p3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TagRole::make(QStringView(c.name)), c.role)
            << QString::fromUtf16(c.name).toStdString();
    }
    // Tag::role goes through the lower-case name, so capitals that make would turn into a category
    // are recognised here.
    EXPECT_EQ((Tag{"TODONES", {0, 8}}).role(), K::todone);
    EXPECT_EQ((Tag{"P2", {0, 3}}).role(), TagRole(Priority::p2));
    EXPECT_EQ(TagRole(Priority::p2).priority(), Priority::p2);
    EXPECT_NE(TagRole(Priority::p2), TagRole(Priority::p3));
    EXPECT_EQ(TagRole(K::todo).priority(), std::nullopt);
    EXPECT_TRUE(TagRole(K::snooze).isLifecycle());
    EXPECT_TRUE(TagRole(Priority::p0).isLifecycle());
    EXPECT_FALSE(TagRole(K::category).isLifecycle());
    // These are the names that may stand before a slash in the table above.
    EXPECT_EQ(TagRole::snoozeNames(), (QSet<QString>{"snooze", "snoozed", "future"}));
}

TEST(Priority, FromTagAcceptsAnyScriptsWholeNumbers)
{
    struct Case {
        const char16_t* name;
        std::optional<Priority> priority;
    };
    // A priority is a bare "p" followed by exactly one character whose numeric value is a whole
    // number from 0 to 4, in whatever script. Two digits, a letter, a fraction or a combining mark
    // give no priority.
    const std::vector<Case> cases = {
        {u"p0", Priority::p0},
        {u"p3", Priority::p3},
        {u"p4", Priority::p4},
        {u"p\uFF14", Priority::p4},  // full-width four
        {u"p\u0663", Priority::p3},  // Arabic-Indic three
        {u"p\u0967", Priority::p1},  // Devanagari one
        {u"p\u2163", Priority::p4},  // Roman numeral four
        {u"p5", std::nullopt},
        {u"p\uFF15", std::nullopt},
        {u"P1", std::nullopt},
        {u"p12", std::nullopt},
        {u"p", std::nullopt},
        {u"pa", std::nullopt},
        {u"p\u00BD", std::nullopt},   // a fraction has no whole-number value
        {u"p1\u0301", std::nullopt},  // a digit with a combining mark is not a digit
        {u"p\u0308"
         u"1",
         std::nullopt},  // the first character must be a bare "p"
        {u"q1", std::nullopt},
        {u"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Priority::fromTag(QStringView(c.name)), c.priority)
            << QString::fromUtf16(c.name).toStdString();
    }
}

TEST(Priority, RawValuesOrderAndTags)
{
    EXPECT_LT(Priority(Priority::p0), Priority(Priority::p4));
    EXPECT_EQ(Priority::fromRaw(2), Priority::p2);
    EXPECT_EQ(Priority::fromRaw(5), std::nullopt);
    EXPECT_EQ(Priority::fromRaw(-1), std::nullopt);
    QStringList tags;
    // Counting along with the loop checks that allCases runs in raw order from 0 without gaps.
    int raw = 0;
    for (Priority p : Priority::allCases()) {
        EXPECT_EQ(p.toRaw(), raw++);
        tags << p.tag();
    }
    EXPECT_EQ(tags, (QStringList{"p0", "p1", "p2", "p3", "p4"}));
}
