/*
 * Checks that a page left while a task changes comes back with its old widgets, apart from the
 * changed row. The fixture feeds three tasks through the engine and waits for rows to show. The
 * test then marks the widgets present, changes one task while another tab is selected, and
 * returns: an unmarked widget outside the changed row was made again without need.
 */
#include "Shell/DockPanelFixture.h"

#include "Panel/PanelWindow.h"
#include "TaskRows/TaskRow.h"
#include "Today/TasksView.h"

#include <QApplication>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::DockPanelTest;
using quorlen::support::TestItem;

namespace {

const char* const kSeen = "seenBeforeTheChange";

// The text doubles as the source of the tags, so the two cannot drift apart.
IndexedItem tagged(const QString& path, qsizetype line, const QString& text)
{
    IndexedItem item = TestItem("R1", path, text).line(line).tagsOf(text);
    item.item.form = ItemForm::checkbox;
    return item;
}

// The Today page over a #p0 task and two #p1 tasks, left for the Tasks tab and shown again
// after one of them changed.
class TodayTabShowTest : public DockPanelTest {
protected:
    void SetUp() override
    {
        DockPanelTest::SetUp();
        write("notes/app/TODO.md", "- [ ] ship it #p1\n- [ ] test it #p1\n");
        write("notes/loose.md", "- [ ] buy milk #p0\n");
        engine->items = items(u"test it #p1"_s);
        engine->announce("R1");
        // The panel is shown after the library holds all three items, so the page starts from the
        // full list.
        support::settle([this] { return library->snapshot()->items().size() == 3; });
        panel->state().setTab(PanelState::Tab::today);
        panel->show();
        QApplication::setActiveWindow(&panel->window());
        support::settle([this] { return row(u"test it #p1"_s) && row(u"buy milk #p0"_s); });
    }

    // Only the second item's text varies, so the lists of two calls differ in one task and the
    // other two rows keep the same inputs.
    std::vector<IndexedItem> items(const QString& second) const
    {
        std::vector<IndexedItem> made{tagged(u"app/TODO.md"_s, 0, u"ship it #p1"_s),
                                      tagged(u"app/TODO.md"_s, 1, second),
                                      tagged(u"loose.md"_s, 0, u"buy milk #p0"_s)};
        for (qsizetype at = 0; at < 2; ++at) made[size_t(at)].project = app;
        return made;
    }

    TasksView* shownPage() const
    {
        for (TasksView* shown : panel->window().findChildren<TasksView*>())
            if (shown->isVisible()) return shown;
        return nullptr;
    }

    // The shown row of a task on the shown page.
    TaskRow* row(const QString& text) const
    {
        // Null when no page is shown or no visible row matches, so a call can serve directly as
        // the condition of a wait.
        TasksView* page = shownPage();
        if (!page) return nullptr;
        for (TaskRow* made : page->findChildren<TaskRow*>())
            if (made->isVisible() && made->item().item.text == text) return made;
        return nullptr;
    }
};

// The page keeps every part whose inputs did not change: the only widgets made are the
// changed task's row and what it holds.
TEST_F(TodayTabShowTest, AfterAOneTaskChangeOnlyTheChangedRowIsMadeAgain)
{
    TasksView* today = shownPage();
    ASSERT_TRUE(today);
    TaskRow* kept = row(u"ship it #p1"_s);
    TaskRow* p0 = row(u"buy milk #p0"_s);
    // The mark lives on the widget itself, so one made later has no such property and reads as
    // false.
    for (QWidget* widget : today->findChildren<QWidget*>()) widget->setProperty(kSeen, true);

    panel->state().setTab(PanelState::Tab::tasks);
    support::settle(
        [this] { return shownPage() && shownPage() != nullptr && row(u"ship it #p1"_s); });
    engine->items = items(u"test it well #p1"_s);
    write("notes/app/TODO.md", "- [ ] ship it #p1\n- [ ] test it well #p1\n");
    engine->announce("R1");
    support::settle([this] { return row(u"test it well #p1"_s); });

    panel->state().setTab(PanelState::Tab::today);
    support::settle([&] { return shownPage() == today && row(u"test it well #p1"_s); });
    // Widgets given to deleteLater stay among the page's children until this runs; one made and
    // dropped on the way would otherwise be counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Equal pointers show that the row widget itself was kept, not replaced by one with the same
    // text.
    EXPECT_EQ(row(u"ship it #p1"_s), kept);
    EXPECT_EQ(row(u"buy milk #p0"_s), p0);
    TaskRow* changed = row(u"test it well #p1"_s);
    QStringList made;
    for (QWidget* widget : today->findChildren<QWidget*>())
        if (!widget->property(kSeen).toBool() && widget != changed &&
            !changed->isAncestorOf(widget))
            made << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                        widget->objectName();
    EXPECT_TRUE(made.isEmpty()) << made.join(u", "_s).toStdString();
}

}  // namespace
