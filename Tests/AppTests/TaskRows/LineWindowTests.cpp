#include "GroupLinesFixture.h"

#include "TaskRows/LineWindow.h"
#include "TaskRows/TaskRow.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

TEST(LineWindowLines, TheLinesThatMeetTheSpan)
{
    // Three lines of 10, 20 and 30 points.
    const std::vector<int> tops{0, 10, 30, 60};
    struct Case {
        int top, bottom;
        qsizetype first, last;
    };
    const Case cases[] = {
        {-50, -1, 0, 0},  // above all
        {-5, 5, 0, 1},   {0, 10, 0, 1}, {9, 11, 0, 2},  {10, 30, 1, 2},
        {29, 31, 1, 3},  {0, 60, 0, 3}, {59, 90, 2, 3}, {60, 90, 3, 3},  // below all
    };
    for (const Case& c : cases) {
        const auto [first, last] = LineWindow::lines(tops, {c.top, c.bottom});
        EXPECT_EQ(first, c.first) << c.top << ".." << c.bottom;
        EXPECT_EQ(last, c.last) << c.top << ".." << c.bottom;
    }
    EXPECT_EQ(LineWindow::lines({0}, {0, 100}), (std::pair<qsizetype, qsizetype>{0, 0}));
}

// A list of 300 rows in a scroll area: the first 40 of one line, the rest wrapping to several
// every other row, so the rows far down are taller than the first ones drawn let guess.
class ScrolledLinesTest : public GroupLinesTest {
protected:
    void SetUp() override
    {
        std::vector<IndexedItem> rows;
        for (int i = 0; i < 300; ++i) {
            QString text = "task " + QString::number(i);
            if (i >= 40 && i % 2 == 0)
                text +=
                    " with a long text that wraps over more than one line of the row, and "
                    "then over one more line";
            rows.push_back(task("web/BUGS.md", i, text));
        }
        TaskList list;
        list.groups.push_back(group("web", {section("Now", "web/BUGS.md", std::move(rows))}));
        shown = std::make_shared<const TaskList>(std::move(list));
        area.setWidgetResizable(true);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(420, 300);
        drawn = new TaskGroupLines(state.get(), *controller, shown, TaskList::Scope::all(),
                                   std::nullopt, 400, {}, pieces());
        area.setWidget(drawn);
        area.show();
        answered();
        drain();
    }

    std::vector<TaskRow*> made() const
    {
        std::vector<TaskRow*> rows;
        for (TaskRow* row : drawn->findChildren<TaskRow*>())
            if (row->isVisibleTo(drawn)) rows.push_back(row);
        return rows;
    }

    // A made row shown whole in the view, and where it shows.
    std::pair<TaskRow*, int> shownRow() const
    {
        for (TaskRow* row : made()) {
            const QPoint at = row->mapTo(area.viewport(), QPoint(0, 0));
            if (at.y() > 0 && at.y() + row->height() < area.viewport()->height())
                return {row, at.y()};
        }
        return {nullptr, 0};
    }

    QScrollArea area;
    TaskGroupLines* drawn = nullptr;
};

TEST_F(ScrolledLinesTest, RowsAreMadeAsTheyScrollNearAndLetGoOfOnceFarAway)
{
    // The view and half of it above and below, at most.
    const auto bound = [&] { return qsizetype(2 * area.viewport()->height() / 20 + 2); };
    ASSERT_FALSE(made().empty());
    EXPECT_LE(qsizetype(made().size()), bound());
    EXPECT_LT(drawn->made(), drawn->realised());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    drain();
    EXPECT_LE(qsizetype(made().size()), bound());
    for (const TaskRow* row : made()) EXPECT_GT(row->item().item.line, 200);
    // The last row ends the list where the body ends.
    const auto last = drawn->lineRect(drawn->realised() - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->bottom() + 1, drawn->height());
}

TEST_F(ScrolledLinesTest, TheRowsOnScreenAreMadeAtOnceAndThoseAroundThemInLaterTurns)
{
    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // In the turn of the scroll, every line that shows has its view.
    const QRect view = area.viewport()->rect();
    qsizetype shown = 0;
    for (qsizetype i = 0; i < drawn->realised(); ++i) {
        const auto rect = drawn->lineRect(i);
        ASSERT_TRUE(rect);
        if (!view.intersects(QRect(drawn->mapTo(area.viewport(), rect->topLeft()), rect->size())))
            continue;
        ++shown;
        EXPECT_TRUE(drawn->lineView(i)) << i;
    }
    ASSERT_GT(shown, 0);
    const qsizetype atOnce = drawn->made();
    // The half screens above and below follow a few a turn.
    drain();
    EXPECT_GT(drawn->made(), atOnce);
    EXPECT_LE(qsizetype(made().size()), qsizetype(2 * area.viewport()->height() / 20 + 2));
}

TEST_F(ScrolledLinesTest, ScrollingUpOverRowsNotDrawnYetKeepsWhatShowsInPlace)
{
    // Far down, then up a screen at a time over rows drawn for the first time: what showed
    // moves by the scroll alone, though the rows above turn out taller than guessed.
    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(bar->maximum() * 3 / 4);
    drain();
    for (int step = 0; step < 3; ++step) {
        const auto [row, at] = shownRow();
        ASSERT_TRUE(row) << step;
        const qsizetype line = row->item().item.line;
        const int by = area.viewport()->height() / 2;
        bar->setValue(bar->value() - by);
        drain();
        const auto rows = made();
        const auto still = std::ranges::find_if(
            rows, [&](const TaskRow* made) { return made->item().item.line == line; });
        ASSERT_NE(still, rows.end()) << step;
        EXPECT_EQ((*still)->mapTo(area.viewport(), QPoint(0, 0)).y(), at + by) << step;
    }
}

}  // namespace
