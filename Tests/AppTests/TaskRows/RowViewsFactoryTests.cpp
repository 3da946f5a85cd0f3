/*
 * Calls the functions that RowViewsFactory::make() gives a task row and checks one telling sign of
 * each result, such as a menu's first entry or a window flag. Some hand back a new menu or widget,
 * one fills a menu it is given, and one acts through the recorded item actions.
 */
#include "TaskRows/RowViewsFactory.h"

#include "IndexSupport/TestItem.h"
#include "TaskRows/FakeItemActions.h"
#include "TaskRows/MenuSupport.h"
#include "TaskRows/RefusalLine.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

TEST(RowViewsFactory, makesEveryViewTheRowAsksForFromTheItemActions)
{
    support::FakeItemActions actions;
    const TaskRowViews views = RowViewsFactory::make(actions, nullptr);
    const IndexedItem item = support::TestItem(QStringLiteral("root"), QStringLiteral("todo.md"),
                                               QStringLiteral("- [ ] Call the bank"));

    const auto menu = views.itemMenu(item, std::nullopt, {});
    EXPECT_EQ(support::menuTitles(*menu).first(), QStringLiteral("Complete"));

    // The row's own snooze menu carries no key and names S in the default's text.
    const auto snooze = views.snoozeMenu([](auto) {}, [] {});
    // Qt shows the text after the tab in the shortcut column, so S is visible there while
    // shortcut() stays empty and the action itself claims no key.
    EXPECT_EQ(snooze->actions().first()->text(), QStringLiteral("Tomorrow\t2025-03-06 · S"));
    EXPECT_TRUE(snooze->actions().first()->shortcut().isEmpty());

    // The picker comes back as a plain pointer without a parent, so the test takes ownership.
    std::unique_ptr<QWidget> picker(views.snoozeDatePicker([](auto) {}));
    EXPECT_TRUE(picker->windowFlags().testFlag(Qt::Popup));

    // Open With is added to the caller's menu rather than returned as a new one.
    QMenu host;
    views.openWith(host, QUrl::fromLocalFile(QStringLiteral("/notes/todo.md")));
    EXPECT_EQ(support::menuTitles(host), QStringList{QStringLiteral("Open With")});

    views.showInFileManager(QUrl::fromLocalFile(QStringLiteral("/notes/todo.md")));
    EXPECT_EQ(actions.calls.last(), QStringLiteral("show /notes/todo.md"));

    std::unique_ptr<QWidget> line(
        views.refusalLine(RefusalText{QStringLiteral("Gone."), {}, {}, false, {}}));
    // The cast gives null for any other kind of widget, so it is asserted before use.
    auto* refusal = qobject_cast<RefusalLine*>(line.get());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message()->text(), QStringLiteral("Gone."));
}

}  // namespace
}  // namespace quorlen
