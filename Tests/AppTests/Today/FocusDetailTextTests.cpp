/*
 * Checks the wording of a focus's details: sinceText() turns a start and a current moment into a
 * day phrase, and metaSummary() turns an item with its done and total counts into a short summary.
 * Both are called directly with fixed values, so no page or library is needed.
 */
#include "Today/FocusDetailText.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Days are counted on the calendar, also across the spring and autumn clock changes.
TEST(FocusDetailText, SinceCountsCalendarDaysAcrossAClockChange)
{
    const Calendar berlin(QTimeZone("Europe/Berlin"));
    const FriendlyDate dates(FriendlyDate::Style::iso, std::nullopt, berlin, QLocale("en_US"));
    // The times are local to Berlin, so a pair that spans a clock change has an elapsed time that
    // differs from its wall-clock difference.
    const auto local = [&](int month, int day, int hour, int minute = 0) {
        return QDateTime(QDate(2025, month, day), QTime(hour, minute), berlin.timeZone);
    };
    const struct {
        QDateTime since, now;
        QString text;
    } cases[] = {
        // 30 March 2025 is 23 hours long, 26 October 25 hours.
        {local(3, 30, 0, 30), local(3, 30, 23, 30), "Today"},
        {local(3, 29, 23, 30), local(3, 30, 23, 0), "Yesterday"},
        {local(3, 30, 0, 10), local(3, 31, 0, 5), "Yesterday"},
        {local(10, 25, 23, 50), local(10, 26, 23, 40), "Yesterday"},
        {local(10, 26, 0, 10), local(10, 26, 23, 59), "Today"},
        {local(3, 25, 23, 0), local(3, 31, 0, 30), "2025-03-25, 6 days"},
        {local(10, 21, 0, 30), local(10, 27, 0, 10), "2025-10-21, 6 days"},
    };
    // From 00:10 on 30 March to 00:05 on 31 March only 22 h 55 min pass, yet the answer is
    // "Yesterday"; from 00:10 to 23:59 on 26 October 24 h 49 min pass, yet it is still "Today".
    for (const auto& c : cases)
        EXPECT_EQ(FocusDetailText::sinceText(c.since, c.now, dates), c.text)
            << c.since.toString(Qt::ISODate).toStdString();
}

TEST(FocusDetailText, SummaryByKind)
{
    IndexedItem file;
    file.item.path = "web/notes/plan.md";
    // The copies share a path, but an item with file focus facts leaves it out of its summary; the
    // plain item names its file.
    IndexedItem p0 = file;
    p0.fileFocus = FileFocusFacts("#p0", "Today", 3, std::nullopt, std::nullopt);
    p0.fileFocus->p0s = true;
    IndexedItem project = file;
    project.fileFocus = FileFocusFacts("Web", "Web", 4, std::nullopt, std::nullopt);
    project.fileFocus->files = 1;
    IndexedItem projects = project;
    projects.fileFocus->files = 3;
    IndexedItem bare = project;
    bare.fileFocus->files = 0;

    EXPECT_EQ(FocusDetailText::metaSummary(p0, 1, 3), "1 of 3 done");
    EXPECT_EQ(FocusDetailText::metaSummary(project, 0, 4), "4 open in 1 file");
    EXPECT_EQ(FocusDetailText::metaSummary(projects, 0, 4), "4 open in 3 files");
    EXPECT_EQ(FocusDetailText::metaSummary(bare, 0, 4), "4 open");
    EXPECT_EQ(FocusDetailText::metaSummary(file, 2, 5), "plan.md · 2 of 5 done");
    // With a total of zero the count is dropped, so "0 of 0 done" does not appear.
    EXPECT_EQ(FocusDetailText::metaSummary(file, 0, 0), "plan.md");
}

}  // namespace
