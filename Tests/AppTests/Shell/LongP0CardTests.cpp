#include "Shell/DockPanelFixture.h"

#include "Panel/Metrics.h"
#include "Panel/PanelWindow.h"
#include "TaskRows/TaskRow.h"
#include "TaskRows/TaskRowAccessible.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksSelection.h"
#include "Today/P0Card.h"
#include "Today/TasksView.h"

#include <QAccessible>
#include <QApplication>
#include <QChildEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::DockPanelTest;
using quorlen::support::TestItem;

namespace {

QObject* told = nullptr;

void listen(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus) told = event->object();
}

// Counts every task row the #p0 card ever takes in, made now or let go of since.
class RowsTaken final : public QObject {
public:
    int taken = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && qobject_cast<P0Card*>(watched))
            if (static_cast<QChildEvent*>(event)->child()->inherits("quorlen::TaskRow")) ++taken;
        return QObject::eventFilter(watched, event);
    }
};

// The Today page of a heavy user: 2,000 open #p0 tasks in 20 notes of the app project.
class LongP0CardTest : public DockPanelTest {
protected:
    static constexpr int kNotes = 20;
    static constexpr int kPerNote = 100;
    static constexpr int kRows = kNotes * kPerNote;

    static QString text(int index) { return u"urgent "_s + QString::number(index) + u" #p0"_s; }

    void SetUp() override
    {
        DockPanelTest::SetUp();
        qApp->installEventFilter(&rowsTaken);
        panel->state().setTab(PanelState::Tab::today);
        std::vector<IndexedItem> items;
        items.reserve(kRows);
        for (int note = 0; note < kNotes; ++note) {
            const QString path = u"app/u"_s + QString::number(note) + u".md"_s;
            QByteArray body;
            for (int line = 0; line < kPerNote; ++line) {
                const int index = note * kPerNote + line;
                body += "- [ ] " + text(index).toUtf8() + '\n';
                items.push_back(
                    TestItem("R1", path, text(index)).line(line).tagsOf(text(index)).project(app));
                items.back().item.form = ItemForm::checkbox;
            }
            write("notes/" + path, body);
        }
        engine->items = std::move(items);
        engine->announce("R1");
        support::settle([this] { return library->snapshot()->items().size() == kRows; }, 60000);
        // The panel hidden, as at a launch, builds its page.
        support::settle([this] {
            auto* built = panel->window().findChild<P0Card*>();
            return built && qsizetype(built->rows().size()) == kRows;
        });
        panel->show();
        QApplication::setActiveWindow(&panel->window());
        support::settle([this] {
            page = shownPage();
            card = page ? page->findChild<P0Card*>() : nullptr;
            return panel->window().isActiveWindow() && card && card->isVisible() &&
                   qsizetype(card->rows().size()) == kRows && !made().empty();
        });
    }

    void TearDown() override
    {
        qApp->removeEventFilter(&rowsTaken);
        TaskRowAccessible::tell() = &QAccessible::updateAccessibility;
        DockPanelTest::TearDown();
    }

    TasksView* shownPage() const
    {
        for (TasksView* shown : panel->window().findChildren<TasksView*>())
            if (shown->isVisible()) return shown;
        return nullptr;
    }

    std::vector<TaskRow*> made() const
    {
        // Rows let go of wait hidden for the event loop to delete them.
        std::vector<TaskRow*> rows;
        for (TaskRow* row : card->findChildren<TaskRow*>())
            if (row->isVisibleTo(card)) rows.push_back(row);
        return rows;
    }

    // Every task row of the whole page with a widget, in the card or not.
    std::vector<TaskRow*> madeOnPage() const
    {
        std::vector<TaskRow*> rows;
        for (TaskRow* row : page->findChildren<TaskRow*>())
            if (row->isVisibleTo(page)) rows.push_back(row);
        return rows;
    }

    // A screenful of rows and one page more, as many as fit twice the body's height.
    qsizetype screenAndPage() const
    {
        int lowest = std::numeric_limits<int>::max();
        for (const TaskRow* row : made()) lowest = std::min(lowest, row->height());
        return 2 * page->body()->viewport()->height() / std::max(1, lowest) + 2;
    }

    bool inView(const TaskRow& row) const
    {
        const QWidget* viewport = page->body()->viewport();
        return row.isVisible() &&
               viewport->rect().contains(QRect(row.mapTo(viewport, QPoint(0, 0)), row.size()));
    }

    TaskRow* selectedRow() const
    {
        for (TaskRow* row : made())
            if (row->selected()) return row;
        return nullptr;
    }

    RowsTaken rowsTaken;
    TasksView* page = nullptr;
    P0Card* card = nullptr;
};

