/*
 * Checks a list row from outside: how an item's kind, status and text choose its marker, and what
 * clicks, hovering, selection and pick mode do to it. Helpers build an item, show it in a row 320
 * points wide and send it events; counters captured by the callbacks tell which actions ran.
 * Colours come from getters that take a look, so nothing has to be painted. Timers are found by
 * object name and fired by hand, so no test has to wait for them.
 */
#include "Panel/Palette.h"
#include "Rows/ItemMarker.h"
#include "Rows/ItemRow.h"
#include "Rows/RowStamp.h"
#include "Rows/SnoozedMark.h"
#include "Rows/TaggedText.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// One fixed look serves for both the expected and the actual colours, so the desktop theme can't
// change the results.
const Look kLight{};

// The words in the text, such as #bug, don't set the kind here; a case has to pass the matching
// kind itself.
Item task(const QString& text, ItemKind kind = ItemKind::todo, bool done = false)
{
    return Item{.path = QStringLiteral("notes.md"),
                .text = text,
                .kind = kind,
                .status = done ? ItemStatus::done : ItemStatus::open,
                .form = ItemForm::line};
}

// A line of a test file: its box gives its state.
Item test(const QString& box)
{
    // Only "x" gives the done status. A failed box, "!", is open just like an empty one, so the
    // marker has to read the box from the text to tell failed from not run.
    return Item{.path = QStringLiteral("TESTING.md"),
                .text = QStringLiteral("- [%1] Log in").arg(box),
                .status = box == u"x" ? ItemStatus::done : ItemStatus::open,
                .form = ItemForm::checkbox};
}

// The row needs its size before it is shown: the height follows from the width, and the click
// points in the tests are taken from the laid-out children.
std::unique_ptr<ItemRow> shown(Item item, ItemRow::Options options)
{
    auto row = std::make_unique<ItemRow>(std::move(item), std::move(options));
    row->resize(320, row->heightForWidth(320));
    row->show();
    return row;
}

// Clicks at the middle of the text land on the row's own area, clear of the marker and the stamp.
QPoint textPoint(const ItemRow& row)
{
    return row.text().geometry().center();
}

// The events are sent straight to the widget, so hovering doesn't depend on where the real pointer
// is. Nothing else is told, so a test that turns hovering on has to turn it off itself if it
// matters.
void hover(QWidget& widget, bool on)
{
    if (on) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

// An unset fill stands for a transparent one. Help and label are both empty for a marker that
// takes no clicks.
struct MarkerCase {
    const char* name;
    Item item;
    bool withToggle;
    QString help;
    QString label;
    qreal size;
    Palette::Name border;
    std::optional<Palette::Name> fill;
    ItemMarker::Glyph glyph;
    bool takesClicks;
};

TEST(ItemRow, eachStateOfTheRowTableHasItsMarker)
{
    using N = Palette::Name;
    using G = ItemMarker::Glyph;
    // Only an open idea has the smaller 12-point mark and takes no clicks even with a toggle. Once
    // done it looks and acts like a done task. The last case shows that an ordinary task loses its
    // clicks, help and label when there is no toggle, but keeps its size and border.
    const std::vector<MarkerCase> cases = {
        {"open task", task("Buy milk #todo"), true, "Complete (Space)", "Complete", 14, N::faint,
         std::nullopt, G::none, true},
        {"done task", task("Buy milk #todo", ItemKind::todo, true), true, "Reopen (Space)",
         "Reopen", 14, N::moss, N::moss, G::checkmark, true},
        {"open bug", task("Crash #bug", ItemKind::bug), true, "Complete (Space)", "Complete", 14,
         N::faint, std::nullopt, G::none, true},
        {"open idea", task("Try #idea", ItemKind::idea), true, "", "", 12, N::sage, std::nullopt,
         G::none, false},
        {"done idea", task("Try #idea", ItemKind::idea, true), true, "Reopen (Space)", "Reopen", 14,
         N::moss, N::moss, G::checkmark, true},
        {"test not run", test(" "), true, "Not run. Click to pass, Alt-click to fail.", "Not run",
         14, N::faint, std::nullopt, G::none, true},
        {"test passed", test("x"), true, "Passed. Click to fail.", "Passed", 14, N::moss, N::moss,
         G::checkmark, true},
        {"test failed", test("!"), true, "Failed. Click to pass, Alt-click to clear.", "Failed", 14,
         N::terracotta, N::terracotta, G::xmark, true},
        {"no action", task("Buy milk #todo"), false, "", "", 14, N::faint, std::nullopt, G::none,
         false},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        int toggled = 0;
        // An empty action, not one that does nothing, is how a row is told that it can't be
        // toggled.
        auto row = shown(c.item, {.onToggle = c.withToggle ? ItemRow::Action([&] { ++toggled; })
                                                           : ItemRow::Action()});
        ItemMarker* marker = row->marker();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->toolTip(), c.help);
        // Each row's marker is told apart by the row's words after its label.
        EXPECT_EQ(marker->accessibleName(),
                  c.label.isEmpty() ? c.label : c.label + u' ' + row->shownWords());
        EXPECT_EQ(marker->markSize(), c.size);
        EXPECT_EQ(marker->border(kLight), Palette::color(c.border, kLight));
        EXPECT_EQ(marker->fill(kLight),
                  c.fill ? Palette::color(*c.fill, kLight) : QColor(Qt::transparent));
        EXPECT_EQ(marker->glyph(), c.glyph);
        EXPECT_EQ(marker->takesClicks(), c.takesClicks);
        auto* accessible = QAccessible::queryAccessibleInterface(marker);
        ASSERT_NE(accessible, nullptr);
        // A marker that takes no clicks is hidden from assistive technology, since it would be a
        // button without a function.
        EXPECT_EQ(accessible->state().invisible, !c.takesClicks);

        // A click on the mark toggles; on a mark that takes none it reaches the row.
        QTest::mouseClick(row->windowHandle(), Qt::LeftButton, {},
                          marker->geometry().topLeft() + marker->markRect().center().toPoint());
        // The click was sent to the window at the mark's place, so Qt decided who got it. A count
        // of 0 shows that the mark let it pass.
        EXPECT_EQ(toggled, c.takesClicks ? 1 : 0);
        // The pointer over the mark turns an open task's border moss.
        hover(*marker, true);
        // A mark that takes no clicks must not react to the pointer either, even when it is sent
        // an enter event.
        EXPECT_EQ(marker->hovering(), c.takesClicks);
        hover(*marker, false);
    }
}

