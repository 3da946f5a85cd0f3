#include "Text/Unicode.h"

#include "Markdown/ItemText.h"
#include "Text/TextLines.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(Unicode, ScalarProperties)
{
    EXPECT_TRUE(Unicode::isWhiteSpace(0x00A0));
    EXPECT_TRUE(Unicode::isWhiteSpace(0x3000));
    EXPECT_FALSE(Unicode::isWhiteSpace(0x200B));
    EXPECT_FALSE(Unicode::isWhiteSpace(0xFEFF));
    // Alphabetic is wider than "letter": Roman numeral letters and combining vowel signs count.
    EXPECT_TRUE(Unicode::isAlphabetic(0x2160));
    EXPECT_TRUE(Unicode::isAlphabetic(0x093E));
    EXPECT_TRUE(Unicode::isAlphabetic(U'\u00E9'));
    EXPECT_FALSE(Unicode::isAlphabetic('1'));
    EXPECT_TRUE(Unicode::hasNumericType(0x00BD));  // vulgar fraction one half
    EXPECT_TRUE(Unicode::hasNumericType(0xFF14));  // full-width four
    EXPECT_FALSE(Unicode::hasNumericType('x'));
    EXPECT_EQ(Unicode::wholeNumberValue(0xFF14), 4);
    EXPECT_EQ(Unicode::wholeNumberValue(0x0663), 3);  // Arabic-Indic three
    EXPECT_EQ(Unicode::wholeNumberValue(0x2167), 8);  // Roman numeral eight
    EXPECT_EQ(Unicode::wholeNumberValue(0x00BD), std::nullopt);
    EXPECT_EQ(Unicode::wholeNumberValue('a'), std::nullopt);
    EXPECT_TRUE(Unicode::isUppercaseLetter(U'\u00C9'));
    EXPECT_FALSE(Unicode::isUppercaseLetter(U'\u00E9'));
}

TEST(Unicode, GraphemesAndScalars)
{
    const QString text = s(u"e\u0301\r\n\U0001F600a");
    const auto clusters = Unicode::graphemes(text);
    ASSERT_EQ(clusters.size(), 4u);
    EXPECT_EQ(clusters[0], (Unicode::Grapheme{0, 2}));
    EXPECT_EQ(clusters[1], (Unicode::Grapheme{2, 2}));
    EXPECT_EQ(clusters[2], (Unicode::Grapheme{4, 2}));
    EXPECT_EQ(Unicode::graphemeCount(text), 4);
    EXPECT_EQ(Unicode::graphemeCount(u"a\r\nb"), 3);
    const auto scalars = Unicode::scalars(text);
    ASSERT_EQ(scalars.size(), 6u);
    EXPECT_EQ(scalars[4].value, U'\U0001F600');
    EXPECT_EQ(scalars[4].offset, 4);
    EXPECT_EQ(scalars[4].width, 2);
}

TEST(Unicode, CasingAndNormalisation)
{
    EXPECT_EQ(Unicode::lowercased(u"TODO"), "todo");
    // Full default lower-casing: dotted capital I becomes i + combining dot, not locale-Turkish.
    EXPECT_EQ(Unicode::lowercased(u"\u0130"), s(u"i\u0307"));
    EXPECT_EQ(Unicode::uppercased(u"stra\u00DFe"), "STRASSE");
    EXPECT_EQ(Unicode::nfc(u"e\u0301"), s(u"\u00E9"));
    EXPECT_EQ(Unicode::nfd(u"\u00E9"), s(u"e\u0301"));
}

// Where white space stands alone, trimming and collapsing unit by unit must give what the
// grapheme rules give; elsewhere the grapheme rules decide.
TEST(Unicode, SpacesStandAloneAgreeWithClusters)
{
    struct Case {
        QString text;
        bool standAlone;
    };
    const std::vector<Case> cases = {
        {"plain  words\t here ", true},
        {s(u" caf\u00E9 na\u00EFve \u65E5\u672C \uAC00 \u0416 "), true},
        {s(u"a \u0301b"), false},      // a combining mark joins the space before it
        {s(u"\u0600 a"), false},       // a prepended mark joins the space after it
        {s(u"a\u00A0b"), false},       // no-break space is White_Space
        {s(u"a\u3000b"), false},       // ideographic space
        {s(u"\u0301\tb\r\n"), true},   // controls stand alone whatever is next to them
        {s(u"e\u0301x y"), true},      // the mark is not next to a space
        {s(u"x \U0001F600"), false},   // a surrogate next to a space is not known
        {s(u"\u0E33 \u0E01"), false},  // Thai: spacing marks
    };
    const auto reference = [](const QString& text) {
        const std::vector<Unicode::Grapheme> chars = Unicode::graphemes(text);
        QString collapsed;
        bool pending = false;
        for (const Unicode::Grapheme& g : chars) {
            if (Unicode::isWhiteSpaceCharacter(text, g)) {
                pending = !collapsed.isEmpty();
                continue;
            }
            if (pending) collapsed += u' ';
            pending = false;
            collapsed += text.mid(g.start, g.length);
        }
        size_t first = 0;
        size_t last = chars.size();
        while (first < last && Unicode::isWhiteSpaceCharacter(text, chars[first])) ++first;
        while (last > first && Unicode::isWhiteSpaceCharacter(text, chars[last - 1])) --last;
        const QString trimmed =
            first == last
                ? QString()
                : text.mid(chars[first].start, chars[last - 1].end() - chars[first].start);
        return std::pair{trimmed, collapsed};
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Unicode::spacesStandAlone(c.text), c.standAlone) << c.text.toStdString();
        const auto [trimmed, collapsed] = reference(c.text);
        EXPECT_EQ(trimmingWhitespace(c.text), trimmed) << c.text.toStdString();
        EXPECT_EQ(ItemText::collapsingWhitespace(c.text), collapsed) << c.text.toStdString();
    }
}
