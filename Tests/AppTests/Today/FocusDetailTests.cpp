/*
 * Drives the focus detail page with real widgets and a tasks controller. start() makes the
 * controller and counts its requests to close the page, then page() builds the settings-backed
 * panel state and the FocusDetail that reads both. The page shows a note until openDetail() names
 * an item; after that it has a card, a details line, child rows and a remove button. The tests
 * click these parts and check what the controller, the revealed links and the performed actions
 * record.
 */
#include "../Panel/SteppedTimers.h"
#include "../Tasks/ListFixture.h"

#include "Panel/PanelState.h"
#include "Rows/ItemRow.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"
#include "Tasks/ListKey.h"
#include "Today/FocusDetail.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The detail page of a single-task focus in the "web" project: line 3 of web/TODO.md.
class FocusDetailTest : public ListTest {
protected:
    FocusDetailTest()
    {
        items[3] = line("a", "web/TODO.md", 3, "update the readme #focus", "web");
        open();
    }

    FocusDetail& page(TasksController& tasks)
    {
        // The state must exist before the page, which is handed a reference to it. Its settings
        // live in the test's own data folder.
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
        FocusDetail::Views views;
        views.reveal = [this](const QUrl& url) { revealed << url; };
        detail = std::make_unique<FocusDetail>(
            *state, tasks, clock,
            FriendlyDate(FriendlyDate::Style::iso, std::nullopt, Calendar(), QLocale("en_US")),
            views);
        detail->resize(380, 700);
        detail->show();
        return *detail;
    }

    TasksController& start()
    {
        TasksController& tasks = make();
        // The connection has no context object and captures this, so the count goes straight into
        // the fixture's member.
        QObject::connect(&tasks.requests(), &TasksRequests::closeDetailRequested,
                         [this] { ++closed; });
        return tasks;
    }

    SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    // Declared after the timers and the state, so it is destroyed before them; the page refers to
    // the state for as long as it lives.
    std::unique_ptr<FocusDetail> detail;
    QList<QUrl> revealed;
    int closed = 0;
};

QStringList itemTexts(const QWidget& children)
{
    QStringList made;
    // ItemRow has no meta-object of its own: found by its C++ type.
    for (QWidget* widget : children.findChildren<QWidget*>())
        if (const auto* row = dynamic_cast<const ItemRow*>(widget)) made << row->item().anchor.text;
    return made;
}

TEST_F(FocusDetailTest, ASingleTaskListsItsOpenSiblingsAndFoldsItsDetails)
{
    TasksController& tasks = start();
    FocusDetail& shown = page(tasks);
    ASSERT_TRUE(shown.note());  // no detail item: the focus has ended
    EXPECT_FALSE(shown.card());

    tasks.detail().openDetail(items[3], *state);
    drain();
    // These assertions stop the test on a null part, since the lines below dereference the child
    // rows.
    ASSERT_TRUE(shown.card());
    ASSERT_TRUE(shown.children());
    // Open todo and bug siblings by line; the idea and the done line are left out.
    EXPECT_EQ(itemTexts(*shown.children()),
              (QStringList{"fix the login form #p1", "add a footer", "ship the beta #p0",
                           "update the readme #focus", "move the assets", "check the links",
                           "tidy the styles", "rename the routes"}));
    // The rows all belong to one section, so exactly one ItemSection is expected among the
    // widgets.
    const auto widgets = shown.children()->findChildren<QWidget*>();
    EXPECT_EQ(
        std::ranges::count_if(widgets, [](QWidget* w) { return dynamic_cast<ItemSection*>(w); }),
        1);

    // The details start folded; a click on their line unfolds them.
    EXPECT_FALSE(shown.detailRows());
    EXPECT_EQ(shown.detailsLine()->accessibleDescription(), "Shows the focus's details");
    QTest::mouseClick(shown.detailsLine(), Qt::LeftButton);
    drain();
    EXPECT_TRUE(tasks.detail().detailMetaOpen());
    ASSERT_TRUE(shown.detailRows());
    EXPECT_EQ(shown.detailsLine()->accessibleDescription(), "Folds the focus's details");
    const auto rows = shown.rowTexts();
    // Guards the two indexed reads below; further rows may follow them.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::pair<QString, QString>{"Project", "Web"}));
    EXPECT_EQ(rows[1], (std::pair<QString, QString>{"File", "TODO.md:4"}));
    QTest::mouseClick(shown.fileLink(), Qt::LeftButton);
    // The link reveals the whole file as a local URL, without the line number that its text shows.
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(data.filePath("a/web/TODO.md"))});
}

