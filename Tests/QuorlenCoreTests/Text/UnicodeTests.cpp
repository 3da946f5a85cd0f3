#include "Text/Unicode.h"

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
