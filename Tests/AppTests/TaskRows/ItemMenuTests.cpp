/*
 * Checks the menu of a single task or idea: which entries it lists, their order and keys, and what
 * each one does. A test describes an item, builds its menu over a FakeItemActions, then finds
 * entries by title and chooses them by call or by key press. The results are read from the lines
 * and mutations the fake recorded. Tables of cases cover the titles and the priorities; the
 * remaining tests take one behaviour each.
 */
#include "TaskRows/ItemMenu.h"

#include "IndexSupport/TestItem.h"
#include "TaskRows/FakeItemActions.h"
#include "TaskRows/MenuSupport.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

using support::choose;
using support::FakeItemActions;
using support::menuEntry;
using support::menuTitles;
using support::submenu;
using support::TestItem;

TestItem task(const QString& text = QStringLiteral("- [ ] Call the bank"))
{
    return TestItem(QStringLiteral("root"), QStringLiteral("todo.md"), text);
}

struct TitlesCase {
    // Becomes part of the test's name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    IndexedItem item;
    // The fake gives this and aside as its answers whatever the item is, so each case must supply
    // titles that suit its item.
    std::optional<QString> snooze;
    std::optional<QString> aside;
    QStringList titles;
};

class ItemMenuTitles : public ::testing::TestWithParam<TitlesCase> {};

TEST_P(ItemMenuTitles, listsTheEntriesInOrder)
{
    FakeItemActions actions;
    actions.snooze = GetParam().snooze;
    actions.aside = GetParam().aside;
    // The ItemMenu is a temporary that is gone after this statement, so the returned menu has to
    // work without it. The actions are declared earlier and so outlive the menu that calls them.
    const auto menu = ItemMenu(GetParam().item, actions).menu();
    EXPECT_EQ(menuTitles(*menu), GetParam().titles);
}

// The end of every menu in the table, where "-" stands for a separator. It holds while the fake
// has a file URL; without one, two of these entries go.
const QStringList kFileEntries{
    QStringLiteral("-"),         QStringLiteral("Open"), QStringLiteral("Show in Folder"),
    QStringLiteral("Open With"), QStringLiteral("-"),    QStringLiteral("Copy")};

// Puts the entries a case is about in front of the shared tail, so a case spells out only what
// changes with the item.
QStringList leading(std::initializer_list<const char*> titles)
{
    QStringList list;
    for (const char* title : titles) list << QString::fromUtf8(title);
    return list + kFileEntries;
}

