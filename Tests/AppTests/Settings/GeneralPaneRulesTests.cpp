/*
 * Checks the plain value rules behind the general and appearance settings without building a
 * widget: each test passes values to a few functions and compares the returned lists, labels or
 * optionals with literals. The tests share no fixture or state, so their order does not matter.
 * Where a list of choices depends on the value now set, that value keeps its row even if it would
 * not otherwise be offered.
 */
#include "Settings/AppearanceChoices.h"
#include "Settings/BuildFacts.h"
#include "Settings/GeneralChoices.h"
#include "Settings/HiddenTitles.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// The current value is merged in ascending order with 14, 30, 60 and 90: 45 lands between 30 and
// 60, 7 goes first and 365 last, while 30 is already there and is not repeated.
TEST(GeneralPaneRules, StaleDayChoicesAlwaysHoldTheCurrentValue)
{
    const std::vector<std::pair<int, std::vector<int>>> table{
        {30, {14, 30, 60, 90}},
        {45, {14, 30, 45, 60, 90}},
        {7, {7, 14, 30, 60, 90}},
        {365, {14, 30, 60, 90, 365}},
    };
    for (const auto& [current, expected] : table)
        EXPECT_EQ(GeneralChoices::dayChoices(current), expected) << current;
}

TEST(GeneralPaneRules, VersionLineAndBetaFlag)
{
    EXPECT_EQ(BuildFacts::version(u"2.3"_s, u"41"_s), u"Version 2.3 (41)"_s);
    EXPECT_EQ(BuildFacts::version(u"1.4"_s, QVariant()), u"Version 1.4 (?)"_s);
    // A missing part shows as ?. The build number here is an int rather than text, and it comes
    // out as ? too.
    EXPECT_EQ(BuildFacts::version(QVariant(), QVariant(7)), u"Version ? (?)"_s);
    // Only the exact text YES counts: lower case, a trailing space and even a boolean true all
    // give false.
    const std::vector<std::pair<QVariant, bool>> flags{
        {u"YES"_s, true},        {u"yes"_s, false},   {u"YES "_s, false},
        {QVariant(true), false}, {QVariant(), false},
    };
    for (const auto& [flag, beta] : flags)
        EXPECT_EQ(BuildFacts::isBeta(flag), beta) << flag.toString().toStdString();
    EXPECT_TRUE(BuildFacts::currentVersion().startsWith(u"Version "_s));
}

TEST(GeneralPaneRules, MenuBarIconChoicesAndCaption)
{
    using Icon = Preferences::MenuBarIcon;
    EXPECT_EQ(AppearanceChoices::icons(true, Icon::monochrome),
              (std::vector<Icon>{Icon::monochrome, Icon::colour, Icon::hidden}));
    EXPECT_EQ(AppearanceChoices::icons(false, Icon::monochrome),
              (std::vector<Icon>{Icon::monochrome, Icon::colour}));
    // The current value always keeps its row.
    EXPECT_EQ(AppearanceChoices::icons(false, Icon::hidden).size(), 3u);
    // The first flag puts the notice about the returned icon ahead of the second flag's text; with
    // it false, the second picks between the other two captions.
    EXPECT_EQ(
        AppearanceChoices::iconCaption(true, true),
        u"It's back in the menu bar: Hidden needs Show in Dock and app switcher, or a keyboard shortcut."_s);
    EXPECT_TRUE(AppearanceChoices::iconCaption(false, true).contains(u"Hidden leaves the"_s));
    EXPECT_EQ(
        AppearanceChoices::iconCaption(false, false),
        u"Colour draws the ␣ in Sage. Hidden is offered with Show in Dock and app switcher, or a keyboard shortcut."_s);
}

TEST(GeneralPaneRules, DateFormatChoicesAndLabels)
{
    const auto choices = AppearanceChoices::dateChoices();
    // Eight real choices plus three empty entries make eleven. A wrong size ends the test here,
    // before the indexing at 6 and 7.
    ASSERT_EQ(choices.size(), 11u);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), std::nullopt), 3);
    // Per style, the relative choice comes first.
    EXPECT_EQ(choices[6], (AppearanceChoices::DateChoice{FriendlyDate::Style::iso, true}));
    EXPECT_EQ(choices[7], (AppearanceChoices::DateChoice{FriendlyDate::Style::iso, false}));
    const Calendar utc;
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    const QString iso = AppearanceChoices::label(FriendlyDate::Style::iso, false, utc, english);
    EXPECT_EQ(iso, u"2026-09-04"_s);
    EXPECT_EQ(AppearanceChoices::label(FriendlyDate::Style::iso, true, utc, english),
              iso + u" · relative within 30 days"_s);
    EXPECT_TRUE(AppearanceChoices::label(FriendlyDate::Style::system, false, utc, english)
                    .endsWith(u" (System)"_s));
    EXPECT_EQ(AppearanceChoices::relativeWithin({FriendlyDate::Style::ordinal, true}), 30);
    EXPECT_EQ(AppearanceChoices::relativeWithin({FriendlyDate::Style::ordinal, false}),
              std::nullopt);
    EXPECT_EQ(AppearanceChoices::dateChoice(FriendlyDate::Style::iso, std::nullopt),
              (AppearanceChoices::DateChoice{FriendlyDate::Style::iso, false}));
}

TEST(GeneralPaneRules, HiddenItemTitles)
{
    // A part after the colon names one file, and of these three only LICENSE gets no .md. A key
    // without a known title is shown as stored.
    const std::vector<std::pair<QString, QString>> checks{
        {u"missingSetup:LICENSE"_s, u"No LICENSE"_s},
        {u"missingSetup:README"_s, u"No README.md"_s},
        {u"missingSetup:CHANGELOG"_s, u"No CHANGELOG.md"_s},
        {u"recency"_s, u"Activity"_s},
        {u"docDrift"_s, u"Docs may be out of date"_s},
        {u"missingSetup"_s, u"Missing setup files"_s},
        {u"somethingNew"_s, u"somethingNew"_s},
    };
    for (const auto& [stored, shown] : checks) EXPECT_EQ(HiddenTitles::check(stored), shown);
    EXPECT_EQ(HiddenTitles::tag(u"garden"_s), u"#garden"_s);
}

TEST(GeneralPaneRules, IgnoreEntriesAddTrimmedAndOnce)
{
    const QStringList start{u".*"_s, u"node_modules"_s};
    EXPECT_EQ(HiddenTitles::withIgnore(start, u" build "_s),
              (QStringList{u".*"_s, u"node_modules"_s, u"build"_s}));
    EXPECT_EQ(HiddenTitles::withIgnore(start, u"\tbuild"_s)->last(), u"build"_s);
    // Nothing to add gives nullopt instead of an unchanged list. Trimming comes before the
    // duplicate test, so .* with spaces around it matches the .* in start.
    for (const QString& nothing : {u""_s, u"   "_s, u"node_modules"_s, u" .* "_s})
        EXPECT_EQ(HiddenTitles::withIgnore(start, nothing), std::nullopt) << nothing.toStdString();
    // Removal takes out every match, so a, b, a becomes just b.
    EXPECT_EQ(HiddenTitles::withoutIgnore({u"a"_s, u"b"_s, u"a"_s}, u"a"_s), QStringList{u"b"_s});
    EXPECT_EQ(HiddenTitles::ignoreNote(u".*"_s), u"Dot folders"_s);
    EXPECT_EQ(HiddenTitles::ignoreNote(u".build"_s), std::nullopt);
}

}  // namespace
}  // namespace quorlen