TEST(ItemRow, aRowMadeDoneShowsTheDoneLookAtOnceAndMadeOpenTheOpenLook)
{
    // A list builds its rows again on many changes: a done row made anew is no tick.
    for (const bool done : {true, false}) {
        auto row = shown(task(QStringLiteral("Buy milk"), ItemKind::todo, done), {});
        EXPECT_EQ(row->text().done(), done);
        EXPECT_EQ(row->text().shownDone(), done);
        // The lag timer delays the done look after a tick. Were it running here, each rebuilt list
        // would replay that change for rows long done.
        auto* lag = row->text().findChild<QTimer*>(QStringLiteral("lagTimer"));
        ASSERT_NE(lag, nullptr);
        EXPECT_FALSE(lag->isActive());
    }
}

TEST(ItemRow, theMarkerSitsInItsFrameWithARoomierClickArea)
{
    auto row = shown(task("Buy milk #todo"), {.onToggle = [] {}});
    // markRect is in the marker's coordinates and pos in the row's, so the sum gives the place of
    // the mark within the row.
    const QRectF mark = row->marker()->markRect().translated(row->marker()->pos());
    EXPECT_EQ(mark.left(), 4);
    EXPECT_EQ(mark.top(), 5 + ItemMarker::kDrop);
    // The widget is 24 wide around a 14-point mark, so 10 points of its width are extra room for
    // clicks.
    EXPECT_EQ(row->marker()->width(), 24);
    // The idea's circle shares the square's centre.
    auto idea = shown(task("Try #idea", ItemKind::idea), {.onToggle = [] {}});
    // The circle is 12 points and the square 14, so an equal centre means that the circle is inset
    // by one more point on each side.
    EXPECT_EQ(idea->marker()->markRect().center(), row->marker()->markRect().center());
}

TEST(ItemRow, aRefusedWriteTurnsTheBorderTerracottaAndKeepsTheFill)
{
    // A done task is used because its border and fill are both moss at first, so the change of one
    // and not the other can be seen.
    auto row = shown(task("Buy milk #todo", ItemKind::todo, true), {.onToggle = [] {}});
    row->setRefused(true);
    EXPECT_EQ(row->marker()->border(kLight), Palette::terracotta(kLight));
    EXPECT_EQ(row->marker()->fill(kLight), Palette::moss(kLight));
}

