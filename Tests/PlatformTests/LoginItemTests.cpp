#include "LoginItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

TEST(LoginItem, WritesAndRemovesTheAutostartEntry)
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    EXPECT_EQ(LoginItem::path("quorlen"), config.path() + "/autostart/quorlen.desktop");
    EXPECT_FALSE(LoginItem::enabled("quorlen"));
    ASSERT_TRUE(LoginItem::setEnabled("quorlen", "/opt/Quor len/bin/quorlen", true));
    EXPECT_TRUE(LoginItem::enabled("quorlen"));
    QFile file(LoginItem::path("quorlen"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Exec=\"/opt/Quor len/bin/quorlen\"\n"));
    file.close();

    EXPECT_FALSE(LoginItem::setEnabled("quorlen", "/x\nExec=evil", true));
    ASSERT_TRUE(LoginItem::setEnabled("quorlen", "", false));
    EXPECT_FALSE(LoginItem::enabled("quorlen"));
    EXPECT_TRUE(LoginItem::setEnabled("quorlen", "", false)) << "already off";

    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}
