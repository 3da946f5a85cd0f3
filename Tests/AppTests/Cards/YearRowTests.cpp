/*
 * Covers the wrapping layout and the row of year buttons built to fold and unfold. The static
 * line-breaking and fitting sums are checked with fixed sizes first, then real widgets are laid
 * out and clicked. Row widths are computed from measured buttons, so the expected number of years
 * doesn't depend on the font. The last test steps the timers by hand to see which buttons, height
 * and fade the row reports during a change.
 */
#include "../Panel/SteppedTimers.h"

#include "Cards/WrappingRow.h"
#include "Cards/YearButton.h"
#include "Cards/YearRow.h"
#include "Panel/Palette.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

QStringList titles(const std::vector<YearButton*>& buttons)
{
    QStringList made;
    for (YearButton* button : buttons) made << button->text();
    return made;
}

}  // namespace

TEST(WrappingRow, BreaksLinesWhereTheNextItemWouldPassTheWidth)
{
    const QSize item(40, 24);
    // Two items take 40 + 6 + 40 = 86 and a third would reach 132, so 100 breaks the line while
    // 132 still holds all three.
    EXPECT_EQ(WrappingRow::lines(100, {item, item, item}, 6).size(), 2u);
    EXPECT_EQ(WrappingRow::lines(132, {item, item, item}, 6).size(), 1u) << "exactly filling";
    EXPECT_EQ(WrappingRow::measure(100, {}, 6), QSize(0, 0));
    EXPECT_EQ(WrappingRow::measure(100, {item, item, item}, 6), QSize(86, 48));
    // The spacing applies only within a line. At 30, two items need 110, so each gets its own line
    // and the height is three times 24 with nothing added between.
    EXPECT_EQ(WrappingRow::measure(100, {item, item, item}, 30).height(), 48 + 24);
    EXPECT_EQ(WrappingRow::measure(std::numeric_limits<int>::max(), {item, item, item}, 6),
              QSize(132, 24));
    // An oversize first item stays on its own line; the next starts another.
    const auto wide = WrappingRow::lines(100, {QSize(150, 24), item}, 6);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0], std::vector<QSize>{QSize(150, 24)});

    // As a layout it places its widgets line by line.
    QWidget host;
    auto* layout = new WrappingRow(6, &host);
    std::vector<QWidget*> items;
    for (int i = 0; i < 3; ++i) {
        auto* widget = new QWidget(&host);
        widget->setFixedSize(item);
        layout->addWidget(widget);
        items.push_back(widget);
    }
    host.resize(100, layout->heightForWidth(100));
    host.show();
    EXPECT_EQ(layout->heightForWidth(100), 48);
    EXPECT_EQ(items[1]->geometry(), QRect(46, 0, 40, 24));
    EXPECT_EQ(items[2]->geometry(), QRect(0, 24, 40, 24));
}

