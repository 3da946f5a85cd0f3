/*
 * Drives the settings navigation model without a window: a new SettingsNav is opened, searched and
 * stepped back and forth, then its places, current index and search state are compared. Short
 * sequences are stored as lists of operations applied in order to one object. Replacing, change
 * signals and leaving a page use direct calls, because they need extra arguments or a listener.
 */
#include "Settings/SettingsNav.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using Op = std::function<void(SettingsNav&)>;

std::vector<SettingsTab> panes(const SettingsNav& nav)
{
    std::vector<SettingsTab> found;
    for (const auto& place : nav.history()) found.push_back(place.pane);
    return found;
}

struct NavCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<SettingsTab> history;
    int at;
    bool searching;
};

Op open(SettingsTab tab)
{
    return [tab](SettingsNav& nav) { nav.open(tab); };
}
Op query(const char* text)
{
    // Holds the pointer and not a copy of the text, so the text must outlive the operation; string
    // literals do.
    return [text](SettingsNav& nav) { nav.setQuery(QString::fromUtf8(text)); };
}
const Op back = [](SettingsNav& nav) { nav.back(); };
const Op forward = [](SettingsNav& nav) { nav.forward(); };

TEST(SettingsNavTest, SequencesOfOperations)
{
    using enum SettingsTab;
    // Where a new place drops the forward ones, back goes from index 2 to 1, then opening tasks
    // cuts hugoSites off and lands on index 2 again.
    const std::vector<NavCase> cases{
        {"start", {}, {general}, 0, false},
        {"back and forward at the start", {back, forward}, {general}, 0, false},
        {"a new place drops the forward ones",
         {open(folders), open(hugoSites), back, open(tasks)},
         {general, folders, tasks},
         2,
         false},
        {"forward after that does nothing",
         {open(folders), open(hugoSites), back, open(tasks), forward},
         {general, folders, tasks},
         2,
         false},
        {"back then forward", {open(folders), back, forward}, {general, folders}, 1, false},
        {"the current place again only clears the query",
         {open(folders), query("dock"), open(folders)},
         {general, folders},
         1,
         false},
        {"blanks are no search", {query("  \t ")}, {general}, 0, false},
        {"a line break is not a blank", {query("\n")}, {general}, 0, true},
        {"back while searching ends it and keeps the place",
         {open(folders), query("dock"), back},
         {general, folders},
         1,
         false},
        {"forward while searching does nothing",
         {open(folders), back, query("dock"), forward},
         {general, folders},
         0,
         true},
    };
    for (const auto& c : cases) {
        SettingsNav nav;
        for (const auto& op : c.ops) op(nav);
        EXPECT_EQ(panes(nav), c.history) << c.name;
        EXPECT_EQ(nav.at(), c.at) << c.name;
        EXPECT_EQ(nav.searching(), c.searching) << c.name;
    }
}

TEST(SettingsNavTest, ReplacingMakesTheWholeHistory)
{
    SettingsNav nav;
    nav.open(SettingsTab::tasks);
    // The last argument swaps the whole list, general and tasks alike, for this one place, so back
    // has nowhere to go.
    nav.open(SettingsTab::folders, std::nullopt, std::nullopt, true);
    EXPECT_EQ(panes(nav), std::vector{SettingsTab::folders});
    nav.back();
    EXPECT_EQ(nav.at(), 0);
}

TEST(SettingsNavTest, ToldOnlyOfRealChanges)
{
    SettingsNav nav;
    int told = 0;
    QObject::connect(&nav, &SettingsNav::changed, [&] { ++told; });
    // A new object already stands on general with an empty query and no place on either side, so
    // none of these four calls may signal.
    nav.open(SettingsTab::general);
    nav.back();
    nav.forward();
    nav.setQuery(QString());
    EXPECT_EQ(told, 0);
    nav.setQuery(u"a"_s);
    nav.setQuery(u"a"_s);
    EXPECT_EQ(told, 1);
}

TEST(SettingsNavTest, LeavePageStepsBackToThePaneTopOrSwaps)
{
    const RootPath site{u"r"_s, u"blog"_s};
    {
        SettingsNav nav;
        nav.open(SettingsTab::folders);
        // The list is now general, folders, folders with root-1. Leaving the page steps from index
        // 2 to 1 and keeps all three places.
        nav.open(SettingsTab::folders, std::nullopt, u"root-1"_s);
        nav.leavePage();
        EXPECT_EQ(nav.history().size(), 3u);
        EXPECT_EQ(nav.at(), 1);
        EXPECT_EQ(nav.current(),
                  (SettingsNav::Place{SettingsTab::folders, std::nullopt, std::nullopt}));
    }
    {
        SettingsNav nav;
        // Here the page is the whole history with no pane top before it, so leaving rewrites the
        // place itself and the size stays 1.
        nav.open(SettingsTab::folders, std::nullopt, u"root-1"_s, true);
        nav.leavePage();
        EXPECT_EQ(nav.history().size(), 1u);
        EXPECT_EQ(nav.current(),
                  (SettingsNav::Place{SettingsTab::folders, std::nullopt, std::nullopt}));
    }
    {
        // The top level of a pane and a page inside it are two places.
        SettingsNav nav;
        nav.open(SettingsTab::hugoSites, site);
        nav.open(SettingsTab::hugoSites);
        EXPECT_EQ(nav.history().size(), 3u);
        nav.back();
        EXPECT_EQ(nav.current().site, site);
    }
}

}  // namespace
}  // namespace quorlen