TEST_F(LongP0CardTest, TheCardMakesOnlyTheRowsOnScreenAndAPageMore)
{
    ASSERT_TRUE(page && card);
    const auto first = made();
    EXPECT_LE(qsizetype(first.size()), screenAndPage());
    EXPECT_LE(card->made(), screenAndPage());
    // The rest of the page (its own list lines below the card) adds none off screen.
    EXPECT_LE(qsizetype(madeOnPage().size()), screenAndPage());
    EXPECT_EQ(first.front()->item().item.text, text(0));
    // No row was made for the rows far below and let go of again.
    EXPECT_LE(rowsTaken.taken, 2 * screenAndPage());
    // Each row stands at the height it asks for.
    for (const TaskRow* row : first) EXPECT_EQ(row->height(), row->heightForWidth(row->width()));
    // The page counts every row of its list, made or not.
    EXPECT_GE(page->rowCount(), kRows);
    // The rows not made keep their room: the body scrolls over all 2,000.
    EXPECT_GT(page->bodyContent()->height(), 20 * page->body()->viewport()->height());
}

TEST_F(LongP0CardTest, DownSpaceAndTheAccessibleNameWorkOnARowFarDownTheCard)
{
    ASSERT_TRUE(page && card);
    TaskRowAccessible::tell() = listen;
    told = nullptr;
    const auto list = page->list();
    ASSERT_TRUE(list);
    ASSERT_EQ(qsizetype(list->p0.size()), kRows);
    const IndexedItem& far = list->p0[1900];
    const QString next = list->p0[1901].item.text;
    panel->tasks().selecting().select(far, TaskList::p0Group(), *list);
    support::settle([&] { return selectedRow() && inView(*selectedRow()); });
    ASSERT_TRUE(selectedRow());
    EXPECT_EQ(selectedRow()->item().item.text, far.item.text);

    QTest::keyClick(panel->window().windowHandle(), Qt::Key_Down);
    support::settle([&] {
        auto* focused = qobject_cast<TaskRow*>(told);
        return focused && focused->item().item.text == next && inView(*focused);
    });
    auto* focused = qobject_cast<TaskRow*>(told);
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->selected());
    EXPECT_EQ(focused->item().item.text, next);
    // A list item named by its shown text, without the tag.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(focused);
    EXPECT_EQ(spoken->role(), QAccessible::ListItem);
    EXPECT_EQ(spoken->text(QAccessible::Name), QString(next).remove(u" #p0"_s));
    EXPECT_TRUE(spoken->state().focused);
    EXPECT_TRUE(spoken->state().selected);
    EXPECT_LE(qsizetype(made().size()), screenAndPage());
    EXPECT_LE(card->made(), screenAndPage());
    EXPECT_LE(qsizetype(madeOnPage().size()), screenAndPage());

    // Space finishes it: one write, of its own note.
    const RootPath note{u"R1"_s, focused->item().item.path};
    QTest::keyClick(panel->window().windowHandle(), Qt::Key_Space, Qt::NoModifier);
    support::settle([&] { return engine->calls.contains(u"perform Complete"_s); });
    ASSERT_EQ(engine->changeSets.size(), 1u);
    ASSERT_EQ(engine->changeSets[0].size(), 1u);
    EXPECT_EQ(engine->changeSets[0][0].file, note);
}

// A scroll makes the rows that come on screen in its own turn, and the rest of the window on
// later turns: a key that scrolls far waits for no row it does not show.
TEST_F(LongP0CardTest, AScrollMakesTheRowsOnScreenAtOnceAndTheRestLater)
{
    ASSERT_TRUE(page && card);
    const qsizetype window = screenAndPage();
    QWidget* viewport = page->body()->viewport();
    const auto meetsView = [&](const TaskRow* row) {
        return viewport->rect().intersects(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()));
    };
    QScrollBar* bar = page->body()->verticalScrollBar();
    bar->setValue(bar->value() + 10 * viewport->height());
    const auto now = made();
    ASSERT_FALSE(now.empty());
    EXPECT_TRUE(std::ranges::all_of(now, meetsView));
    // From the view's top to its bottom.
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (const TaskRow* row : now) {
        const int at = row->mapTo(viewport, QPoint(0, 0)).y();
        top = std::min(top, at);
        bottom = std::max(bottom, at + row->height());
    }
    EXPECT_LE(top, Metrics::textLineSpacing());
    EXPECT_GE(bottom, viewport->height() - Metrics::textLineSpacing());

    support::settle([&] { return !std::ranges::all_of(made(), meetsView); });
    support::settle([&] { return qsizetype(made().size()) * 3 >= window * 2; });
    EXPECT_TRUE(std::ranges::any_of(made(), meetsView));
    EXPECT_LE(qsizetype(made().size()), window);
}

