/*
 * Shows the snooze date picker as a real window, drives it with keys and mouse clicks, and checks
 * the days its callback hands over. Every answer is appended to a vector, a day for Snooze and
 * nullopt for Cancel or a closed popup, so a missing or doubled answer shows up as well as a wrong
 * one. The current time is passed in, which keeps the expected dates fixed.
 */
#include "TaskRows/SnoozeDatePicker.h"

#include "Cards/ChoiceRow.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

class SnoozeDatePickerTest : public ::testing::Test {
protected:
    // Late on New Year's Eve in UTC.
    const QDateTime now{QDate(2025, 12, 31), QTime(23, 30), QTimeZone::utc()};
    // Declared before the picker, whose callback appends here, so it is built first and destroyed
    // last.
    std::vector<std::optional<SnoozeDay>> done;
    SnoozeDatePicker picker{[this](std::optional<SnoozeDay> day) { done.push_back(day); }, now,
                            Calendar()};

    void SetUp() override
    {
        picker.show();
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    }

    // The calendar's day grid is an inner table view, and the key presses are sent to that.
    QTableView* days() const { return picker.calendar()->findChild<QTableView*>(); }
    void press(const QString& title)
    {
        // A title that matches no button clicks nothing, so the mistake only surfaces in the later
        // check of the answers.
        for (QAbstractButton* button : picker.choices()->buttons())
            if (button->text() == title)
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
};

TEST_F(SnoozeDatePickerTest, opensAWeekAheadAndOffersNothingBeforeTomorrow)
{
    EXPECT_EQ(picker.width(), 240);
    EXPECT_EQ(picker.date(), QDate(2026, 1, 7));
    EXPECT_EQ(picker.writes()->text(), QStringLiteral("Writes #snooze/2026-01-07"));
    // Walking back a week and more with the keys stops at tomorrow.
    days()->setFocus();
    // Ten steps back from 7 January would reach 28 December; the selection stops after six, on 1
    // January.
    for (int step = 0; step < 10; ++step) QTest::keyClick(days(), Qt::Key_Left);
    EXPECT_EQ(picker.date(), QDate(2026, 1, 1));
    EXPECT_EQ(picker.writes()->text(), QStringLiteral("Writes #snooze/2026-01-01"));
}

TEST_F(SnoozeDatePickerTest, snoozeHandsOverTheSelectedDayAndCancelNone)
{
    days()->setFocus();
    QTest::keyClick(days(), Qt::Key_Right);
    EXPECT_EQ(picker.writes()->text(), QStringLiteral("Writes #snooze/2026-01-08"));
    press(QStringLiteral("Snooze"));
    // The owner hides the card once it has its answer; shown again, it can be cancelled.
    picker.hide();
    picker.show();
    press(QStringLiteral("Cancel"));
    EXPECT_EQ(done, (std::vector<std::optional<SnoozeDay>>{SnoozeDay{2026, 1, 8}, std::nullopt}));
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

TEST(SnoozeDatePickerPopup, closingThePopupCountsAsCancelAndEachShowingAnswersOnce)
{
    std::vector<std::optional<SnoozeDay>> done;
    SnoozeDatePicker picker([&](std::optional<SnoozeDay> day) { done.push_back(day); },
                            QDateTime(QDate(2025, 3, 5), QTime(9, 0), QTimeZone::utc()),
                            Calendar());
    picker.popUp(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(done, std::vector<std::optional<SnoozeDay>>{std::nullopt});

    picker.popUp(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QAbstractButton* snooze = picker.choices()->buttons().back();
    QTest::mouseClick(snooze, Qt::LeftButton, {}, snooze->rect().center());
    // The click has already answered, so this hide must not add a nullopt. The day is the
    // untouched default, 5 March plus seven.
    picker.hide();
    EXPECT_EQ(done, (std::vector<std::optional<SnoozeDay>>{std::nullopt, SnoozeDay{2025, 3, 12}}));
}

}  // namespace
}  // namespace quorlen
