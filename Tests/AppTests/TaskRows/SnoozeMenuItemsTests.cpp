/*
 * Checks the snooze menu at two levels: the plain list of entries, flattened to strings and
 * compared across a table of cases, and the QMenu filled from it, where actions are chosen or the
 * S key is pressed. Both start from a context with a default length and a fixed time, so each
 * expected day can be worked out by hand. The callbacks record the chosen day, with nullopt
 * standing for a snooze without a date.
 */
#include "TaskRows/SnoozeMenuItems.h"

#include "TaskRows/MenuSupport.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

using support::choose;
using support::menuEntry;

// The time is 23:30 UTC, half an hour before midnight, so a day counted from elapsed hours or in
// another time zone could come out wrong.
SnoozeContext at(SnoozeLength length, QDate day)
{
    return SnoozeContext{length, QDateTime(day, QTime(23, 30), QTimeZone::utc()), Calendar(),
                         [](const SnoozeDay& snooze) { return snooze.description(); }};
}

// Each entry as "title | detail" with "(default)" and "[S]" marks.
QStringList shown(const std::vector<SnoozeMenuItems::Entry>& entries)
{
    QStringList lines;
    for (const auto& entry : entries) {
        if (entry.kind == SnoozeMenuItems::Entry::Kind::divider) {
            lines << QStringLiteral("-");
            continue;
        }
        QString line = entry.title;
        // The marks are added in a fixed order, detail, default, then key, and the expected
        // strings must follow it.
        if (!entry.detail.isEmpty()) line += QStringLiteral(" | ") + entry.detail;
        if (entry.isDefault) line += QStringLiteral(" (default)");
        if (entry.key) line += QStringLiteral(" [S]");
        lines << line;
    }
    return lines;
}

// One row of the table. `pick` says whether a callback for picking a date is supplied, and `keys`
// whether the default entry carries S as a real key. `name` becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct EntriesCase {
    const char* name;
    SnoozeLength length;
    bool keys;
    bool pick;
    QStringList lines;
};

class SnoozeEntries : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(SnoozeEntries, listTheLengthsWithTheirDays)
{
    // An empty function for the second argument leaves "Pick a Date…" out of the list.
    const SnoozeMenuItems items(
        [](auto) {}, GetParam().pick ? std::function<void()>([] {}) : nullptr, GetParam().keys);
    EXPECT_EQ(shown(items.entries(at(GetParam().length, QDate(2025, 3, 5)))), GetParam().lines);
}

// From 5 March, a day, a week and a month give 6 March, 12 March and 5 April. A default of two
// days adds an entry of its own in day order, while one day and no date mark an entry that is
// there anyway. Without keys, S is only written in the default entry's detail; with keys, it moves
// to the key mark.
INSTANTIATE_TEST_SUITE_P(
    Defaults, SnoozeEntries,
    ::testing::Values(
        EntriesCase{"oneDay",
                    SnoozeLength::oneDay,
                    false,
                    true,
                    {"Tomorrow | 2025-03-06 · S (default)", "In a Week | 2025-03-12",
                     "In a Month | 2025-04-05", "Pick a Date…", "No Date | Until you unsnooze it",
                     "-", "S writes #snooze/2025-03-06"}},
        EntriesCase{"twoDays",
                    SnoozeLength::twoDays,
                    true,
                    true,
                    {"Tomorrow | 2025-03-06", "In 2 Days | 2025-03-07 (default) [S]",
                     "In a Week | 2025-03-12", "In a Month | 2025-04-05", "Pick a Date…",
                     "No Date | Until you unsnooze it", "-", "S writes #snooze/2025-03-07"}},
        EntriesCase{"noDateWithoutPick",
                    SnoozeLength::noDate,
                    false,
                    false,
                    {"Tomorrow | 2025-03-06", "In a Week | 2025-03-12", "In a Month | 2025-04-05",
                     "No Date | Until you unsnooze it · S (default)", "-", "S writes #snooze"}},
        EntriesCase{"noDateWithKeys",
                    SnoozeLength::noDate,
                    true,
                    false,
                    {"Tomorrow | 2025-03-06", "In a Week | 2025-03-12", "In a Month | 2025-04-05",
                     "No Date | Until you unsnooze it (default) [S]", "-", "S writes #snooze"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SnoozeMenuItems, inTheMenuTheHintIsADisabledLineAndOnlyTheDefaultHasTheKey)
{
    QMenu menu;
    // The items object is a temporary that is gone after this statement while the menu lives on,
    // so the actions must not refer back to it.
    SnoozeMenuItems([](auto) {}, {}, true)
        .addTo(menu, at(SnoozeLength::twoDays, QDate(2025, 3, 5)));
    EXPECT_EQ(support::menuTitles(menu),
              QStringList({"Tomorrow", "In 2 Days", "In a Week", "In a Month", "No Date", "-",
                           "S writes #snooze/2025-03-07"}));
    EXPECT_EQ(menu.defaultAction(), menuEntry(menu, QStringLiteral("In 2 Days")));
    EXPECT_FALSE(menu.actions().last()->isEnabled());
    // Comparing the two conditions checks both directions: the default action must have a
    // shortcut, and no other action may have one, the separator and hint included.
    for (const QAction* action : menu.actions())
        EXPECT_EQ(action->shortcut().isEmpty(), action != menu.defaultAction())
            << action->text().toStdString();
}

TEST(SnoozeMenuItems, choosingAnEntryHandsOverItsDay)
{
    // Late on New Year's Eve, "Tomorrow" is the first day of the next year.
    const SnoozeContext lastDay = at(SnoozeLength::oneDay, QDate(2025, 12, 31));
    for (const auto& [title, day] : std::vector<std::pair<QString, std::optional<SnoozeDay>>>{
             {QStringLiteral("Tomorrow"), SnoozeDay{2026, 1, 1}},
             {QStringLiteral("In a Month"), SnoozeDay{2026, 1, 31}},
             {QStringLiteral("No Date"), std::nullopt}}) {
        // A fresh record and menu for each title, so an answer from an earlier round cannot
        // satisfy a later one.
        std::vector<std::optional<SnoozeDay>> chosen;
        QMenu menu;
        SnoozeMenuItems([&](std::optional<SnoozeDay> picked) { chosen.push_back(picked); }, {},
                        false)
            .addTo(menu, lastDay);
        choose(menu, menuEntry(menu, title));
        EXPECT_EQ(chosen, std::vector<std::optional<SnoozeDay>>{day}) << title.toStdString();
    }
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

TEST(SnoozeMenuItems, theKeySChoosesTheDefaultInAnOpenMenu)
{
    std::vector<std::optional<SnoozeDay>> chosen;
    QMenu menu;
    SnoozeMenuItems([&](std::optional<SnoozeDay> day) { chosen.push_back(day); }, {}, true)
        .addTo(menu, at(SnoozeLength::twoDays, QDate(2025, 3, 5)));
    menu.popup(QPoint(0, 0));
    // The key is sent to the menu itself, so the menu has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_S);
    // Two days after 5 March, handed over exactly once.
    EXPECT_EQ(chosen, (std::vector<std::optional<SnoozeDay>>{SnoozeDay{2025, 3, 7}}));
}

}  // namespace
}  // namespace quorlen
