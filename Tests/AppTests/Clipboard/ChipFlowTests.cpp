/*
 * Tests the flow arithmetic by itself and then the widgets that rely on it. ChipFlow::places is a
 * pure pass over sizes, so a table of cases pins it down; the real layout is then compared with
 * the same pass run on its own size hints. The chip tests drive one plain and one menu chip by
 * mouse, keyboard and accessibility interface, and finally check the colours under a light and a
 * dark palette.
 */
#include "Clipboard/Chip.h"
#include "Clipboard/ChipFlow.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

using Place = ChipFlow::Place;

std::vector<QSizeF> sized(std::initializer_list<qreal> widths, qreal height = 20)
{
    std::vector<QSizeF> made;
    for (qreal width : widths) made.emplace_back(width, height);
    return made;
}

Place at(qreal x, qreal y, qreal width, int line, qreal height = 20)
{
    return {QRectF(x, y, width, height), line};
}

// Asks for the active popup again after each close, since popups can be stacked. Tests call it so
// an open menu doesn't linger and take later input.
void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// Changes only the window and its text colour, which is enough for chromeLook to report dark.
QPalette darkPalette(const QPalette& from)
{
    QPalette colours = from;
    colours.setColor(QPalette::Window, QColor(0x26, 0x24, 0x22));
    colours.setColor(QPalette::WindowText, Qt::white);
    return colours;
}

}  // namespace

