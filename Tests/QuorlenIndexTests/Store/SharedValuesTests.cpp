/*
 * Checks that SharedValues swaps a value for an equal one it has already been given, and leaves a
 * different value alone. Texts are judged by buffer address as well as content, moments by every
 * way they can be read.
 */
#include "Store/SharedValues.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

bool shared(const QString& a, const QString& b)
{
    return a == b && a.constData() == b.constData();
}

}  // namespace

TEST(SharedValues, EqualTextsShareOneCopyAndOthersStayApart)
{
    SharedValues values;
    // fromUtf8 builds a new buffer on each call, so first and again start out apart and can only
    // meet through share.
    QString first = QString::fromUtf8("notes/a.md");
    QString again = QString::fromUtf8("notes/a.md");
    QString other = QString::fromUtf8("notes/b.md");
    values.share(first);
    values.share(again);
    values.share(other);
    EXPECT_TRUE(shared(again, first));
    EXPECT_FALSE(shared(other, first));
    EXPECT_EQ(other, QStringLiteral("notes/b.md"));
}

// A moment is replaced only by one equal in every respect: the same instant written another
// way keeps its own spec, offset and zone, so it prints as it did.
TEST(SharedValues, MomentsKeepHowTheyAreWritten)
{
    const QDateTime utc(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());
    const QList<QDateTime> moments = {
        utc,
        QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc()),
        QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC),
        utc.toOffsetFromUtc(3600),
        QDateTime(QDate(2026, 3, 1), QTime(12, 0, 1), QTimeZone::utc()),
        QDateTime(),
    };
    // One instance serves the whole loop, so each moment meets the earlier ones. The fourth, 13:00
    // at +01:00, is the same instant as the first.
    SharedValues values;
    for (const QDateTime& moment : moments) {
        QDateTime read = moment;
        values.share(read);
        // QDateTime's == compares instants alone, so the spec, offset, zone and text need checks
        // of their own.
        EXPECT_EQ(read, moment);
        EXPECT_EQ(read.isValid(), moment.isValid());
        EXPECT_EQ(read.timeSpec(), moment.timeSpec());
        EXPECT_EQ(read.offsetFromUtc(), moment.offsetFromUtc());
        EXPECT_EQ(read.timeZone(), moment.timeZone());
        EXPECT_EQ(read.toString(Qt::ISODateWithMs), moment.toString(Qt::ISODateWithMs));
    }
}
