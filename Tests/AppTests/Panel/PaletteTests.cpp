/*
 * Pins the panel's colours, font sizes and fade to exact values. Palette colours are resolved
 * through a Look, which carries the dark and increased contrast flags, so the tests ask for the
 * same name under different looks and compare the results as hex text. The type tests compare
 * against the running application's body size instead of a fixed number, and the fade is sampled
 * at its start, middle and end.
 */
#include "Panel/Motion.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Settings/SettingsType.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace quorlen;
using Name = Palette::Name;

namespace {

constexpr Look light{};
constexpr Look dark{.dark = true};
constexpr Look lightContrast{.increasedContrast = true};
constexpr Look darkContrast{.dark = true, .increasedContrast = true};

QString hex(const QColor& color)
{
    // HexRgb leaves the alpha out, so translucent colours can be compared here too, but their
    // alpha needs a check of its own. QColor writes lowercase digits, and the tables use
    // uppercase.
    return color.name(QColor::HexRgb).toUpper();
}

struct Case {
    Name name;
    const char* dark;
    const char* light;
};

class PaletteValues : public ::testing::TestWithParam<Case> {};

TEST_P(PaletteValues, resolveToTheirValueForEachAppearanceOpaque)
{
    const Case c = GetParam();
    EXPECT_EQ(hex(Palette::color(c.name, dark)), c.dark);
    EXPECT_EQ(hex(Palette::color(c.name, light)), c.light);
    // The edge colour is translucent by design, so only its red, green and blue are compared here;
    // edgeIsATranslucentHairline covers its alpha.
    if (c.name != Name::edge) {
        EXPECT_EQ(Palette::color(c.name, dark).alpha(), 255);
        EXPECT_EQ(Palette::color(c.name, light).alpha(), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Palette, PaletteValues,
    ::testing::Values(
        Case{Name::base, "#292520", "#F6F1EA"}, Case{Name::surface, "#322D27", "#FFFDF9"},
        Case{Name::overlay, "#3C3731", "#EBE3D8"}, Case{Name::raised, "#3D362E", "#FFF7EA"},
        Case{Name::text, "#E5C7A9", "#2F2A24"}, Case{Name::dim, "#A8927C", "#7A6B5C"},
        Case{Name::faint, "#907E6C", "#8C8173"}, Case{Name::edge, "#FFEBD2", "#3C2814"},
        Case{Name::terracotta, "#FF645A", "#D63A31"}, Case{Name::clay, "#D0633D", "#B04E2B"},
        Case{Name::amber, "#F5AE2E", "#B57609"}, Case{Name::moss, "#85C54C", "#5C9A2A"},
        Case{Name::oak, "#509552", "#3D7A3F"}, Case{Name::sage, "#1398B9", "#0D7895"},
        Case{Name::leaf, "#98E036", "#5F9A12"}));

TEST(Palette, textIsDarkBrownInTheLightAppearanceAndSandInTheDark)
{
    EXPECT_EQ(hex(Palette::text(light)), "#2F2A24");
    EXPECT_EQ(hex(Palette::text(dark)), "#E5C7A9");
}

TEST(Palette, increasedContrastMovesSecondaryAndTertiaryTextOneStepUp)
{
    // One step up means taking the neighbour's normal colour: dim takes the value of text, and
    // faint takes the normal value of dim.
    EXPECT_EQ(hex(Palette::dim(lightContrast)), "#2F2A24");
    EXPECT_EQ(hex(Palette::faint(lightContrast)), "#7A6B5C");
    EXPECT_EQ(hex(Palette::dim(darkContrast)), "#E5C7A9");
    EXPECT_EQ(hex(Palette::faint(darkContrast)), "#A8927C");
    // These are the names in the value table other than dim and faint. A new palette name has to
    // be added both here and there to be covered.
    for (Name name : {Name::base, Name::surface, Name::overlay, Name::raised, Name::text,
                      Name::edge, Name::terracotta, Name::clay, Name::amber, Name::moss, Name::oak,
                      Name::sage, Name::leaf}) {
        EXPECT_EQ(Palette::color(name, lightContrast), Palette::color(name, light));
        EXPECT_EQ(Palette::color(name, darkContrast), Palette::color(name, dark));
    }
}

TEST(Palette, edgeIsATranslucentHairline)
{
    // Alpha may be held in steps of 1/255, about 0.004, so the tolerance leaves room for half a
    // step of rounding.
    EXPECT_NEAR(Palette::edge(light).alphaF(), 0.09, 0.003);
    EXPECT_NEAR(Palette::edge(dark).alphaF(), 0.07, 0.003);
}

TEST(Palette, stripeIsBlendedTowardTheLightBaseOnlyInTheLightAppearance)
{
    EXPECT_EQ(hex(Palette::stripe(dark).moss), "#85C54C");
    EXPECT_EQ(hex(Palette::stripe(dark).sage), "#1398B9");
    const QColor moss = Palette::stripe(light).moss;
    // Moves 15 % of the way from the moss value to the light base. For red, 0x85 is 133 and 0xF6
    // is 246, so the result is 133 + 113 × 0.15 = 149.95.
    auto blended = [](int from, int to) { return from + (to - from) * 0.15; };
    EXPECT_NEAR(moss.redF() * 255, blended(0x85, 0xF6), 0.5);
    EXPECT_NEAR(moss.greenF() * 255, blended(0xC5, 0xF1), 0.5);
    EXPECT_NEAR(moss.blueF() * 255, blended(0x4C, 0xEA), 0.5);
    EXPECT_EQ(moss.alpha(), 255);
}

TEST(Palette, windowLightsAndShadowsKeepTheirValuesInEitherAppearance)
{
    // The text is in ARGB order with the alpha first: shadow(26) is black with alpha 26, which is
    // 1A in hex.
    const struct {
        QColor color;
        const char* argb;
    } cases[] = {
        {Palette::closeLight(), "#FFFF5F57"},        {Palette::zoomLight(), "#FF28C840"},
        {Palette::closeMark(), "#FF4D0000"},         {Palette::lightMark(), "#96000000"},
        {Palette::idleLight(light), "#FFDCD2C5"},    {Palette::idleLight(dark), "#FF564D43"},
        {Palette::idleLightRim(light), "#FFC6B9A9"}, {Palette::idleLightRim(dark), "#FF695F54"},
        {Palette::shadow(26), "#1A000000"},          {Palette::onAccent(), "#FFFFFFFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.color.name(QColor::HexArgb).toUpper(), c.argb);
}

TEST(Look, isDarkWhenThePalettesWindowColourIsDark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x29, 0x25, 0x20));
    EXPECT_EQ(Look::of(palette, false), dark);
    // This grey is not the palette's own light base, so the look has to come from how dark the
    // window colour is, not from a match with a known value.
    palette.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    EXPECT_EQ(Look::of(palette, true), lightContrast);
}

TEST(Typeface, sizesFollowTheBodySizeOverThirteen)
{
    const double base = SettingsType::base();
    EXPECT_GT(base, 0);
    // There is no floor at 13 here, unlike in Metrics: scaled(13) equals the body size even when
    // that is smaller.
    EXPECT_DOUBLE_EQ(SettingsType::scaled(13), base);
    EXPECT_DOUBLE_EQ(SettingsType::scaled(26), base * 2);
    EXPECT_DOUBLE_EQ(Typeface::nsBody().pointSizeF(), base);
    const QFont bold = Typeface::sized(16, QFont::Bold);
    EXPECT_DOUBLE_EQ(bold.pointSizeF(), base * 16 / 13);
    EXPECT_EQ(bold.weight(), QFont::Bold);
}

TEST(Motion, fadeEasesOutOverAFifthOfASecond)
{
    const Animation fade = Motion::fade();
    EXPECT_EQ(fade.duration.count(), 200);
    EXPECT_DOUBLE_EQ(fade.curve.valueForProgress(0), 0);
    EXPECT_NEAR(fade.curve.valueForProgress(1), 1, 1e-9);
    // Ease-out: more than half the way done at half the time.
    EXPECT_GT(fade.curve.valueForProgress(0.5), 0.6);
}

}  // namespace
