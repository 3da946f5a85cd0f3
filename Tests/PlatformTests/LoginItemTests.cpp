/*
 * Turns the autostart entry on and off through LoginItem and reads the desktop file it leaves on
 * disk. Both tests point XDG_CONFIG_HOME at a temporary folder before their first LoginItem call,
 * since the entry's path is derived from it. They put the variable back at the end, as it belongs
 * to the whole process.
 */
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

    // A raw line break would end the Exec line and start a second key, so a program path holding
    // one is refused.
    EXPECT_FALSE(LoginItem::setEnabled("quorlen", "/x\nExec=evil", true));
    // Turning the entry off needs no program path, and doing it twice still succeeds.
    ASSERT_TRUE(LoginItem::setEnabled("quorlen", "", false));
    EXPECT_FALSE(LoginItem::enabled("quorlen"));
    EXPECT_TRUE(LoginItem::setEnabled("quorlen", "", false)) << "already off";

    // A null value means the variable was unset, which differs from set but empty, so it is
    // removed rather than written back as an empty string.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

// The Exec value is a quoted argument inside a desktop-entry string: a literal % is doubled (a
// single one starts a field code), the quoting escapes come first and the string escapes after.
TEST(LoginItem, TheExecLineEscapesAsTheDesktopEntryFormatAsks)
{
    QTemporaryDir config;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/opt/100% sure/quorlen", "Exec=\"/opt/100%% sure/quorlen\"\n"},
        {"/opt/%u/quorlen", "Exec=\"/opt/%%u/quorlen\"\n"},
        {"/opt/a\"b$c`d/quorlen", "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d/quorlen\"\n"},
        {"/opt/back\\slash/quorlen", "Exec=\"/opt/back\\\\\\\\slash/quorlen\"\n"},
        {"/opt/tab\there/quorlen", "Exec=\"/opt/tab\\there/quorlen\"\n"},
    };
    // One backslash becomes two by quoting and four by the string escapes; a double quote becomes
    // \" and then \\". A tab needs only the string escape, \t.
    for (const auto& c : cases) {
        ASSERT_TRUE(LoginItem::setEnabled("quorlen", QString::fromUtf8(c.program), true));
        QFile file(LoginItem::path("quorlen"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains(c.exec)) << c.program << "\n" << text.toStdString();
    }
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}
