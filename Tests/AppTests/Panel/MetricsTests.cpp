/*
 * Checks the panel's lengths as functions of the body size. A table pairs named lengths with their
 * values at body size 13, and one parameterized test runs the same three body sizes over each row.
 * Two plain tests then cover what the table can't show: how gaps are rounded while radii keep
 * their fractions, and that the calls without an argument follow SettingsType::base().
 */
#include "Panel/Metrics.h"
#include "Settings/SettingsType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quorlen;

namespace {

struct Length {
    const char* name;
    // A function rather than a number lets a row read one side of a margins value, as
    // groupHeadMargins.top does.
    std::function<double(double)> at;
    double standard;  // the length as it was written before it had a name
};

const Length lengths[] = {
    {"rowInset", [](double b) { return Metrics::rowInset(b); }, 12},
    {"cardPadding", [](double b) { return Metrics::cardPadding(b); }, 12},
    {"blockSpacing", [](double b) { return Metrics::blockSpacing(b); }, 12},
    {"cardLineSpacing", [](double b) { return Metrics::cardLineSpacing(b); }, 6},
    {"answerSpacing", [](double b) { return Metrics::answerSpacing(b); }, 4},
    {"textLineSpacing", [](double b) { return Metrics::textLineSpacing(b); }, 2},
    {"itemGap", [](double b) { return Metrics::itemGap(b); }, 8},
    {"buttonGap", [](double b) { return Metrics::buttonGap(b); }, 2},
    {"groupHeadMargins.top", [](double b) { return Metrics::groupHeadMargins(b).top(); }, 9},
    {"groupHeadMargins.left", [](double b) { return Metrics::groupHeadMargins(b).left(); }, 12},
    {"noteMargins.top", [](double b) { return Metrics::noteMargins(b).top(); }, 4},
    {"noteMargins.left", [](double b) { return Metrics::noteMargins(b).left(); }, 8},
    {"panelRadius", [](double b) { return Metrics::panelRadius(b); }, 18},
    {"cardRadius", [](double b) { return Metrics::cardRadius(b); }, 12},
    {"sheetRadius", [](double b) { return Metrics::sheetRadius(b); }, 10},
    {"rowRadius", [](double b) { return Metrics::rowRadius(b); }, 7},
    {"controlRadius", [](double b) { return Metrics::controlRadius(b); }, 7},
    {"buttonRadius", [](double b) { return Metrics::buttonRadius(b); }, 6},
    {"fieldRadius", [](double b) { return Metrics::fieldRadius(b); }, 6},
    {"chipRadius", [](double b) { return Metrics::chipRadius(b); }, 5},
};

class Metric : public ::testing::TestWithParam<Length> {};

TEST_P(Metric, isItsWrittenLengthUpToThirteenAndGrowsWithALargerBodySize)
{
    const Length& length = GetParam();
    EXPECT_EQ(length.at(13), length.standard);
    // Exact equality holds for rounded gaps too, since twice a whole number is whole: 9 becomes
    // 18.
    EXPECT_EQ(length.at(26), 2 * length.standard);
    // Sizes under 13 count as 13, so rowInset stays 12 at 9 instead of shrinking to about 8.3.
    EXPECT_EQ(length.at(9), length.standard);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Metric, ::testing::ValuesIn(lengths), [](const auto& param) {
    std::string name = param.param.name;
    // GoogleTest takes only letters, digits and underscores in these names, and they must stay
    // unique once the dots are gone.
    std::erase(name, '.');
    return name;
});

TEST(Metrics, gapsLandOnWholePixelsAndRadiiAreNotRounded)
{
    // 9 × 19.5 ÷ 13 = 13.5: halves go away from zero, as the settings window's sizes do.
    EXPECT_EQ(Metrics::groupHeadMargins(19.5).top(), 14);
    EXPECT_EQ(Metrics::scaled(12, 9), 12);
    EXPECT_EQ(Metrics::rowMargins(19.5), QMargins(18, 0, 18, 0));
    // 5 × 19.5 ÷ 13 is 7.5, and the half is kept where a gap would become 8.
    EXPECT_DOUBLE_EQ(Metrics::chipRadius(19.5), 7.5);
    EXPECT_DOUBLE_EQ(Metrics::scaledF(3, 14), 42.0 / 13);
}

TEST(Metrics, followTheApplicationsBodySize)
{
    const double base = SettingsType::base();
    EXPECT_EQ(Metrics::cardPadding(), Metrics::cardPadding(base));
    EXPECT_EQ(Metrics::cardMargins(),
              QMargins(Metrics::cardPadding(base), Metrics::cardPadding(base),
                       Metrics::cardPadding(base), Metrics::cardPadding(base)));
    EXPECT_DOUBLE_EQ(Metrics::cardRadius(), Metrics::cardRadius(base));
    // The floor at 13 also holds for the application's own size: a base of 10 would give 26, not
    // 20.
    EXPECT_DOUBLE_EQ(Metrics::scaledF(26), 2 * std::max(base, 13.0));
}

}  // namespace
