/*
 * Drives the #p0 card, its source line, the failed tests line and the tag card as real widgets on
 * a controller from the list fixture. Clicks and menu actions go in at the widget, and their
 * effects are read back from the focus queue, the recorded openings or the engine's calls. start()
 * has to run before a card is made, because card() dereferences the controller. Deletions, layout
 * and engine calls may finish later, so the tests pump events before checking them.
 */
#include "../Tasks/ListFixture.h"
#include "../Tasks/TaskFixture.h"

#include "Cards/ChoiceRow.h"
#include "Cards/SuggestionCard.h"
#include "Panel/Symbols.h"
#include "Today/CardSource.h"
#include "Today/FailedTestsLine.h"
#include "Today/P0Card.h"
#include "Today/TagChoiceCard.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace quorlen;
using namespace quorlen::support;

namespace {

class UrgentCardsTest : public ListTest {
protected:
    // Sets the time in the constructor, ahead of open() and make(), so the controller begins at
    // 10:00.
    UrgentCardsTest() { clock.set(at(10, 0)); }

    TasksController& start()
    {
        open();
        return make();
    }

    // Builds the card with plain labels in place of real rows. Each label carries the item's text
    // and a "selected" property, which is how tests see what the card passed to the row factory.
    // Set selection before calling this.
    std::unique_ptr<P0Card> card(std::shared_ptr<const TaskList> list)
    {
        FocusViews views;
        views.p0Row = [](const std::shared_ptr<const TaskList>&, const IndexedItem& item,
                         bool selected) {
            auto* row = new QLabel(item.item.text);
            row->setProperty("selected", selected);
            return row;
        };
        // Records which task each question was about. The lambda captures the fixture, so a card
        // must not outlive it.
        views.blockPlacement = [this](const TasksFocus::BlockQuestion& question) {
            placements << question.current.item.text;
            return new QLabel("where?");
        };
        auto made = std::make_unique<P0Card>(std::move(list), selection, *controller, views);
        made->show();
        return made;
    }

    std::optional<TasksRow> selection;
    QStringList placements;
};

// Gives "?" unless there is exactly one action, so a wrong count fails the text comparison and
// front() is not called on an empty list.
QString only(QMenu& menu)
{
    return menu.actions().size() == 1 ? menu.actions().front()->text() : QString("?");
}

TEST_F(UrgentCardsTest, TheP0MenuFocusesAtOnceOrAsksInTheCardAndFlipsOnTheKeptBlock)
{
    TasksController& tasks = start();
    auto list = std::make_shared<TaskList>();
    list->p0 = {line("a", "web/TODO.md", 2, "ship the beta #p0", "web"),
                line("b", "inbox.md", 1, "order toner #p0")};
    // Group, root, path and line all match the second task, so only that row may be built as
    // selected.
    selection = TasksRow{TaskList::p0GroupID(), RootPath{"b", "inbox.md"}, 1};
    auto shown = card(list);
    ASSERT_EQ(shown->rows().size(), 2u);
    EXPECT_FALSE(shown->rows()[0]->property("selected").toBool());
    EXPECT_TRUE(shown->rows()[1]->property("selected").toBool());
    EXPECT_EQ(shown->header()->accessibleName(), "#p0 tasks");

    // Another focus leads: "Focus" only asks, inside the card.
    auto led = std::make_shared<TaskList>(*list);
    led->focus = line("a", "web/TODO.md", 0, "fix the login form #p1", "web");
    auto asking = card(led);
    std::unique_ptr<QMenu> menu = asking->menu();
    EXPECT_EQ(only(*menu), "Focus");
    menu->actions().front()->trigger();
    ASSERT_TRUE(tasks.focusQueue().confirmingBlock());
    // The section marks where the question was asked, which lets this card show it in its own
    // body.
    EXPECT_EQ(tasks.focusQueue().confirmingBlock()->section, "p0card");
    ASSERT_NE(asking->placement(), nullptr);
    ASSERT_FALSE(placements.isEmpty());
    EXPECT_EQ(placements.last(), "- [ ] fix the login form #p1");
    // Asking keeps nothing yet; the #p0 block becomes the focus only after an answer.
    EXPECT_FALSE(tasks.focusQueue().kept().p0s);
    tasks.focusQueue().cancelFocus();
    // No event loop runs here, so deferred deletions have to be flushed by hand before placement()
    // can read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(asking->placement(), nullptr);

    // No focus: the #p0 block becomes the focus at once, and the menu then ends it.
    menu = shown->menu();
    menu->actions().front()->trigger();
    EXPECT_TRUE(tasks.focusQueue().kept().p0s);
    // The menu is fetched again after each action, since its single entry depends on what is kept
    // when it is built.
    menu = shown->menu();
    EXPECT_EQ(only(*menu), "Remove Focus");
    menu->actions().front()->trigger();
    EXPECT_FALSE(tasks.focusQueue().kept().p0s);
    EXPECT_EQ(only(*shown->menu()), "Focus");
}

TEST_F(UrgentCardsTest, TheSourceLineNamesTheProjectOrTheFolderAndOpensTheLine)
{
    roots[0].givenName = QString("Work");
    TasksController& tasks = start();
    struct Case {
        IndexedItem item;
        QString title;
    };
    const Case cases[] = {
        {line("a", "web/TODO.md", 2, "ship the beta #p0", "web"), "Web · TODO.md:3"},
        {line("a", "inbox.md", 0, "buy stamps #p0"), "Work · inbox.md:1"},
        {line("b", "inbox.md", 1, "order toner #p0"), "b · inbox.md:2"},
        {line("z", "lost.md", 0, "nowhere #p0"), " · lost.md:1"},
    };
    for (const Case& c : cases) {
        CardSource source(c.item, tasks.library(), tasks.intents());
        EXPECT_EQ(source.text(), c.title);
        EXPECT_TRUE(source.toolTip().startsWith("Open "));
    }
    CardSource first(cases[1].item, tasks.library(), tasks.intents());
    first.resize(first.sizeHint());
    first.show();
    QTest::mouseClick(&first, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().first, (RootPath{"a", "inbox.md"}));
    EXPECT_EQ(opened.front().second, 1);
}

TEST_F(UrgentCardsTest, TheFailedTestsLineUnderlinesOnHoverAndFocusesTheTests)
{
    TasksController& tasks = start();
    EXPECT_TRUE(Symbols::known("scope"));
    EXPECT_TRUE(Symbols::known("folder"));
    FailedTestsLine one(FailedTests{RootPath{"a", "t.py"}, {"parses"}}, tasks.intents());
    EXPECT_EQ(one.title(), "Focus the failed test");
    const FailedTests three{RootPath{"a", "web/login_test.py"}, {"a", "b", "c"}};
    FailedTestsLine line(three, tasks.intents());
    EXPECT_EQ(line.title(), "Focus the 3 failed tests");
    EXPECT_EQ(line.names(), "a, b, c");
    EXPECT_EQ(line.toolTip(), "Make these tests the focus, until each one passes");
    line.resize(400, 24);
    line.show();
    EXPECT_GE(line.height(), 24);

    EXPECT_FALSE(line.hovering());
    // Sent straight to the widget, so hovering is tested without moving a real pointer.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&line, &enter);
    EXPECT_TRUE(line.hovering());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&line, &leave);
    EXPECT_FALSE(line.hovering());

