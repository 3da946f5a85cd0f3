/*
 * Pins the words under which the clearing choice is stored, the moment a finished line leaves
 * under each choice, and the file names that belong to each kind of shown file. The expected
 * values are written out in full, so changing a stored word, a delay or the order of the cases
 * makes a test fail.
 */
#include "TaskList/ClearFinished.h"
#include "TaskList/ShowFile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorlen;

TEST(ClearFinished, ReadsStoredWordsOldAndNew)
{
    // Four older words still read as one of the present choices, such as oneHour as
    // fifteenMinutes. Case counts: "nextday" and "EndOfDay" read as none, as do an empty or
    // unknown word.
    const std::vector<std::pair<QString, std::optional<ClearFinished>>> cases{
        {"fiveMinutes", ClearFinished::fiveMinutes},
        {"fifteenMinutes", ClearFinished::fifteenMinutes},
        {"nextDay", ClearFinished::nextDay},
        {"oneMinute", ClearFinished::fiveMinutes},
        {"threeMinutes", ClearFinished::fiveMinutes},
        {"oneHour", ClearFinished::fifteenMinutes},
        {"endOfDay", ClearFinished::nextDay},
        {"FiveMinutes", std::nullopt},
        {"nextday", std::nullopt},
        {"EndOfDay", std::nullopt},
        {"", std::nullopt},
        {"tomorrow", std::nullopt},
    };
    for (const auto& [saved, expected] : cases) {
        EXPECT_EQ(clearFinishedFromSaved(saved), expected) << qPrintable(saved);
    }
    // The older words are read, never accepted as raw values.
    EXPECT_EQ(fromRaw<ClearFinished>(u"oneHour"), std::nullopt);
    QStringList raws;
    for (const ClearFinished clear : allCases<ClearFinished>()) raws << toRaw(clear);
    EXPECT_EQ(raws, (QStringList{"fiveMinutes", "fifteenMinutes", "nextDay"}));
}

TEST(ClearFinished, WhenADoneLineLeaves)
{
    // Berlin's clocks go forward on 31 March 2024, between the done time and the expected
    // clearing. Done at 23:10 on the 30th, a nextDay line stays through all of the 31st and leaves
    // at 00:00 on 1 April, 23 hours 50 minutes later because that day is an hour short.
    const QTimeZone berlin("Europe/Berlin");
    const Calendar calendar(berlin);
    const QDateTime done(QDate(2024, 3, 30), QTime(23, 10), berlin);
    EXPECT_EQ(delay(ClearFinished::fiveMinutes), 300);
    EXPECT_EQ(delay(ClearFinished::fifteenMinutes), 900);
    // This choice has no fixed number of seconds, since its moment comes from the calendar.
    EXPECT_EQ(delay(ClearFinished::nextDay), std::nullopt);
    EXPECT_EQ(clears(ClearFinished::fiveMinutes, done, calendar), done.addSecs(300));
    EXPECT_EQ(clears(ClearFinished::fifteenMinutes, done, calendar), done.addSecs(900));
    EXPECT_EQ(clears(ClearFinished::nextDay, done, calendar),
              QDateTime(QDate(2024, 4, 1), QTime(0, 0), berlin));
    // An invalid done time gives an invalid clearing time, not a midnight worked out from nothing.
    EXPECT_EQ(clears(ClearFinished::nextDay, QDateTime(), calendar), QDateTime());
}

TEST(ShowFile, KindsAndTheirFiles)
{
    QStringList raws, titles;
    for (const ShowFile kind : allCases<ShowFile>()) {
        raws << toRaw(kind);
        titles << title(kind);
    }
    EXPECT_EQ(raws, (QStringList{"plan", "tests", "bugs"}));
    EXPECT_EQ(titles, (QStringList{"Plan", "Tests", "Bugs"}));
    EXPECT_EQ(fromRaw<ShowFile>(u"tests"), ShowFile::tests);
    EXPECT_EQ(fromRaw<ShowFile>(u"Plan"), std::nullopt);
    // File names match without regard to case, unlike the raw words above, but the whole name has
    // to fit: neither a further ending nor an extra letter passes.
    EXPECT_TRUE(matches(ShowFile::plan, u"app/docs/PLAN.md"));
    EXPECT_TRUE(matches(ShowFile::plan, u"app/docs/plan.md"));
    EXPECT_TRUE(matches(ShowFile::tests, u"TEST.md"));
    EXPECT_TRUE(matches(ShowFile::bugs, u"x/Issues.MD"));
    EXPECT_FALSE(matches(ShowFile::bugs, u"x/BUGS.md.bak"));
    EXPECT_FALSE(matches(ShowFile::plan, u"PLANS.md"));
}