// The cases fix these rules. Done items start with Reopen, and ideas get no Focus entry. Without a
// snooze title the snooze entry is missing. With an aside title, Focus is gone and the snooze
// entry moves ahead of Priority; the aside title is not itself among the entries.
INSTANTIATE_TEST_SUITE_P(
    Forms, ItemMenuTitles,
    ::testing::Values(
        TitlesCase{"openIdea",
                   task().kind(ItemKind::idea),
                   QStringLiteral("Snooze"),
                   {},
                   leading({"Make a Task", "Let Go", "Priority", "Snooze"})},
        TitlesCase{"openTask",
                   task(),
                   QStringLiteral("Snooze"),
                   {},
                   leading({"Complete", "Focus", "Priority", "Snooze"})},
        TitlesCase{"focusedThroughHeading", task().inheritedOf(QStringLiteral("#focus")),
                   QStringLiteral("Snooze"), QStringLiteral("Set Aside"),
                   leading({"Complete", "Snooze", "Priority"})},
        TitlesCase{"ownFocus",
                   task().tagsOf(QStringLiteral("#focus")),
                   QStringLiteral("Snooze"),
                   {},
                   leading({"Complete", "Remove Focus", "Priority", "Snooze"})},
        TitlesCase{"asideAndSnoozedByItsOwnTag",
                   task().inheritedOf(QStringLiteral("#focus")).tagsOf(QStringLiteral("#snooze")),
                   QStringLiteral("Unsnooze"), QStringLiteral("Set Aside"),
                   leading({"Complete", "Unsnooze", "Priority"})},
        TitlesCase{"snoozedOnlyThroughItsHeading",
                   task().inheritedOf(QStringLiteral("#snooze")),
                   std::nullopt,
                   {},
                   leading({"Complete", "Focus", "Priority"})},
        TitlesCase{"doneTask",
                   task().status(ItemStatus::done),
                   std::nullopt,
                   {},
                   leading({"Reopen", "Focus", "Priority"})},
        TitlesCase{"doneIdea",
                   task().kind(ItemKind::idea).status(ItemStatus::done),
                   std::nullopt,
                   {},
                   leading({"Reopen", "Priority"})}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ItemMenu, keysStandBesideTheirEntries)
{
    FakeItemActions actions;
    // The title comes from the fake rather than the item, so a done task can show Unsnooze here
    // and have its key checked too.
    actions.snooze = QStringLiteral("Unsnooze");
    const auto menu = ItemMenu(task().status(ItemStatus::done), actions).menu();
    // An entry without a key gives an empty string, as Copy and Show in Folder do below.
    const auto key = [&](const char* title) {
        return support::menuKey(menuEntry(*menu, QString::fromUtf8(title))).toStdString();
    };
    EXPECT_EQ(key("Reopen"), "Space");
    EXPECT_EQ(key("Focus"), "F");
    EXPECT_EQ(key("Unsnooze"), "S");
    EXPECT_EQ(key("Open"), "Return");
    EXPECT_EQ(key("Copy"), "");
    EXPECT_EQ(key("Show in Folder"), "");
}

TEST(ItemMenu, anEntrysKeyChoosesItInTheOpenMenu)
{
    FakeItemActions actions;
    const auto menu = ItemMenu(task(), actions).menu();
    // Opened on its own first, since a digit belongs to the submenu's entries. The key press is
    // sent only once the window is exposed, and a chosen entry closes its menu.
    QMenu* priority = submenu(*menu, QStringLiteral("Priority"));
    priority->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(priority));
    QTest::keyClick(priority, Qt::Key_3);
    EXPECT_FALSE(priority->isVisible());
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    QTest::keyClick(menu.get(), Qt::Key_F);
    EXPECT_FALSE(menu->isVisible());
    // The snooze submenu's default length answers S from the item menu itself.
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    QTest::keyClick(menu.get(), Qt::Key_S);
    // No focused item was given to the menu, hence "behind none". Focusing writes no mutation, so
    // three calls leave only two: the priority from the 3 key, and the snooze until the day after
    // the fake's 5 March.
    EXPECT_EQ(actions.calls,
              QStringList({"write Set Priority", "focus behind none", "write Snooze"}));
    EXPECT_EQ(actions.written, (std::vector<Mutation>{Mutation::setPriority(Priority::p3),
                                                      Mutation::snooze(SnoozeDay{2025, 3, 6})}));
}

TEST(ItemMenu, withoutAFileURLLeavesOutTheFileManagerAndOpenWith)
{
    FakeItemActions actions;
    // With no local file to point at, the menu drops both entries that need one, rather than
    // showing them disabled.
    actions.fileURL.reset();
    const auto menu = ItemMenu(task(), actions).menu();
    EXPECT_FALSE(menuEntry(*menu, QStringLiteral("Show in Folder")));
    EXPECT_FALSE(menuEntry(*menu, QStringLiteral("Open With")));
}

struct PriorityCase {
    const char* name;
    IndexedItem item;
    // The priority that should be ticked, whether it comes from the item's own tag or its heading;
    // empty when none should be.
    std::optional<int> on;
    bool noneEnabled;
};

class ItemMenuPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(ItemMenuPriority, showsTheEffectivePriority)
{
    FakeItemActions actions;
    const auto menu = ItemMenu(GetParam().item, actions).menu();
    QMenu* priority = submenu(*menu, QStringLiteral("Priority"));
    ASSERT_TRUE(priority);
    EXPECT_EQ(menuTitles(*priority), QStringList({"#p0", "#p1", "#p2", "#p3", "#p4", "-", "None"}));
    for (int value = 0; value < 5; ++value) {
        QAction* toggle = menuEntry(*priority, QStringLiteral("#p%1").arg(value));
        // An empty optional equals no number, so the case without a priority expects all five
        // entries unticked.
        EXPECT_EQ(toggle->isChecked(), GetParam().on == value) << value;
        EXPECT_EQ(toggle->shortcut(), QKeySequence(QString::number(value)));
    }
    // None can be chosen only when there is a priority to clear, and an inherited one counts.
    EXPECT_EQ(menuEntry(*priority, QStringLiteral("None"))->isEnabled(), GetParam().noneEnabled);
}

// In the last case the item's own #p1 stands against #p3 from its heading, and 1 is the one
// ticked.
INSTANTIATE_TEST_SUITE_P(
    Sources, ItemMenuPriority,
    ::testing::Values(
        PriorityCase{"none", task(), std::nullopt, false},
        PriorityCase{"fromTheHeading", task().inheritedOf(QStringLiteral("#p2")), 2, true},
        PriorityCase{"ownBeatsInherited",
                     task().tagsOf(QStringLiteral("#p1")).inheritedOf(QStringLiteral("#p3")), 1,
                     true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ItemMenu, choosingAPriorityWritesItAndChoosingTheCurrentOneClearsIt)
{
    FakeItemActions actions;
    // The priority comes from the heading, so #p2 is the ticked entry. Choosing it again writes an
    // empty priority, the same mutation as None, while #p0 writes p0.
    const IndexedItem item = task().inheritedOf(QStringLiteral("#p2"));
    for (const auto& [title, written] : std::vector<std::pair<QString, std::optional<Priority>>>{
             {QStringLiteral("#p0"), Priority::p0},
             {QStringLiteral("#p2"), std::nullopt},
             {QStringLiteral("None"), std::nullopt}}) {
        // Emptied each round so that exactly one mutation per choice can be checked. The calls are
        // left to pile up, and the last is read after the loop.
        actions.written.clear();
        const auto menu = ItemMenu(item, actions).menu();
        QMenu* priority = submenu(*menu, QStringLiteral("Priority"));
        choose(*priority, menuEntry(*priority, title));
        ASSERT_EQ(actions.written.size(), 1u) << title.toStdString();
        EXPECT_EQ(actions.written[0], Mutation::setPriority(written)) << title.toStdString();
    }
    EXPECT_EQ(actions.calls.last(), QStringLiteral("write Set Priority"));
}

TEST(ItemMenu, entriesCallTheirActions)
{
    // Passed to every menu below as the item now in focus, but only the Focus case shows it, as
    // the item behind the new one.
    const IndexedItem focus = task(QStringLiteral("- [ ] The focus"));
    struct Case {
        IndexedItem item;
        QString entry;
        QString call;
    };
    const std::vector<Case> cases{
        {task().line(0), QStringLiteral("Open"), QStringLiteral("open todo.md line 1 anchored")},
        {task().line(7), QStringLiteral("Open"), QStringLiteral("open todo.md line 8 anchored")},
        {task(), QStringLiteral("Complete"), QStringLiteral("toggle")},
        {task(), QStringLiteral("Focus"), QStringLiteral("focus behind - [ ] The focus")},
        {task().tagsOf(QStringLiteral("#focus")), QStringLiteral("Remove Focus"),
         QStringLiteral("unfocus")},
        {task().kind(ItemKind::idea), QStringLiteral("Make a Task"),
         QStringLiteral("write Make a Task")},
        {task(), QStringLiteral("Show in Folder"), QStringLiteral("show /notes/todo.md")},
        {task(QStringLiteral("- [ ] Call #p1 the bank")), QStringLiteral("Copy"),
         QStringLiteral("copy Call the bank")},
    };
    for (const Case& one : cases) {
        FakeItemActions actions;
        const auto menu = ItemMenu(one.item, actions, focus).menu();
        choose(*menu, menuEntry(*menu, one.entry));
        // Compares the whole list, so an entry that made a second call would fail as well.
        EXPECT_EQ(actions.calls, QStringList{one.call}) << one.entry.toStdString();
    }
}

TEST(ItemMenu, aGivenToggleRunsInsteadOfTheControllers)
{
    for (const IndexedItem& item :
         {IndexedItem(task()), IndexedItem(task().status(ItemStatus::done)),
          IndexedItem(task().kind(ItemKind::idea))}) {
        FakeItemActions actions;
        int toggled = 0;
        // The fourth argument takes the place of the toggle action. It captures the counter by
        // reference, which is safe to read after choosing because the counter outlives the menu.
        const auto menu = ItemMenu(item, actions, std::nullopt, [&] { ++toggled; }).menu();
        // An idea's menu begins with Make a Task, so its completing entry, Let Go, is second; a
        // task has Complete or Reopen first.
        QAction* completion = menu->actions().at(item.item.kind == ItemKind::idea ? 1 : 0);
        choose(*menu, completion);
        EXPECT_EQ(toggled, 1) << completion->text().toStdString();
        EXPECT_TRUE(actions.calls.isEmpty());
    }
}

TEST(ItemMenu, theSnoozeSubmenuWritesTheChosenDayOrAsksForADate)
{
    FakeItemActions actions;
    const auto menu = ItemMenu(task(), actions).menu();
    QMenu* snooze = submenu(*menu, QStringLiteral("Snooze"));
    ASSERT_TRUE(snooze);
    // Tomorrow is counted from the fake's fixed moment, 5 March 2025, and so writes 6 March.
    choose(*snooze, menuEntry(*snooze, QStringLiteral("Tomorrow")));
    ASSERT_EQ(actions.written.size(), 1u);
    EXPECT_EQ(actions.written[0], Mutation::snooze(SnoozeDay{2025, 3, 6}));
    // Asks for the picker and writes nothing itself, which is why the call is checked here and not
    // a mutation.
    choose(*snooze, menuEntry(*snooze, QStringLiteral("Pick a Date…")));
    EXPECT_EQ(actions.calls.last(), QStringLiteral("pick date"));
    // The item menu's snooze entries carry the list's key.
    EXPECT_EQ(menuEntry(*snooze, QStringLiteral("Tomorrow"))->shortcut(), QKeySequence(Qt::Key_S));
}

TEST(OpenWithMenu, listsTheDefaultAppApartFromTheOthers)
{
    FakeItemActions actions;
    const auto app = [](const char* name) {
        return ItemActions::App{QUrl::fromLocalFile(QStringLiteral("/apps/%1.desktop").arg(name)),
                                QString::fromUtf8(name)};
    };
    // The first app in the list is the default. A separator follows it only when there are others,
    // and with no apps the submenu is still there but empty.
    for (const auto& [installed, titles] :
         std::vector<std::pair<std::vector<ItemActions::App>, QStringList>>{
             {{}, {}},
             {{app("Text Editor")}, {"Text Editor"}},
             {{app("Text Editor"), app("Code"), app("Vim")},
              {"Text Editor", "-", "Code", "Vim"}}}) {
        actions.installed = installed;
        const auto menu = ItemMenu(task(), actions).menu();
        QMenu* openWith = submenu(*menu, QStringLiteral("Open With"));
        ASSERT_TRUE(openWith);
        EXPECT_EQ(menuTitles(*openWith), titles);
    }
    // The fake still holds the three apps from the loop's last round, so Vim can be chosen here.
    const auto menu = ItemMenu(task(), actions).menu();
    QMenu* apps = submenu(*menu, QStringLiteral("Open With"));
    choose(*apps, menuEntry(*apps, QStringLiteral("Vim")));
    EXPECT_EQ(actions.calls.last(), QStringLiteral("open /notes/todo.md with /apps/Vim.desktop"));
}

}  // namespace
}  // namespace quorlen
