#include "Store/ValueStorage.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <optional>

using namespace quorlen;

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

}  // namespace

// Every written form reads back as the UTC moment it names; texts that are no date (or a date
// that does not exist) read as none, whichever way they are read.
TEST(StoredDates, EachStoredFormReadsAsItsUtcMoment)
{
    const struct {
        const char* text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2026-03-05 09:05:03.250", utc(2026, 3, 5, 9, 5, 3, 250)},
        {"2026-03-05T09:05:03.007", utc(2026, 3, 5, 9, 5, 3, 7)},
        {"2026-03-05 09:05:03", utc(2026, 3, 5, 9, 5, 3)},
        {"2026-03-05T23:59:59", utc(2026, 3, 5, 23, 59, 59)},
        {"2026-03-05 09:05", utc(2026, 3, 5, 9, 5)},
        {"2026-03-05", utc(2026, 3, 5)},
        {"2024-02-29 00:00:00.000", utc(2024, 2, 29)},
        // Moments that are a local clock change in many places stay what they say.
        {"2026-03-29 02:30:00.000", utc(2026, 3, 29, 2, 30)},
        {"2026-10-25 02:30:00.000", utc(2026, 10, 25, 2, 30)},
        {"2026-02-30", std::nullopt},
        {"2026-13-01 00:00:00", std::nullopt},
        {"2026-03-05 24:00:00", std::nullopt},
        {"2026-03-05 09:60", std::nullopt},
        {"2026-03-05T09:05", std::nullopt},
        {"2026/03/05", std::nullopt},
        {"2026-03-0x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QDateTime> read = ValueStorage::parseDate(QString::fromLatin1(c.text));
        EXPECT_EQ(read, c.expected) << c.text;
        if (read) {
            EXPECT_EQ(read->timeZone(), QTimeZone::utc()) << c.text;
        }
    }
}

TEST(StoredDates, WrittenDatesReadBackExactly)
{
    for (const QDateTime& moment :
         {utc(1999, 12, 31, 23, 59, 59, 999), utc(2026, 3, 29, 2, 30, 0, 1), utc(2100, 1, 1)}) {
        EXPECT_EQ(ValueStorage::parseDate(ValueStorage::dateText(moment)), moment);
    }
}