TEST_F(FocusDetailTest, RemoveFocusEndsTheFocusAndClosesThePage)
{
    TasksController& tasks = start();
    FocusDetail& shown = page(tasks);
    tasks.detail().openDetail(items[3], *state);
    drain();
    ASSERT_TRUE(shown.removeButton());
    EXPECT_EQ(shown.removeButton()->toolTip(), "End the focus; its tasks stay open");
    // The page lies on the panel's backdrop and its button has the app's own look.
    EXPECT_FALSE(shown.body()->viewport()->autoFillBackground());
    EXPECT_FALSE(shown.body()->widget()->autoFillBackground());
    // The remove button is reached as a QuietButton, and no QPushButton may appear anywhere in the
    // page, so the platform's button style plays no part.
    EXPECT_TRUE(shown.findChildren<QPushButton*>().isEmpty());
    auto* remove = dynamic_cast<QuietButton*>(shown.removeButton());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->fill(), Palette::Name::overlay);
    EXPECT_EQ(remove->shownColour(), Palette::Name::text);
    QTest::mouseClick(shown.removeButton(), Qt::LeftButton);
    // The close request is checked directly after the click, while the removal itself is waited
    // for: the page does not stay open until the action has been performed.
    EXPECT_EQ(closed, 1);
    settle([&] { return performed().size() == 1; });
    EXPECT_EQ(performed(), QStringList{"Remove Focus"});
}

// The page keeps each part while its inputs stay the same: a moved selection or another row's
// state keeps them all; unfolding the details makes only them anew; a task ticked in place
// makes only the tasks anew, the ticked one drawn done.
TEST_F(FocusDetailTest, ThePageKeepsThePartsWhoseInputsStayTheSame)
{
    TasksController& tasks = start();
    FocusDetail& shown = page(tasks);
    tasks.detail().openDetail(items[3], *state);
    drain();
    // QPointer turns null when its widget is deleted. A new widget that happened to get the old
    // address would therefore not pass for the kept one.
    const QPointer<QWidget> card = shown.card();
    const QPointer<QWidget> details = shown.detailsLine();
    const QPointer<QWidget> children = shown.children();
    const QPointer<QWidget> remove = shown.removeButton();
    ASSERT_TRUE(card && details && children && remove);
    // The card and the remove button must survive in both uses of this check; the two flags say
    // whether the details line and the child rows are expected to be the old widgets.
    const auto same = [&](bool detailsToo, bool childrenToo) {
        EXPECT_EQ(shown.card(), card.data());
        EXPECT_EQ(shown.removeButton(), remove.data());
        EXPECT_EQ(shown.detailsLine() == details.data(), detailsToo);
        EXPECT_EQ(shown.children() == children.data(), childrenToo);
    };

    const auto list = tasks.list(*state);
    ASSERT_TRUE(list);
    ASSERT_TRUE(tasks.selecting().press(ListKey::down, *list));
    // The snooze choice is opened for items[0], another row than the focus, so it changes state
    // that none of the page's parts draws.
    tasks.snoozes().setPickingSnoozeDate(TaskList::key(items[0]));
    drain();
    same(true, true);

    QTest::mouseClick(shown.detailsLine(), Qt::LeftButton);
    drain();
    ASSERT_TRUE(shown.detailRows());
    same(false, true);

    // A copy from before the tick: drawn() is asked about it afterwards and gives back the item in
    // its done state.
    const IndexedItem sibling = items[4];
    tasks.completion().tickInPlace(sibling);
    drain();
    ASSERT_TRUE(tasks.completion().drawn(sibling).item.isDone());
    EXPECT_EQ(shown.card(), card.data());
    // Only the card and the child rows are compared here, because the details line was already
    // replaced by the unfolding above.
    EXPECT_NE(shown.children(), children.data());
    QStringList done;
    for (QWidget* widget : shown.children()->findChildren<QWidget*>())
        if (const auto* row = dynamic_cast<const ItemRow*>(widget); row && row->item().isDone())
            done << row->item().anchor.text;
    EXPECT_EQ(done, QStringList{sibling.item.anchor.text});
}

}  // namespace