    // The whole line takes the click, not only its text.
    QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(390, 12));
    ASSERT_EQ(tasks.focusQueue().kept().tests.size(), 1u);
    EXPECT_EQ(tasks.focusQueue().kept().tests.front(), three);
}

TEST_F(UrgentCardsTest, TheTagCardLinksTheChosenProjectThroughTheLibrary)
{
    start();
    const std::vector<RootPath> candidates{{"a", "web"}, {"a", "notes"}};
    TagChoiceCard tag("site", candidates, controller->library());
    SuggestionCard* card = tag.card();
    EXPECT_EQ(card->textLabel()->text().contains("site"), true);
    tag.resize(420, 200);
    tag.show();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(card->open());
    // Lets the row that just opened be laid out before its buttons are clicked.
    QCoreApplication::processEvents();
    QStringList shown;
    for (QAbstractButton* button : card->choiceRow()->buttons()) shown << button->text();
    // The candidates went in as web, notes but come out as Notes, Web after "Not Now". So back()
    // below is Web and front() is the dismissal.
    EXPECT_EQ(shown, (QStringList{"Not Now", "Notes", "Web"}));
    QTest::mouseClick(card->choiceRow()->buttons().back(), Qt::LeftButton);
    // The engine is told the folder path "web", not the button's label "Web". settle() waits for
    // the call to arrive.
    settle([&] { return engine->calls.contains("setTagLink site web"); });
    QTest::mouseClick(card->choiceRow()->buttons().front(), Qt::LeftButton);
    settle([&] { return engine->calls.contains("setTagChoiceDismissed site 1"); });
}

}  // namespace

TEST_F(UrgentCardsTest, InAScrollAreaTheP0CardMakesOnlyTheRowsNearTheView)
{
    start();
    auto list = std::make_shared<TaskList>();
    for (int i = 0; i < 600; ++i)
        list->p0.push_back(task("TODO.md", i, "urgent " + QString::number(i), {"p0"}));
    // Outside a scroll area every row is made.
    const auto whole = card(list);
    EXPECT_EQ(whole->made(), 600);

    QScrollArea area;
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(whole->width(), 300);
    // Released because QScrollArea::setWidget() takes ownership; a unique_ptr would delete the
    // card a second time.
    P0Card* inArea = card(list).release();
    area.setWidget(inArea);
    area.show();
    drain();
    const auto texts = [&] {
        QStringList made;
        for (QWidget* row : inArea->rows())
            if (row && row->isVisibleTo(inArea)) made << qobject_cast<QLabel*>(row)->text();
        return made;
    };
    const int rowHeight = whole->rows().front()->height();
    // Allows two view heights of rows plus two for cut-off edges. With a 300 px view and 20 px
    // rows that is 600 / 20 + 2 = 32, far below 600.
    const qsizetype bound = 2 * area.viewport()->height() / rowHeight + 2;
    EXPECT_LE(texts().size(), bound);
    EXPECT_TRUE(texts().contains("urgent 0"));
    // The rows not made keep their room: the card is as tall as with every row.
    EXPECT_EQ(inArea->sizeHint().height(), whole->sizeHint().height());

    // Jumping to the end must make the last rows and also put away the first ones, or the count
    // would exceed the bound.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    drain();
    EXPECT_LE(texts().size(), bound);
    EXPECT_TRUE(texts().contains("urgent 599"));
    EXPECT_FALSE(texts().contains("urgent 0"));
    const QWidget* last = inArea->rows().back();
    ASSERT_TRUE(last);
    // QRect::bottom() is top + height - 1, hence the + 1. A last row at 580 with height 20 has
    // bottom 599; with a margin of 8 the card must be 608 tall.
    EXPECT_EQ(last->geometry().bottom() + inArea->contentsMargins().bottom() + 1, inArea->height());
}