TEST(ChipFlowTest, placesFlowIntoLinesAndTheFieldTakesTheRest)
{
    struct Case {
        const char* what;
        // In the order written: the gap between children and between lines, whether the last child
        // is a field that takes the rest of its line, and the least width that field accepts.
        ChipFlow::Rule rule;
        std::vector<QSizeF> children;
        // No value means an unlimited line: nothing wraps and the field keeps its preferred width.
        std::optional<qreal> width;
        std::vector<Place> places;
        QSizeF size;
    };
    // Three chips need 3 * 60 + 2 * 6 = 192, so at 191 the third drops to y 20 + 6 = 26. For the
    // field, chips of 64 use 140 of 200 and leave 60, below the minimum of 80, so it moves down
    // and gets all 200. Chips of 54 use 120 and leave exactly 80, so it stays. In the mixed
    // heights case the first line is 30 high, which puts the next at 36.
    const std::vector<Case> cases = {
        {"three chips fit exactly",
         {6, false, 0},
         sized({60, 60, 60}),
         192,
         {at(0, 0, 60, 0), at(66, 0, 60, 0), at(132, 0, 60, 0)},
         {192, 20}},
        {"the third wraps one point short",
         {6, false, 0},
         sized({60, 60, 60}),
         191,
         {at(0, 0, 60, 0), at(66, 0, 60, 0), at(0, 26, 60, 1)},
         {126, 46}},
        {"an oversize child is narrowed to a line of its own",
         {6, false, 0},
         sized({50, 300, 50}),
         200,
         {at(0, 0, 50, 0), at(0, 26, 200, 1), at(0, 52, 50, 2)},
         {200, 72}},
        {"60 points left moves the field to a full line",
         {6, true, 80},
         sized({64, 64, 30}),
         200,
         {at(0, 0, 64, 0), at(70, 0, 64, 0), at(0, 26, 200, 1)},
         {200, 46}},
        {"80 points left keep the field on the line",
         {6, true, 80},
         sized({54, 54, 30}),
         200,
         {at(0, 0, 54, 0), at(60, 0, 54, 0), at(120, 0, 80, 0)},
         {200, 20}},
        {"a field alone spans the width",
         {6, true, 80},
         sized({30}),
         200,
         {at(0, 0, 200, 0)},
         {200, 20}},
        {"no width lays one line and the field keeps its width",
         {6, true, 80},
         sized({60, 60, 60, 30}),
         std::nullopt,
         {at(0, 0, 60, 0), at(66, 0, 60, 0), at(132, 0, 60, 0), at(198, 0, 30, 0)},
         {228, 20}},
        {"a line is as high as its highest child, its children share the top",
         {6, false, 0},
         {{40, 20}, {40, 30}, {40, 10}},
         90,
         {at(0, 0, 40, 0), at(46, 0, 40, 0, 30), at(0, 36, 40, 1, 10)},
         {86, 46}},
        {"empty", {6, true, 80}, {}, 200, {}, {0, 0}},
        {"empty without a width", {6, false, 0}, {}, std::nullopt, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Place> places = ChipFlow::places(c.rule, c.children, c.width);
        EXPECT_EQ(places, c.places);
        EXPECT_EQ(ChipFlow::size(places, c.width), c.size);
    }
}

TEST(ChipFlowTest, theLayoutPlacesRealChipsAndTheFieldByThePass)
{
    QWidget host;
    auto* flow = new ChipFlow(6, true, 80, &host);
    std::vector<Chip*> chips;
    for (const QString& title : {u"Unwrap"_s, u"Plain Text"_s, u"Unindent"_s}) {
        chips.push_back(new Chip(
            title, false, {}, [] {}, &host));
        flow->addWidget(chips.back());
    }
    auto* field = new QLineEdit(&host);
    flow->addWidget(field);
    const QSize hint = flow->sizeHint();
    // Three chips and the field have three gaps of 6 between them.
    int sum = 3 * 6;
    for (Chip* chip : chips) sum += chip->sizeHint().width();
    EXPECT_EQ(hint.width(), sum + field->sizeHint().width());

    // The widths cover the exact one-line fit, a narrow host that forces wrapping, and a fixed
    // value in between or beyond, depending on the font.
    for (const int width : {hint.width(), chips[0]->sizeHint().width() + 20, 400}) {
        SCOPED_TRACE(width);
        host.resize(width, flow->heightForWidth(width));
        host.show();
        QCoreApplication::processEvents();
        std::vector<QSizeF> preferred;
        for (int i = 0; i < flow->count(); ++i) preferred.emplace_back(flow->itemAt(i)->sizeHint());
        // Runs the pure pass on the layout's own rule and hints, so a difference means that the
        // layout placed a widget by other sums.
        const auto places = ChipFlow::places(flow->rule(), preferred, qreal(width));
        for (int i = 0; i < flow->count(); ++i)
            EXPECT_EQ(QRectF(flow->itemAt(i)->widget()->geometry()), places[size_t(i)].frame);
        // Whichever line the field lands on, it stretches to the right edge; right() is inclusive,
        // hence the 1.
        EXPECT_EQ(field->geometry().right(), width - 1);
        EXPECT_EQ(host.height(), int(ChipFlow::size(places, width).height()));
    }
}

TEST(ChipTest, aPlainChipTogglesByClickOrKeyAndShowsItsStateInColour)
{
    int runs = 0;
    QWidget host;
    auto* chip = new Chip(
        u"Unwrap"_s, false, {}, [&runs] { ++runs; }, &host);
    host.resize(200, 60);
    host.show();
    const QFontMetricsF metrics(chip->font());
    EXPECT_EQ(chip->sizeHint().width(),
              Metrics::scaled(8) * 2 + int(std::ceil(metrics.horizontalAdvance(u"Unwrap"_s))));
    EXPECT_EQ(chip->sizeHint().height(), int(std::ceil(metrics.height())) + 2 * Metrics::scaled(4));
    EXPECT_EQ(chip->tone(), Palette::Name::faint);

    QTest::mouseMove(chip, chip->rect().center());
    // Sent by hand so that the hover state doesn't depend on the platform delivering an enter
    // event for the move.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(chip, &enter);
    EXPECT_EQ(chip->tone(), Palette::Name::text);
    QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    EXPECT_EQ(runs, 1);

    // An on chip is the accent colour, hovered or not, and is announced as selected.
    chip->setOn(true);
    EXPECT_EQ(chip->tone(), Palette::Name::sage);
    // One interface is kept across both setOn calls, so its state has to be read live from the
    // chip and not stored when it is queried.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(chip);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), u"Unwrap"_s);
    EXPECT_TRUE(spoken->state().selected);
    EXPECT_TRUE(spoken->state().focusable);
    chip->setOn(false);
    EXPECT_FALSE(spoken->state().selected);

    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    QTest::keyClick(chip, Qt::Key_Return);
    // The earlier click counted 1; Space and Return add one each.
    EXPECT_EQ(runs, 3);
}

TEST(ChipTest, aMenuChipOpensItsMenuUnderItOnPressAndRunsNoAction)
{
    int runs = 0;
    int made = 0;
    QWidget host;
    auto* chip = new Chip(
        u"Markdown"_s, true,
        [&made] {
            ++made;
            auto menu = std::make_unique<QMenu>();
            menu->addAction(u"Plain Text"_s);
            menu->addAction(u"Off"_s);
            return menu;
        },
        [&runs] { ++runs; }, &host);
    chip->move(10, 12);
    host.resize(240, 120);
    host.show();
    const QFontMetricsF metrics(chip->font());
    // A menu chip replaces the right padding of 8 with a gap of 3, an unscaled 12 and an end
    // padding of 5.
    EXPECT_EQ(chip->sizeHint().width(),
              Metrics::scaled(8) + int(std::ceil(metrics.horizontalAdvance(u"Markdown"_s))) +
                  Metrics::scaled(3) + 12 + Metrics::scaled(5));
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(chip);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::ButtonMenu);
    EXPECT_TRUE(spoken->state().selected);

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(chip, &enter);
    ASSERT_TRUE(chip->hovering());
    // Only a press is sent, with no release, so the menu has to open on the press itself.
    QTest::mousePress(chip, Qt::LeftButton, {}, chip->rect().center());
    ASSERT_NE(chip->shownMenu(), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(chip->shownMenu()->isVisible());
    // No entry starts highlighted when the mouse opens the menu.
    EXPECT_EQ(chip->shownMenu()->activeAction(), nullptr);
    EXPECT_EQ(chip->shownMenu()->pos(),
              chip->mapToGlobal(QPoint(0, chip->height() + Chip::menuGap)));
    closePopups();
    // No leave event was sent, so the chip must drop its hover itself once the menu has closed.
    EXPECT_FALSE(chip->hovering());

    // The keyboard opens it too.
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Space);
    // The menu is built again for each opening, so made goes from 1 to 2 while the action still
    // hasn't run.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(runs, 0);
    closePopups();
}

