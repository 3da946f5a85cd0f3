/*
 * Checks the text form of a rectangle, `{{x, y}, {width, height}}`, in both directions. Writing
 * must give plain decimals that `read` turns back into an equal rectangle, and reading is loose
 * about spaces but strict about shape.
 */
#include "Panel/RectText.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

TEST(RectText, writesTheBracedForm)
{
    // Negative zero loses its sign, and neither 1e6 nor 1e-7 is written with an exponent. One
    // third keeps 16 digits so that it can be read back unchanged.
    EXPECT_EQ(RectText::write(QRectF(10, 20.5, 420, 900)), "{{10, 20.5}, {420, 900}}");
    EXPECT_EQ(RectText::write(QRectF(-0.0, -44, 0, 0)), "{{0, -44}, {0, 0}}");
    EXPECT_EQ(RectText::write(QRectF(0.1, 1e6, 1.0 / 3, 2)),
              "{{0.1, 1000000}, {0.3333333333333333, 2}}");
    EXPECT_EQ(RectText::write(QRectF(1e-7, 0, 2, 2)), "{{0.0000001, 0}, {2, 2}}");
}

TEST(RectText, readsWhatItWritesExactly)
{
    for (const QRectF& rect : {QRectF(10, 20.5, 420, 900), QRectF(-1440.25, 0, 1.0 / 3, 1e-7),
                               QRectF(0.1, 0.2, 0.3, 0.7)})
        EXPECT_EQ(RectText::read(RectText::write(rect)), rect);
}

TEST(RectText, readsSpacingVariantsAndRefusesOtherShapes)
{
    EXPECT_EQ(RectText::read(u"{{1,2},{3,4}}"), QRectF(1, 2, 3, 4));
    EXPECT_EQ(RectText::read(u" { {1 , 2} , {3 , 4} } "), QRectF(1, 2, 3, 4));
    EXPECT_EQ(RectText::read(u"{{1e2, -2.5}, {3, 4}}"), QRectF(100, -2.5, 3, 4));
    // The words `nan` and `inf` need refusing on their own, as common number parsers accept them.
    for (const char16_t* text : {u"", u"{{1, 2}, {3}}", u"{{1, 2}, {3, 4}", u"{1, 2, 3, 4}",
                                 u"{{1, 2}, {3, 4}} x", u"{{a, 2}, {3, 4}}", u"{{nan, 2}, {3, 4}}",
                                 u"{{inf, 2}, {3, 4}}", u"{{1, 2}, {3, 4}, {5, 6}}"})
        EXPECT_EQ(RectText::read(text), std::nullopt) << QString::fromUtf16(text).toStdString();
}

}  // namespace