TEST_F(LongP0CardTest, ANewerBuildWithTheSameRowsKeepsEveryMadeRow)
{
    ASSERT_TRUE(page && card);
    const auto before = made();
    ASSERT_FALSE(before.empty());
    const int taken = rowsTaken.taken;
    const auto newer = std::make_shared<const TaskList>(*page->list());
    ASSERT_TRUE(card->setList(newer));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(made(), before);
    EXPECT_EQ(rowsTaken.taken, taken);
    ASSERT_EQ(card->rows().size(), newer->p0.size());
    EXPECT_EQ(card->rows().size(), size_t(kRows));
}

TEST_F(LongP0CardTest, ANewerListWhoseRowsOnScreenAreNewComesInWholeOnceTheyAreMade)
{
    ASSERT_TRUE(page && card);
    const auto before = made();
    ASSERT_FALSE(before.empty());
    // The second half of the rows first: no row on screen keeps its place.
    const QString first = page->list()->p0.front().item.text;
    auto turned = std::make_shared<TaskList>(*page->list());
    std::rotate(turned->p0.begin(), turned->p0.begin() + kRows / 2, turned->p0.end());
    const std::shared_ptr<const TaskList> newer = std::move(turned);
    ASSERT_TRUE(card->setList(newer));
    // The rows shown stay while the new ones are made, hidden, a few a turn.
    EXPECT_TRUE(card->staging());
    EXPECT_EQ(made(), before);
    support::settle([&] { return !card->staging(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Then it comes in whole, in its order.
    ASSERT_EQ(card->rows().size(), size_t(kRows));
    auto* top = qobject_cast<TaskRow*>(card->rows().front());
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->isVisible());
    EXPECT_NE(top->item().item.text, first);
    for (size_t at = 0; at < card->rows().size(); ++at) {
        if (auto* row = qobject_cast<TaskRow*>(card->rows()[at])) {
            EXPECT_EQ(row->item().item.text, newer->p0[at].item.text) << at;
        }
    }
    EXPECT_LE(card->made(), screenAndPage());
    EXPECT_LE(qsizetype(made().size()), screenAndPage());
}

// A card put away with its page (the Tasks tab shows) that its view scrolls over, as the
// selection moving in the other tab scrolls it, makes no row in the scroll's own turn but on
// later turns; shown again, every row on screen is there before it paints.
TEST_F(LongP0CardTest, PutAwayAScrolledCardMakesItsRowsAFewATurnAndEveryRowOnScreenOnceShown)
{
    ASSERT_TRUE(page && card);
    const QPointer<TasksView> left = page;
    PanelState& state = panel->state();
    state.setTab(PanelState::Tab::tasks);
    support::settle([&] { return shownPage() && shownPage() != left; });
    ASSERT_TRUE(left && left->isHidden());
    QWidget* viewport = page->body()->viewport();
    const auto meetsView = [&](const TaskRow* row) {
        return viewport->rect().intersects(QRect(row->mapTo(viewport, QPoint(0, 0)), row->size()));
    };
    const int taken = rowsTaken.taken;
    QScrollBar* bar = page->body()->verticalScrollBar();
    bar->setValue(bar->value() + 10 * viewport->height());
    EXPECT_EQ(rowsTaken.taken, taken);
    // Later turns make them, while it is still put away.
    support::settle([&] { return rowsTaken.taken > taken; });
    EXPECT_TRUE(left->isHidden());

    state.setTab(PanelState::Tab::today);
    ASSERT_EQ(shownPage(), left);
    const auto shown = made();
    ASSERT_FALSE(shown.empty());
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (const TaskRow* row : shown) {
        if (!meetsView(row)) continue;
        const int at = row->mapTo(viewport, QPoint(0, 0)).y();
        top = std::min(top, at);
        bottom = std::max(bottom, at + row->height());
    }
    EXPECT_LE(top, Metrics::textLineSpacing());
    EXPECT_GE(bottom, viewport->height() - Metrics::textLineSpacing());
}

TEST_F(LongP0CardTest, BackFromTheTasksTabThePageAndItsRowsAreTheOnesLeft)
{
    ASSERT_TRUE(page && card);
    const QPointer<TasksView> left = page;
    const QPointer<P0Card> leftCard = card;
    const int taken = rowsTaken.taken;
    PanelState& state = panel->state();
    state.setTab(PanelState::Tab::tasks);
    support::settle([&] { return shownPage() && shownPage() != left; });
    EXPECT_TRUE(left && left->isHidden());
    state.setTab(PanelState::Tab::today);
    support::settle([&] { return shownPage() == left; });
    EXPECT_EQ(shownPage(), left);
    EXPECT_EQ(page->findChild<P0Card*>(), leftCard);
    EXPECT_FALSE(made().empty());
    // No #p0 row was made again for the page shown anew.
    EXPECT_EQ(rowsTaken.taken, taken);
}

}  // namespace
