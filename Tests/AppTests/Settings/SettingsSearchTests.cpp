/*
 * Checks the settings search from query to displayed text: which entries match and in what order,
 * which part of a name is marked, what the path and count lines say, and how strongly sidebar rows
 * are drawn. Results and row opacity treat the query differently: results accept extra entries
 * from a callback, and rows do not. Most expectations rest on the real entry texts, so rewording
 * an entry can change them.
 */
#include "Settings/SettingsSearch.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

std::vector<QString> names(const std::vector<SettingsSearch::Result>& results)
{
    std::vector<QString> found;
    for (const auto& result : results) found.push_back(result.entry.name);
    return found;
}

TEST(SettingsSearchTest, DockListsEntriesInSidebarOrder)
{
    const auto results = SettingsSearch::results(u"dock"_s);
    // Two of these names do not hold "dock", so a match may come from an entry's other text. The
    // order is that of the panes, which puts general first and appearance last.
    const std::vector<QString> expected{
        u"Dock to screen edges"_s, u"Keep panel in front"_s, u"Menu bar icon"_s,
        u"Show a dot in the menu bar for #p0 tasks"_s, u"Show in Dock and app switcher"_s};
    EXPECT_EQ(names(results), expected);
    EXPECT_EQ(results.front().tab, SettingsTab::general);
    EXPECT_EQ(results.back().tab, SettingsTab::appearance);
}

TEST(SettingsSearchTest, NamesAreMarkedOnlyWhereTheyHoldTheQuery)
{
    struct Case {
        QString name;
        QString query;
        std::optional<std::pair<qsizetype, qsizetype>> mark;
    };
    // A mark is a start and a length. " DOCK " loses its blanks and its case, and "Show in " is 8
    // characters long, hence 8 and 4. A name that holds the query twice is marked at the first
    // place only.
    const std::vector<Case> cases{
        {u"Dock to screen edges"_s, u"dock"_s, std::pair<qsizetype, qsizetype>{0, 4}},
        {u"Show in Dock and app switcher"_s, u" DOCK "_s, std::pair<qsizetype, qsizetype>{8, 4}},
        {u"Keep panel in front"_s, u"dock"_s, std::nullopt},
        {u"Dock Dock"_s, u"dock"_s, std::pair<qsizetype, qsizetype>{0, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsSearch::marked(c.name, c.query), c.mark) << c.name.toStdString();
}

TEST(SettingsSearchTest, TextsOfThePage)
{
    EXPECT_EQ(SettingsSearch::countText(1), u"1 setting"_s);
    EXPECT_EQ(SettingsSearch::countText(2), u"2 settings"_s);
    EXPECT_EQ(SettingsSearch::noMatchText(u" zzz "_s), u"No settings match “zzz”."_s);
    EXPECT_TRUE(SettingsSearch::results(u"zzzq"_s).empty());
    EXPECT_TRUE(SettingsSearch::results(u"   "_s).empty());
    EXPECT_EQ(
        SettingsSearch::pathLine(SettingsTab::tasks, SettingsTabs::entries(SettingsTab::tasks)[0]),
        u"Tasks › Today"_s);
    // With no group to add, the line is the pane's title alone, without the separator.
    EXPECT_EQ(SettingsSearch::pathLine(SettingsTab::integrations,
                                       SettingsTabs::entries(SettingsTab::integrations)[0]),
              u"Integrations"_s);
}

TEST(SettingsSearchTest, WordsAreOnePiece)
{
    // The query is looked up as one run of text, so swapping its words finds nothing.
    EXPECT_EQ(SettingsSearch::results(u"snap edge"_s).size(), 1u);
    EXPECT_TRUE(SettingsSearch::results(u"edge snap"_s).empty());
}

TEST(SettingsSearchTest, ASiteNameGivesASiteSettingsResult)
{
    const RootPath ref{u"root"_s, u"blog"_s};
    const SettingsSearch::Extra extra = [&](SettingsTab tab) {
        // The search asks for more entries pane by pane. Answering for one pane only keeps the
        // result count at 1.
        std::vector<SettingsEntry> more;
        if (tab == SettingsTab::hugoSites)
            more.push_back(SettingsEntry{u"Field Notes"_s, u"Site settings"_s, {}, ref, {}});
        return more;
    };
    const auto results = SettingsSearch::results(u"field notes"_s, extra);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].tab, SettingsTab::hugoSites);
    EXPECT_EQ(results[0].entry.site, ref);
    EXPECT_EQ(SettingsSearch::pathLine(results[0].tab, results[0].entry),
              u"Sites › Site settings"_s);
    // The sidebar rows test only the panes' own entries.
    EXPECT_EQ(SettingsSearch::rowOpacity(SettingsTab::hugoSites, u"field notes"_s), 0.38);
    // The pane title finds every entry of the pane, the site's own too.
    size_t inSites = 0;
    // The comparison adds 1 for each result in the pane, so the total must be the pane's own
    // entries plus the one from the callback.
    for (const auto& result : SettingsSearch::results(u"sites"_s, extra))
        inSites += result.tab == SettingsTab::hugoSites;
    EXPECT_EQ(inSites, SettingsTabs::entries(SettingsTab::hugoSites).size() + 1);
}

TEST(SettingsSearchTest, RowsDimByTheUntrimmedQuery)
{
    struct Case {
        QString query;
        SettingsTab tab;
        double opacity;
    };
    // A trailing space must be matched too, so "key " dims the tasks row where "key" does not. A
    // query of blanks alone counts as no search and dims nothing.
    const std::vector<Case> cases{
        {u"snooze"_s, SettingsTab::tasks, 1},
        {u"snooze"_s, SettingsTab::general, 0.38},
        {u"   "_s, SettingsTab::general, 1},
        {u"snooze "_s, SettingsTab::tasks, 1},  // "snooze snoozed" holds the space
        {u"length "_s, SettingsTab::tasks, 1},
        {u"month "_s, SettingsTab::tasks, 1},
        {u"key "_s, SettingsTab::tasks, 0.38},  // the entry's text ends at "key"
        {u"key"_s, SettingsTab::tasks, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsSearch::rowOpacity(c.tab, c.query), c.opacity)
            << c.query.toStdString() << int(c.tab);
}

}  // namespace
}  // namespace quorlen
