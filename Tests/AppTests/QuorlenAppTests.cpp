#include "QuorlenApp.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

using namespace quorlen;

TEST(QuorlenApp, OpensTitledWindowAndQuitsWhenItCloses)
{
    QuorlenApp app;
    app.start();
    ASSERT_NE(app.window(), nullptr);
    EXPECT_EQ(app.window()->windowTitle(), "Quorlen");
    EXPECT_TRUE(app.window()->isVisible());
    QTimer::singleShot(0, app.window(), [&] { app.window()->close(); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(app.window()->isVisible());
}

TEST(QuorlenApp, QuitsCleanlyOnSigterm)
{
    QuorlenApp app;
    app.start();
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(app.window()->isVisible());
}
