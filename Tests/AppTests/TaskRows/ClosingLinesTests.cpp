#include "GroupLinesFixture.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "TaskRows/ClosingLines.h"
#include "TaskRows/ListSpring.h"
#include "TaskRows/MoreLine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

using ID = TaskLines::ID;
using Of = TaskLines::Of;

class ClosingLinesTest : public GroupLinesTest {
protected:
    ~ClosingLinesTest() override { ListSpring::finishAll(); }

    // The "web" group with four rows, its rest shown ("Fewer"), or with two and "2 more".
    static TaskList web(bool opened)
    {
        std::vector<IndexedItem> rows{task("web/BUGS.md", 3, "crash"),
                                      task("web/BUGS.md", 6, "slow")};
        if (opened)
            for (const auto& [line, text] : {std::pair{7, "leak"}, std::pair{8, "typo"}})
                rows.push_back(task("web/BUGS.md", line, text));
        TaskList list;
        list.groups.push_back(group("web", {section("Now", "web/BUGS.md", std::move(rows))}));
        list.groups[0].held = 2;
        list.groups[0].opened = opened;
        return list;
    }

    // "app" with one row, then, past the budget fold, "web" when the fold is open.
    static TaskList folding(bool open)
    {
        TaskList list;
        list.groups.push_back(
            group("app", {section("Soon", "app/TODO.md", {task("app/TODO.md", 4, "y")})}));
        if (open)
            list.groups.push_back(
                group("web", {section("Now", "web/BUGS.md", {task("web/BUGS.md", 3, "crash")})}));
        list.foldedGroups = {"web"};
        list.foldedRows = 1;
        if (open) list.firstFoldedGroup = list.groups[1].id();
        return list;
    }

    std::unique_ptr<TaskGroupLines> draw(const TaskList& list, bool reduce = false)
    {
        auto made = std::make_unique<TaskGroupLines>(
            state.get(), *controller, std::make_shared<const TaskList>(list),
            TaskList::Scope::all(), std::nullopt, 80, [](qsizetype) {}, pieces());
        MotionEnvironment::set(made.get(), timers, [reduce] { return reduce; });
        made->resize(420, 600);
        made->show();
        drain();
        return made;
    }

    static MoreLine* moreLine(const TaskGroupLines& drawn)
    {
        for (QWidget* child : drawn.findChildren<QWidget*>())
            if (auto* line = dynamic_cast<MoreLine*>(child)) return line;
        return nullptr;
    }

    static std::vector<QWidget*> strips(const QWidget& drawn)
    {
        std::vector<QWidget*> found;
        for (QWidget* strip : drawn.findChildren<QWidget*>(QStringLiteral("closingLines")))
            if (!strip->isHidden()) found.push_back(strip);
        return found;
    }

    static void turn()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The index of the line `id` among the lines drawn.
    static qsizetype indexOf(const TaskGroupLines& drawn, const ID& id)
    {
        const auto& all = drawn.lines().lines();
        for (qsizetype i = 0; i < qsizetype(all.size()); ++i)
            if (all[size_t(i)].id == id) return i;
        return -1;
    }
};

