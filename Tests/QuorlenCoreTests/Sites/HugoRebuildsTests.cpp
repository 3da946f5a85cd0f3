#include "Sites/HugoRebuilds.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Reads the lines of one round and settles it; the answer of settle().
bool round(HugoRebuilds& rebuilds, const QStringList& lines)
{
    for (const QString& line : lines) rebuilds.read(line);
    return rebuilds.settle();
}

}  // namespace

TEST(HugoRebuilds, ReadingLines)
{
    HugoRebuilds rebuilds;
    EXPECT_FALSE(rebuilds.read(u"ERROR early"));
    EXPECT_EQ(rebuilds.round, QStringList({"ERROR early"}));
    EXPECT_FALSE(rebuilds.read(u"\x1b[1mChange detected, rebuilding site.\x1b[0m"));
    EXPECT_TRUE(rebuilds.round.isEmpty());
    EXPECT_FALSE(rebuilds.read(u"Error: broken  "));
    EXPECT_FALSE(rebuilds.read(u"ERROR logged 1 error(s)"));
    EXPECT_FALSE(rebuilds.read(u"Error:x"));
    EXPECT_FALSE(rebuilds.read(u"Built in 3 ms"));
    EXPECT_EQ(rebuilds.round, QStringList({"Error: broken"}));
    EXPECT_FALSE(rebuilds.ended);
    EXPECT_TRUE(rebuilds.read(u"Rebuilt in 3 ms"));
    EXPECT_TRUE(rebuilds.ended);
}

TEST(HugoRebuilds, SettlingRounds)
{
    const QStringList change{"Change detected, rebuilding site."};
    const QStringList broken = change + QStringList{"ERROR boom", "Total in 3 ms"};
    const QStringList clean = change + QStringList{"Total in 3 ms"};

    HugoRebuilds rebuilds;
    // Nothing ended yet: nothing settles and the errors read stay.
    rebuilds.read(u"ERROR boom");
    EXPECT_FALSE(rebuilds.settle());
    EXPECT_EQ(rebuilds.round, QStringList({"ERROR boom"}));

    EXPECT_TRUE(round(rebuilds, broken));
    EXPECT_EQ(rebuilds.broken, QStringList({"ERROR boom"}));
    EXPECT_FALSE(round(rebuilds, broken));
    EXPECT_TRUE(round(rebuilds, clean));
    EXPECT_EQ(rebuilds.broken, std::nullopt);
    EXPECT_FALSE(round(rebuilds, clean));
    EXPECT_EQ(rebuilds, HugoRebuilds());

    // A round that ends twice before it is settled keeps the errors of both readings.
    rebuilds.read(u"ERROR one");
    rebuilds.read(u"Total in 1 ms");
    rebuilds.read(u"ERROR two");
    rebuilds.read(u"Total in 1 ms");
    EXPECT_TRUE(rebuilds.settle());
    EXPECT_EQ(rebuilds.broken, QStringList({"ERROR one", "ERROR two"}));
}
