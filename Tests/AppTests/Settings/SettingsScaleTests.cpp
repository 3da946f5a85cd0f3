/*
 * Pins the numbers and names the settings window is built from: scaled type and lengths, icon
 * sizes, outlines around groups of rows, pane identifiers and the edges of a capped list. The
 * checks call value functions directly and need no window. Expected values are written out in
 * full, so a changed constant or rounding rule shows up here.
 */
#include "Settings/CappedListEdges.h"
#include "Settings/GroupOutlines.h"
#include "Settings/SettingsLayout.h"
#include "Settings/SettingsTab.h"
#include "Settings/SettingsType.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

TEST(SettingsScaleTest, RoundedScale)
{
    struct Case {
        double points;
        double base;
        double drawn;
    };
    // The cases fit points × base / 13, rounded to a whole number: 14 × 15 / 13 is 16.15 and gives
    // 16. Halves go away from zero, so 6.5 gives 7 and −6.5 gives −7.
    const std::vector<Case> cases{
        {14, 15, 16}, {14, 13, 14}, {12, 13, 12}, {216, 26, 432}, {6.5, 13, 7}, {-6.5, 13, -7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsType::rounded(c.points, c.base), c.drawn) << c.points << " " << c.base;
}

TEST(SettingsScaleTest, WindowLengthsFollowTheBodySize)
{
    const SettingsLayout at16{16};
    EXPECT_EQ(at16.sidebarWidth(), 266);
    EXPECT_EQ(at16.minimumWidth(), 955);
    EXPECT_EQ(at16.defaultHeight(std::nullopt, 400), 812);
    const SettingsLayout at13{13};
    EXPECT_EQ(at13.minimumWidth(), 776);
    EXPECT_EQ(at13.defaultHeight(std::nullopt, 400), 660);
    // A short screen gives its visible height − 80, never less than the sidebar needs.
    EXPECT_EQ(at13.defaultHeight(600, 400), 520);
    // 400 − 80 is 320, less than the 400 the sidebar needs, so the lower bound decides and gives
    // 416.
    EXPECT_EQ(at13.defaultHeight(400, 400), 416);
}

TEST(SettingsScaleTest, PaneIcon)
{
    // The symbol and the radius keep their fractions, 0.54 and 0.26 of the side, while the side
    // doubles to 52 when the body size goes from 13 to 26.
    const auto icon = SettingsLayout{13}.paneIcon(26);
    EXPECT_EQ(icon.side, 26);
    EXPECT_DOUBLE_EQ(icon.symbol, 14.04);
    EXPECT_DOUBLE_EQ(icon.radius, 6.76);
    EXPECT_EQ(SettingsLayout{26}.paneIcon(26).side, 52);
}

TEST(SettingsScaleTest, GroupOutlines)
{
    struct Case {
        const char* name;
        std::vector<QRectF> frames;
        std::vector<QRectF> groups;
    };
    // The gap runs from one bottom to the next top: 30 to 54 is 24 and still joins. The
    // zero-height row at 40 would split a gap of 25 into 10 and 15 and so join both groups if it
    // counted.
    const std::vector<Case> cases{
        {"gap 24 merges", {{20, 0, 100, 30}, {20, 54, 100, 30}}, {{20, 0, 100, 84}}},
        {"gap 25 does not",
         {{20, 0, 100, 30}, {20, 55, 100, 30}},
         {{20, 0, 100, 30}, {20, 55, 100, 30}}},
        {"overlap merges", {{20, 0, 100, 30}, {20, 20, 100, 30}}, {{20, 0, 100, 50}}},
        {"sorted by top",
         {{20, 55, 100, 30}, {20, 0, 100, 30}},
         {{20, 0, 100, 30}, {20, 55, 100, 30}}},
        {"zero-height rows ignored",
         {{20, 0, 100, 30}, {20, 40, 100, 0}, {20, 55, 100, 30}},
         {{20, 0, 100, 30}, {20, 55, 100, 30}}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupOutlines::groups(c.frames), c.groups) << c.name;
    EXPECT_EQ(GroupOutlines::outline(QRectF(20, 100, 460, 50), 500), QRectF(10, 90, 480, 70));
    // Ten around the frame would be 30 wide. The 0 fits a width of 500 less the left edge taken
    // from both sides: 500 − 2 × 290 is negative and stops at 0, while the line above gives 500 −
    // 2 × 10 = 480.
    EXPECT_EQ(GroupOutlines::outline(QRectF(300, 0, 10, 10), 500).width(), 0);
}

TEST(SettingsScaleTest, PaneRawValues)
{
    EXPECT_EQ(SettingsTabs::fromRawValue(u"open-in"_s), SettingsTab::openIn);
    EXPECT_EQ(SettingsTabs::fromRawValue(u"hugo-sites"_s), SettingsTab::hugoSites);
    EXPECT_EQ(SettingsTabs::fromRawValue(u"openIn"_s), std::nullopt);
    EXPECT_EQ(SettingsTabs::fromRawValue(u"sites"_s), std::nullopt);
    for (const SettingsTab tab : SettingsTabs::shown())
        EXPECT_EQ(SettingsTabs::fromRawValue(SettingsTabs::rawValue(tab)), tab);
    EXPECT_EQ(SettingsTabs::shown().size(), 9u);
    EXPECT_EQ(SettingsTabs::entries(SettingsTab::general).size(), 11u);
    EXPECT_EQ(SettingsTabs::entries(SettingsTab::general).back().group, u"Updates"_s);
    EXPECT_EQ(SettingsTabs::help(SettingsTab::integrations).path(), u"/help/"_s);
    EXPECT_EQ(SettingsTabs::help(SettingsTab::tasks).path(), u"/help/tasks/"_s);
}

TEST(SettingsScaleTest, CappedListEdges)
{
    EXPECT_EQ(CappedListEdges::height(220, 0), 1);
    EXPECT_EQ(CappedListEdges::height(220, 100), 100);
    EXPECT_EQ(CappedListEdges::height(220, 500), 220);
    // The scroll range is 500 − 220 = 280. An edge counts only when more than 1 is hidden beyond
    // it: offset 279 leaves 1 below and shows no lower edge, 278.5 leaves 1.5 and does.
    struct Case {
        double offset;
        CappedListEdges edges;
    };
    // 500 of rows in a list 220 high.
    const std::vector<Case> cases{
        {0, {false, true}},   {1, {false, true}},   {1.5, {true, true}},   {140, {true, true}},
        {279, {true, false}}, {280, {true, false}}, {278.5, {true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CappedListEdges::of(c.offset, 220, 500), c.edges) << c.offset;
    EXPECT_EQ(CappedListEdges::of(0, 100, 100), CappedListEdges{});
}

}  // namespace
}  // namespace quorlen
