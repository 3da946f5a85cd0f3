/*
 * Runs the login-shell lookup and the run log against real processes and files in temporary
 * folders. fakeShell writes an executable script that takes the place of the user's shell,
 * HugoLookupRunner::run starts it, and the returned HugoLookup is checked through its fields,
 * found() and report(). The log tests append entries to a file and compare its bytes, read back by
 * contents(). Scripts, marker files and FIFOs live in a QTemporaryDir, so that object has to
 * outlive the run that uses them.
 */
#include "Sites/HugoLookupRunner.h"
#include "Sites/HugoRunLog.h"
#include "Sites/LoginShell.h"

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
    // Closing flushes the buffered bytes, and Linux can refuse to execute a file that is still
    // open for writing, so this comes before the script is run.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, so a missing log shows up as a failed
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(LoginShell, Choice)
{
    EXPECT_EQ(LoginShell::choose(QString("/bin/zsh"), QString("/bin/bash")), "/bin/zsh");
    // An empty first choice counts as missing, so the second is taken. With neither, /bin/sh is
    // the last resort.
    EXPECT_EQ(LoginShell::choose(QString(""), QString("/bin/bash")), "/bin/bash");
    EXPECT_EQ(LoginShell::choose(std::nullopt, std::nullopt), "/bin/sh");
    EXPECT_FALSE(LoginShell::path().isEmpty());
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
    // Status 0 also proves that the shell was called with -l and -c, since the fake exits with 3
    // otherwise.
    EXPECT_EQ(lookup.status, 0);
    EXPECT_FALSE(lookup.signalled);
    EXPECT_FALSE(lookup.timedOut);
    // The first line is printenv's answer. The second comes from the fake's own "command"
    // function, which gets "-v hugo" and echoes its second argument under /fake/bin.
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
    // Only the PATH line is printed, because "command -v" finds nothing under the whole quoted
    // name, so there is no pair to return.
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
    // The background cat inherits the shell's stdout, so a reader waiting for end of file would
    // hang for as long as cat lives. The run has to return in spite of that child.
    const HugoLookup lookup = HugoLookupRunner::run(shell, QStringLiteral("hugo"), 200);
    EXPECT_TRUE(lookup.timedOut);
    EXPECT_TRUE(lookup.signalled);
    // With signalled set, the status holds the signal number, here 9 for SIGKILL, which a shell
    // can't catch or ignore.
    EXPECT_EQ(lookup.status, 9);
    // What was printed before the kill is kept, so the report can still quote it.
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
    // This has to stop the test on failure, because the next line dereferences the optional.
    ASSERT_TRUE(lookup.launchError);
    EXPECT_FALSE(lookup.launchError->isEmpty());
    EXPECT_EQ(lookup.status, 0);
    EXPECT_EQ(lookup.seconds, 0);
    EXPECT_TRUE(lookup.output.isEmpty());
    EXPECT_EQ(lookup.report().size(), 1);
}

TEST(HugoRunLog, AppendsEntriesAndTrims)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HugoRunLog logs(dir.filePath(QStringLiteral("logs")));
    const auto first = logs.append(u"My Blog", u"hugo server 03:00", "Start\nBuilt\n");
    ASSERT_TRUE(first) << first.error().toStdString();
    // The logs folder didn't exist before, so append() has to create it as well as the file.
    EXPECT_EQ(*first, dir.filePath(QStringLiteral("logs/My Blog.log")));
    // The line break in the heading becomes a space, which keeps the "=== " header on one line,
    // and the text gets the final newline it lacks.
    ASSERT_TRUE(logs.append(u"My Blog", u"hugo new\nx", "no newline"));
    EXPECT_EQ(contents(*first),
              "\n=== hugo server 03:00\nStart\nBuilt\n\n=== hugo new x\nno newline\n");

    // A log past the limit is trimmed to whole entries before the next one goes in.
    QFile file(*first);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n=== big\n" + QByteArray(1'100'000, 'z') + "\n=== last\nend\n");
    file.close();
    ASSERT_TRUE(logs.append(u"My Blog", u"after", QByteArray(1'200'000, 'o')));
    const QByteArray trimmed = contents(*first);
    EXPECT_TRUE(trimmed.startsWith("(Older entries were trimmed.)\n=== last\nend\n\n=== after\n"));
    EXPECT_EQ(trimmed.size(), 30 + 13 + 11 + 1'000'000 + 1);
}

TEST(HugoRunLog, FileNamesStayInTheFolder)
{
    const HugoRunLog logs(QStringLiteral("/logs"));
    // Each slash becomes a hyphen, giving "..-..-etc-passwd", and the leading dots go, leaving
    // "-..-etc-passwd". A name made only of dots ends up empty and falls back to "site".
    EXPECT_EQ(logs.path(u"../../etc/passwd"), "/logs/-..-etc-passwd.log");
    EXPECT_EQ(logs.path(u"..."), "/logs/site.log");
    EXPECT_EQ(logs.path(u"Caf\u00e9 blog"), QStringLiteral("/logs/Caf\u00e9 blog.log"));
    EXPECT_EQ(logs.path(u"a/b\\c"), "/logs/a-b-c.log");
}
