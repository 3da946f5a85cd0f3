/*
 * Tests three small parts of the shell without a window: launch steps that run in a fixed order,
 * the switch for automatic update checks as it is passed on to the updater, and the timing of one
 * hold at a time.
 */
#include "Shell/LaunchOrder.h"
#include "Shell/Timing.h"
#include "Shell/Updates.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(LaunchOrder, runsTheGivenStepsInTheFixedOrderWhateverOrderTheyWereGiven)
{
    LaunchOrder order;
    QStringList ran;
    QStringList observed;
    const auto& names = LaunchOrder::names();
    // Given back to front, and one given twice (the later one counts).
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        order.set(*name, [&ran, n = *name] { ran << n; });
    order.set(names[3], [&ran] { ran << "again"; });
    // The observer is told the name of each step, whatever the step itself does, so `observed`
    // keeps the plain names while `ran` shows the replaced step.
    order.run([&](const QString& name) { observed << name; });

    QStringList expected(names.begin(), names.end());
    EXPECT_EQ(observed, expected);
    expected[3] = "again";
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(names.front(), "appearance");
    EXPECT_EQ(names.back(), "restore place");
}

TEST(Updates, theUpdaterIsStartedOnceAndFollowsTheSwitch)
{
    auto owned = std::make_unique<PackageManagerUpdater>();
    // Taken before the ownership moves into `updates`; the pointer stays usable while `updates`
    // lives.
    PackageManagerUpdater* updater = owned.get();
    updater->setAutomaticallyChecks(false);  // the user's earlier choice
    Updates updates(std::move(owned));
    int changes = 0;
    QObject::connect(&updates, &Updates::automaticallyChecksChanged, [&] { ++changes; });

    updates.setAutomaticallyChecks(true);  // before the start: not passed on
    EXPECT_FALSE(updater->automaticallyChecks());
    updates.start();
    EXPECT_TRUE(updater->started());
    // The start took over the updater's own false, and the true set before it is gone.
    EXPECT_FALSE(updates.automaticallyChecks());
    updates.setAutomaticallyChecks(true);
    EXPECT_TRUE(updater->automaticallyChecks());
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(updater->note().isEmpty());
}

TEST(Updates, onlyABetaBuildTakesTheBetaChannel)
{
    // The match is exact: "YES" opens the channel, "yes" does not.
    EXPECT_EQ(Updates::allowedChannels("YES"), QSet<QString>{"beta"});
    EXPECT_TRUE(Updates::allowedChannels("yes").isEmpty());
    EXPECT_TRUE(Updates::allowedChannels("").isEmpty());
}

TEST(Timing, eachDistinctHoldIsOneInterval)
{
    Timing timing;
    timing.holdChanged(std::nullopt);  // none open: nothing
    EXPECT_FALSE(timing.held());
    timing.holdChanged(1);
    timing.holdChanged(1);
    EXPECT_EQ(timing.held(), 1);
    // A new hold takes the place of the open one with no empty value in between.
    timing.holdChanged(2);
    EXPECT_EQ(timing.held(), 2);
    timing.holdChanged(std::nullopt);
    EXPECT_FALSE(timing.held());
    EXPECT_EQ(Timing::measure("List build", "test", [] { return 42; }), 42);
}