TEST(YearRow, ShowsTheYearsThatFitAndUnfoldsIntoAll)
{
    EXPECT_EQ(YearRow::fitting(200, {40, 40, 40}, 24, 2), 3);
    // All five need 5 * 40 + 4 * 2 = 208. Three years, the 24 wide button for the rest and three
    // gaps of 2 make exactly 150.
    EXPECT_EQ(YearRow::fitting(150, {40, 40, 40, 40, 40}, 24, 2), 3);
    EXPECT_EQ(YearRow::fitting(10, {40, 40, 40, 40, 40}, 24, 2), 1) << "one year at least";

    QStringList jumped;
    YearRow row({"2025", "2024", "2023", "2022", "2021"},
                [&](const QString& year) { jumped << year; });
    const int year = YearButton("2025", std::nullopt, false).sizeHint().width();
    const int more = YearButton("…", std::nullopt, false).sizeHint().width();
    // Just wide enough for three years, the "…" button and the three gaps between them, plus a
    // fixed 16 that the buttons don't get.
    row.resize(16 + 3 * year + more + 3 * 2, 24);
    row.show();
    EXPECT_EQ(titles(row.shown()), (QStringList{"2025", "2024", "2023", "…"}));
    EXPECT_EQ(row.shown().back()->toolTip(), "Show 2 more");
    // The buttons are fetched through shown() again for each step, because folding and unfolding
    // change which ones it returns.
    QTest::mouseClick(row.shown()[1], Qt::LeftButton);
    EXPECT_EQ(jumped, QStringList{"2024"});
    EXPECT_TRUE(row.shown()[1]->current());

    QTest::mouseClick(row.shown().back(), Qt::LeftButton);
    EXPECT_TRUE(row.open());
    EXPECT_EQ(titles(row.shown()), (QStringList{"2025", "2024", "2023", "2022", "2021", "less"}));
    EXPECT_GT(row.heightForWidth(row.width()), 24) << "wrapped over lines";
    QTest::mouseClick(row.shown().back(), Qt::LeftButton);
    EXPECT_FALSE(row.open());
    EXPECT_EQ(row.picked(), QString("2024"));
    EXPECT_TRUE(row.shown()[1]->current()) << "the picked year stays current";

    // Five years with four gaps fit exactly, so no room is set aside for a "…" button and none is
    // shown.
    row.resize(16 + 5 * year + 4 * 2, 24);
    EXPECT_EQ(titles(row.shown()), (QStringList{"2025", "2024", "2023", "2022", "2021"}));

    // For looking at: the row folded and unfolded, when a folder for pictures is given.
    if (const QString shots = qEnvironmentVariable("QUORLEN_SHOTS"); !shots.isEmpty()) {
        row.setAutoFillBackground(true);
        for (const bool dark : {false, true}) {
            QPalette colours = row.palette();
            colours.setColor(QPalette::Window, Palette::base(Look{dark, false}));
            row.setPalette(colours);
            const QString look = dark ? "dark" : "light";
            // Goes back to the folded width and height, since the row was last sized for five
            // years or for the open state of the previous pass.
            row.resize(16 + 3 * year + more + 3 * 2, 24);
            row.grab().save(shots + "/year-row-folded-" + look + ".png");
            row.toggle();
            row.resize(row.width(), row.heightForWidth(row.width()));
            row.grab().save(shots + "/year-row-open-" + look + ".png");
            row.toggle();
        }
    }
}

// Unfolding moves on the timers: the height springs from one line to the wrapped lines while
// the unfolded row fades in; folding fades it out before the folded row shows. With reduce
// motion the height changes at once and only the fade runs, for 0.2 s.
TEST(YearRow, FoldingMovesOnTheTimersAndReduceMotionKeepsOnlyTheFade)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "motion");
        support::SteppedTimers timers;
        YearRow row({"2025", "2024", "2023", "2022", "2021"}, [](const QString&) {});
        row.setMotion(&timers, reduce);
        const int year = YearButton("2025", std::nullopt, false).sizeHint().width();
        const int more = YearButton("…", std::nullopt, false).sizeHint().width();
        const int width = 16 + 3 * year + more + 3 * 2;
        row.resize(width, 24);
        row.show();
        // A second row without timers unfolds at once, which gives the final height to compare the
        // moving row against.
        const int wrapped = [&] {
            YearRow still({"2025", "2024", "2023", "2022", "2021"}, [](const QString&) {});
            still.resize(width, 24);
            still.toggle();
            return still.heightForWidth(width);
        }();
        ASSERT_GT(wrapped, 24);

        row.toggle();
        EXPECT_TRUE(row.open());
        EXPECT_TRUE(row.moving());
        EXPECT_LT(row.fade(), 0.5) << "the unfolded row fades in";
        // Unfolding swaps the buttons in immediately and fades them in. Folding keeps the old ones
        // until their fade ends, so shown() lags behind open() in that direction only.
        EXPECT_EQ(row.shown().back()->text(), "less");
        if (reduce)
            EXPECT_EQ(row.heightForWidth(width), wrapped) << "no height motion";
        else
            EXPECT_LT(row.heightForWidth(width), wrapped) << "the height is on its way";
        // 208 ms is just past the 0.2 s fade; the spring gets 300 ms to settle.
        timers.advance(std::chrono::milliseconds(reduce ? 208 : 300));
        EXPECT_FALSE(row.moving());
        EXPECT_EQ(row.fade(), 1.0);
        EXPECT_EQ(row.heightForWidth(width), wrapped);

        row.toggle();
        EXPECT_FALSE(row.open());
        EXPECT_EQ(row.shown().back()->text(), "less") << "the unfolded row fades out first";
        timers.advance(std::chrono::milliseconds(reduce ? 208 : 300));
        EXPECT_FALSE(row.moving());
        EXPECT_EQ(row.shown().back()->text(), "…");
        EXPECT_EQ(row.heightForWidth(width), 24);
    }
}