TEST(ItemRow, hoverSelectionAndPickModeDrawTheirFillsAndBorders)
{
    auto row = shown(task("Buy milk #todo"), {});
    // An unset value means that nothing is drawn, which is not the same as a transparent colour.
    EXPECT_FALSE(row->hoverFill(kLight));
    EXPECT_FALSE(row->border(kLight));
    hover(*row, true);
    EXPECT_EQ(row->hoverFill(kLight), Palette::overlay(kLight));
    EXPECT_FALSE(row->border(kLight));
    row->setSelected(true);
    QColor sage = Palette::sage(kLight);
    // Colours compare with their alpha, so the expected one has to get the same 0.6 as the row
    // uses.
    sage.setAlphaF(0.6f);
    EXPECT_EQ(row->border(kLight), sage);

    // Picking: the leaf border under the pointer and no fill, also when selected.
    auto picking = shown(task("Buy milk #todo"), {.onPick = [] {}, .selected = true});
    QColor leaf = Palette::leaf(kLight);
    leaf.setAlphaF(0.6f);
    EXPECT_EQ(picking->border(kLight), leaf);
    hover(*picking, true);
    EXPECT_FALSE(picking->hoverFill(kLight));
    // Neither the pointer nor the selection changes the border in pick mode: it is the same leaf
    // colour before and after the hover.
    EXPECT_EQ(picking->border(kLight), leaf);
}

TEST(ItemRow, inPickModeAClickOnlyPicksAndADoubleClickDoesNothingMore)
{
    int picked = 0, selected = 0, opened = 0;
    // Opening, selecting and a detail are all on offer, so the row has to hold back each of them
    // while onPick is set.
    auto row = shown(task("Buy milk #todo"), {.onOpen = [&] { ++opened; },
                                              .onPick = [&] { ++picked; },
                                              .onSelect = [&] { ++selected; },
                                              .detail = [] { return new QLabel("Notes"); }});
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(selected, 0);
    EXPECT_FALSE(row->expanded());
    QTest::mouseDClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(row->expanded());
}

TEST(ItemRow, aRowWithoutDetailOpensOnASingleClickAfterSelecting)
{
    // Both callbacks write to one list, so the order is checked and not only the counts: the row
    // must be selected before it opens.
    QStringList calls;
    auto row = shown(task("Buy milk #todo"), {.onOpen = [&] { calls.append("open"); },
                                              .onSelect = [&] { calls.append("select"); }});
    EXPECT_FALSE(row->hasDetail());
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    // Acted on at once: no wait for a possible second click.
    EXPECT_EQ(calls, QStringList({"select", "open"}));
    calls.clear();
    QTest::mouseDClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    EXPECT_FALSE(calls.contains("open") && calls.count("open") > 1);
    // The second click of a double click must not open the item again, as the first may have
    // opened it already.
    EXPECT_LE(calls.count("open"), 1);
}

TEST(ItemRow, aRowWithDetailUnfoldsOnAClickAndOpensOnADoubleClick)
{
    // The row starts out selected, and a click still reports the selection, so the caller has to
    // accept being told again.
    int opened = 0, selected = 0;
    auto row = shown(task("Buy milk #todo"), {.onOpen = [&] { ++opened; },
                                              .selected = true,
                                              .onSelect = [&] { ++selected; },
                                              .detail = [] { return new QLabel("Notes"); }});
    // The folded height has to be taken before the click, as there is nothing to compare with
    // afterwards.
    const int folded = row->heightForWidth(320);
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(opened, 0);
    ASSERT_TRUE(row->expanded());
    ASSERT_NE(row->detailView(), nullptr);
    EXPECT_TRUE(row->detailView()->isVisible());
    EXPECT_GT(row->heightForWidth(320), folded);
    EXPECT_FALSE(row->text().composed().text.isEmpty());

    QTest::mouseDClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    EXPECT_EQ(opened, 1);

    // Deselecting folds it; selecting again leaves it folded.
    if (!row->expanded()) QTest::mouseClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    // The double click may leave the row either way. It has to be unfolded here, or the check that
    // deselecting folds it would pass without proving anything.
    ASSERT_TRUE(row->expanded());
    row->setSelected(false);
    EXPECT_FALSE(row->expanded());
    row->setSelected(true);
    EXPECT_FALSE(row->expanded());
}