TEST(ChipTest, chipsResolveTheirColoursInTheDarkPalette)
{
    QWidget host;
    auto* on = new Chip(
        u"Q&A"_s, true, {}, [] {}, &host);
    auto* off = new Chip(
        u"Half Size"_s, false, {}, [] {}, &host);
    off->move(0, 30);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(on);
    ASSERT_NE(spoken, nullptr);
    // The ampersand must survive in the spoken name and not be taken as a shortcut marker.
    EXPECT_EQ(spoken->text(QAccessible::Name), u"Q&A"_s);
    host.resize(200, 60);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // The palette is set on the host alone and reaches the chips by inheritance. Light runs
        // first because the change isn't undone.
        if (dark) host.setPalette(darkPalette(host.palette()));
        host.show();
        EXPECT_EQ(chromeLook(*on).dark, dark);
        EXPECT_EQ(chromeColor(*on, on->tone()), Palette::sage(Look{dark, false}));
        EXPECT_EQ(chromeColor(*off, off->tone()), Palette::faint(Look{dark, false}));
        EXPECT_FALSE(host.grab().isNull());
    }
    // Pictures are saved only when the variable names a folder; an ordinary run writes nothing.
    if (const QString folder = qEnvironmentVariable("QUORLEN_SHOTS"); !folder.isEmpty()) {
        host.setPalette(darkPalette(host.palette()));
        host.grab().save(folder + u"/chips-dark.png"_s);
    }
}
