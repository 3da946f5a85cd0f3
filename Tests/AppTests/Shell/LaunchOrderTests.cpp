#include "Shell/LaunchOrder.h"

#include "Model/FakeEngine.h"

#include <QCoreApplication>
#include <QObject>
#include <QPromise>

#include <gtest/gtest.h>

#include <memory>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

// Three steps that say when they run, in the order the launch gives them.
struct Steps {
    QStringList ran;
    LaunchOrder order;

    Steps()
    {
        for (const QString& name : {u"appearance"_s, u"menu"_s, u"restore place"_s})
            order.set(name, [this, name] { ran << name; });
    }
};

}  // namespace

// The launch in turns keeps the order, and each step after the first waits for a turn of the
// event loop: whatever came meanwhile is answered before it.
TEST(LaunchOrder, inTurnsEachStepAfterTheFirstRunsInATurnOfItsOwn)
{
    Steps steps;
    QObject context;
    bool done = false;
    steps.order.runInTurns(&context, {}, {}, [&] { done = true; });
    EXPECT_EQ(steps.ran, QStringList{"appearance"});
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(steps.ran, (QStringList{"appearance", "menu"}));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(steps.ran, (QStringList{"appearance", "menu", "restore place"}));
    EXPECT_FALSE(done);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(done);
}

// A step given something to wait for starts once it is ready, the event loop going on
// meanwhile; once the launch is told to stop, or its context is gone, nothing more runs.
TEST(LaunchOrder, inTurnsAStepWaitsForWhatItNeedsAndNothingRunsAfterAStop)
{
    Steps steps;
    QPromise<void> ready;
    ready.start();
    steps.order.waitFor(u"menu"_s, ready.future());
    QObject context;
    bool going = true;
    // The launch is stopped while the menu step runs.
    const auto observe = [&](const QString& name) { going = name != u"menu"_s; };
    steps.order.runInTurns(&context, observe, [&] { return going; }, {});
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(steps.ran, QStringList{"appearance"});
    ready.finish();
    settle([&] { return steps.ran.size() == 2; });
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(steps.ran, (QStringList{"appearance", "menu"}));

    Steps other;
    auto gone = std::make_unique<QObject>();
    other.order.runInTurns(gone.get(), {}, {}, {});
    gone.reset();
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::sendPostedEvents();
    EXPECT_EQ(other.ran, QStringList{"appearance"});
}