TEST(ItemRow, aFoldedRowShowsAtMostTwoLinesAndAnUnfoldedOneAll)
{
    QString longText;
    for (int i = 0; i < 60; ++i) longText += QStringLiteral("word%1 ").arg(i);
    auto row = shown(task(longText), {.detail = [] { return new QWidget; }});
    const int lineHeight = QFontMetrics(row->text().font()).lineSpacing();
    const int folded = row->text().height();
    // Less than three line heights means two lines at most, with some room for rounding.
    EXPECT_LT(folded, 3 * lineHeight);
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, textPoint(*row));
    // Unfolding only changes the height the row asks for. No list is here to give it, so the test
    // resizes the row before it measures the text.
    row->resize(320, row->heightForWidth(320));
    EXPECT_GT(row->text().height(), 4 * lineHeight);
}

TEST(ItemRow, anUnsnoozedRowHasTheSageBackgroundAndItsStamp)
{
    auto row = shown(task("Buy milk #todo"), {.onToggle = [] {}});
    EXPECT_FALSE(row->background(kLight));
    row->setStamp(TaskListStamp::unsnoozed());
    // The background is sage at 9 percent, much fainter than the 60 percent of the selection
    // border.
    QColor sage = Palette::sage(kLight);
    sage.setAlphaF(0.09f);
    EXPECT_EQ(row->background(kLight), sage);
    ASSERT_TRUE(row->stampView()->isVisible());
    EXPECT_EQ(row->stampView()->shownText(), QStringLiteral("Unsnoozed"));
    // right() is the last column inside the rectangle, so in a row 320 wide the stamp may reach
    // 316 at most.
    EXPECT_LE(row->stampView()->geometry().right(), row->width() - 4);
}

TEST(ItemRow, theContextLineIsOneLineCutInTheMiddle)
{
    auto row =
        shown(task("Buy milk #todo"), {.context = QStringLiteral("projects/alpha/") +
                                                  QString(200, u'x') + QStringLiteral("/TODO.md")});
    // The 200 letters can't fit in 320 points, so the cut must happen. Both ends have to survive
    // it, since they tell the project and the file.
    const QString shownText = row->shownContext();
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("projects/")));
    EXPECT_TRUE(shownText.endsWith(QStringLiteral("TODO.md")));
    EXPECT_TRUE(shownText.contains(QChar(0x2026)));
}

TEST(ItemRow, twoQuickClicksOnTheSnoozedMarkUnsnoozeOnce)
{
    int unsnoozed = 0;
    auto row = shown(task("Call Bo #snooze"), {.onUnsnooze = [&] { ++unsnoozed; }});
    // A snoozed item has its own mark in place of the checkbox, so code that uses marker() has to
    // expect null.
    ASSERT_EQ(row->marker(), nullptr);
    SnoozedMark* mark = row->snoozedMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->toolTip(), QStringLiteral("Snoozed. Click to unsnooze (S)."));
    EXPECT_EQ(mark->accessibleName(), QStringLiteral("Snoozed"));
    EXPECT_EQ(mark->accessibleDescription(), QStringLiteral("Unsnoozes it"));
    EXPECT_EQ(mark->moonColour(kLight), Palette::dim(kLight));
    hover(*mark, true);
    EXPECT_EQ(mark->moonColour(kLight), Palette::text(kLight));

    // A double click and one more click come in before any timer fires, so the mark has to ignore
    // those after the first.
    QTest::mouseDClick(mark, Qt::LeftButton, {}, mark->rect().center());
    QTest::mouseClick(mark, Qt::LeftButton, {}, mark->rect().center());
    EXPECT_TRUE(mark->lifted());
    EXPECT_EQ(mark->moonColour(kLight), Palette::faint(kLight));
    // Two delays run from the click: after 200 ms the mark counts as gone, and after 700 ms the
    // action runs. Until then nothing is unsnoozed.
    auto* action = mark->findChild<QTimer*>(QStringLiteral("unsnoozeTimer"));
    auto* gone = mark->findChild<QTimer*>(QStringLiteral("goneDelay"));
    ASSERT_NE(action, nullptr);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(action->interval(), 700);
    EXPECT_EQ(gone->interval(), 200);
    EXPECT_TRUE(action->isActive());
    EXPECT_EQ(unsnoozed, 0);
    // Firing the signals by hand saves the wait, but they must come in the order of their
    // intervals, the shorter first.
    QMetaObject::invokeMethod(gone, "timeout");
    EXPECT_TRUE(mark->gone());
    QMetaObject::invokeMethod(action, "timeout");
    // One call in spite of all the clicks: the later ones neither started a second action nor
    // queued one.
    EXPECT_EQ(unsnoozed, 1);
    // The row's own click handling never saw the mark's clicks.
    EXPECT_FALSE(row->expanded());
}

}  // namespace
