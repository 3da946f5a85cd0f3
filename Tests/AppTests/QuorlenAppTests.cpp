#include "QuorlenApp.h"

#include "Support/EventLoop.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

using namespace quorlen;
using namespace quorlen::support;

TEST(QuorlenApp, OpensTitledWindowAndQuitsWhenItCloses)
{
    QuorlenApp app;
    app.start();
    ASSERT_NE(app.window(), nullptr);
    EXPECT_EQ(app.window()->windowTitle(), "Quorlen");
    EXPECT_TRUE(app.window()->isVisible());
    QTimer::singleShot(0, app.window(), [&] { app.window()->close(); });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(app.window()->isVisible());
}

TEST(QuorlenApp, QuitsCleanlyOnSigterm)
{
    QuorlenApp app;
    app.start();
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    EXPECT_EQ(runEventLoop(), 0);
    EXPECT_FALSE(app.window()->isVisible());
}