TEST_F(ClosingLinesTest, FewerClosesTheRowsItFoldsUnderTheListSpringThroughEveryRedrawing)
{
    // How the page draws the next list: in the same view, or in a view made anew as the Tasks
    // page does.
    for (const bool anew : {false, true}) {
        SCOPED_TRACE(anew ? "a new view" : "the same view");
        auto drawn = draw(web(true));
        // Header, section, the rows "crash", "slow", "leak" and "typo", the more line.
        ASSERT_EQ(drawn->realised(), 7);
        const ID slow = drawn->lines().lines()[3].id;
        const ID leak = drawn->lines().lines()[4].id;
        const ID typo = drawn->lines().lines()[5].id;
        const int above = drawn->lineView(3)->height();
        const int whole = drawn->lineView(4)->height() + drawn->lineView(5)->height();
        ASSERT_GT(whole, 0);
        ASSERT_NE(moreLine(*drawn), nullptr);
        moreLine(*drawn)->click();
        auto redraw = [&] {
            if (anew)
                drawn = draw(web(false));
            else
                drawn->setList(std::make_shared<const TaskList>(web(false)));
            drain();
        };
        redraw();

        const auto closings = ClosingLines::of(&controller->state());
        ASSERT_EQ(closings.size(), 1u);
        ASSERT_EQ(closings[0]->runs().size(), 1u);
        const ClosingLines::Run& run = closings[0]->runs()[0];
        EXPECT_EQ(run.lines, (QSet<ID>{leak, typo}));
        EXPECT_EQ(run.after, slow);
        EXPECT_FALSE(run.picture.isNull());
        EXPECT_EQ(run.height, whole);

        // Drawn whole under the row that stays, then falling to nothing: at first the row and
        // what closes under it take the room the rows took before, so nothing below jumps.
        const qsizetype under = indexOf(*drawn, slow);
        ASSERT_EQ(strips(*drawn).size(), 1u);
        EXPECT_TRUE(drawn->lineView(under)->isAncestorOf(strips(*drawn)[0]));
        const auto room = [&] { return drawn->lineView(indexOf(*drawn, slow))->height(); };
        EXPECT_EQ(room(), above + whole);
        std::vector<int> heights{room()};
        for (int frame = 0; frame < 4; ++frame) {
            timers.advance(Tween::frame);
            drain();
            heights.push_back(room());
        }
        EXPECT_TRUE(std::ranges::is_sorted(heights, std::greater<>())) << heights.back();
        EXPECT_LT(heights.back(), above + whole);
        EXPECT_GT(strips(*drawn).at(0)->height(), 0);

        // Drawn again while it closes: it goes on from where it stood.
        redraw();
        ASSERT_EQ(strips(*drawn).size(), 1u);
        EXPECT_EQ(room(), heights.back());
        timers.advance(Tween::frame);
        drain();
        EXPECT_LT(room(), heights.back());

        // Done: nothing stays, and the lines are as the list has them.
        timers.advance(Tween::springDuration);
        turn();
        EXPECT_TRUE(ClosingLines::of(&controller->state()).empty());
        EXPECT_TRUE(drawn->findChildren<QWidget*>(QStringLiteral("closingLines")).isEmpty());
        EXPECT_EQ(drawn->realised(), 5);
        EXPECT_GT(room(), above);
        EXPECT_LT(room(), above + whole);
        redraw();
        EXPECT_TRUE(strips(*drawn).empty());
    }
}

TEST_F(ClosingLinesTest, FoldingProjectsAwayClosesTheirLinesUnderTheFoldLine)
{
    auto drawn = draw(folding(true));
    const qsizetype fold = indexOf(*drawn, ID::budget());
    ASSERT_GE(fold, 0);
    MoreLine* line = drawn->lineView(fold)->findChild<MoreLine*>();
    ASSERT_NE(line, nullptr);
    // The header, section and row of "web", drawn past the fold.
    QSet<ID> folded;
    for (qsizetype i = fold + 1; i < drawn->realised(); ++i)
        folded.insert(drawn->lines().lines()[size_t(i)].id);
    ASSERT_EQ(folded.size(), 3);
    const int foldHeight = drawn->lineView(fold)->height();
    line->click();
    drawn = draw(folding(false));

    const auto closings = ClosingLines::of(&controller->state());
    ASSERT_EQ(closings.size(), 1u);
    ASSERT_EQ(closings[0]->runs().size(), 1u);
    const ClosingLines::Run& run = closings[0]->runs()[0];
    EXPECT_EQ(run.lines, folded);
    EXPECT_EQ(run.after, ID::budget());
    ASSERT_EQ(strips(*drawn).size(), 1u);
    EXPECT_TRUE(drawn->lineView(indexOf(*drawn, ID::budget()))->isAncestorOf(strips(*drawn)[0]));
    // The fold line now names the projects it holds; with what closes under it, it takes the
    // room the projects took.
    EXPECT_EQ(drawn->lineView(indexOf(*drawn, ID::budget()))->height(), foldHeight + run.height);
}

TEST_F(ClosingLinesTest, WithReducedMotionTheLinesGoAtOnce)
{
    auto drawn = draw(web(true), true);
    moreLine(*drawn)->click();
    drawn = draw(web(false), true);
    EXPECT_TRUE(ClosingLines::of(&controller->state()).empty());
    EXPECT_TRUE(strips(*drawn).empty());
}

TEST_F(ClosingLinesTest, EndingEverythingAtOnceLeavesNothingBehind)
{
    auto drawn = draw(web(true));
    moreLine(*drawn)->click();
    drawn->setList(std::make_shared<const TaskList>(web(false)));
    drain();
    timers.advance(Tween::frame * 2);
    ASSERT_EQ(strips(*drawn).size(), 1u);
    // Ended early, as when the app quits or the panel is reset.
    ListSpring::finishAll();
    EXPECT_TRUE(ClosingLines::of(&controller->state()).empty());
    EXPECT_TRUE(strips(*drawn).empty());
    turn();
    EXPECT_TRUE(drawn->findChildren<QWidget*>(QStringLiteral("closingLines")).isEmpty());
    // Nothing armed is left either: a later drawing closes nothing.
    drawn->setList(std::make_shared<const TaskList>(web(true)));
    drawn->setList(std::make_shared<const TaskList>(web(false)));
    EXPECT_TRUE(ClosingLines::of(&controller->state()).empty());
}

}  // namespace
