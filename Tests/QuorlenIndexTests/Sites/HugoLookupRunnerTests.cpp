#include "Sites/HugoLookupRunner.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// A fake login shell: a script that receives the lookup's arguments.
QString fakeShell(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = dir.filePath(QStringLiteral("fake-shell"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

}  // namespace

TEST(HugoLookupRunner, LoginShellOfTheCurrentUser)
{
    EXPECT_FALSE(HugoLookupRunner::loginShell().isEmpty());
}

TEST(HugoLookupRunner, RunsTheScriptInTheShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fake shell checks its arguments, then runs the script as a real shell would.
    const QString shell = fakeShell(dir,
                                    "[ \"$1\" = -l ] && [ \"$2\" = -c ] || exit 3\n"
                                    "PATH=/fake/bin:/usr/bin:/bin\nexport PATH\n"
                                    "command() { echo \"/fake/bin/$2\"; }\n"
                                    "eval \"$3\"\necho 'a warning' >&2\n");
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("hugo"));
    EXPECT_EQ(lookup.launchError, std::nullopt);
    EXPECT_EQ(lookup.status, 0);
    EXPECT_FALSE(lookup.signalled);
    EXPECT_FALSE(lookup.timedOut);
    EXPECT_EQ(lookup.output, "/fake/bin:/usr/bin:/bin\n/fake/bin/hugo\n");
    EXPECT_EQ(lookup.errors, "a warning\n");
    EXPECT_EQ(lookup.found(), HugoLookup::Found({"/fake/bin:/usr/bin:/bin", "/fake/bin/hugo"}));
}

TEST(HugoLookupRunner, ToolNameStaysOneWord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString marker = dir.filePath(QStringLiteral("ran"));
    // The fake shell runs the script as "sh -c" would; the name tries to start a command.
    const QString shell = fakeShell(dir, "eval \"$3\"\n");
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("x; touch ") + marker);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_EQ(lookup.found(), std::nullopt);
    EXPECT_NE(lookup.status, 0);
}

TEST(HugoLookupRunner, WatchdogStopsAHangingShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray fifo = dir.filePath(QStringLiteral("never")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Opening a FIFO nobody writes blocks for good, in a child of the shell too.
    const QString shell =
        fakeShell(dir, "echo started\ncat '" + fifo + "' &\nread x < '" + fifo + "'\n");
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("hugo"), 200);
    EXPECT_TRUE(lookup.timedOut);
    EXPECT_TRUE(lookup.signalled);
    EXPECT_EQ(lookup.status, 9);
    EXPECT_EQ(lookup.output, "started\n");
    EXPECT_EQ(lookup.report().first().toStdString(),
              (QStringLiteral("The login shell ") + shell +
               QStringLiteral(" hadn't finished after 10 s, and was stopped."))
                  .toStdString());
}

TEST(HugoLookupRunner, ShellThatCannotLaunch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no-shell"));
    const HugoLookup lookup = HugoLookupRunner::run(missing, QStringLiteral("hugo"));
    ASSERT_TRUE(lookup.launchError);
    EXPECT_FALSE(lookup.launchError->isEmpty());
    EXPECT_EQ(lookup.status, 0);
    EXPECT_EQ(lookup.seconds, 0);
    EXPECT_TRUE(lookup.output.isEmpty());
    EXPECT_EQ(lookup.report().size(), 1);
}
