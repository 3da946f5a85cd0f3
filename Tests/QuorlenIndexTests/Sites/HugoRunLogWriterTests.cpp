/*
 * Appends runs of a site's tool to a log and compares the bytes on disk. append() makes the folder
 * if needed, trims a log that has grown too long, adds the entry, and returns either the log's
 * path or a sentence saying what failed.
 */
#include "Sites/HugoRunLogWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

QByteArray contents(const QString& path)
{
    // A file that can't be opened reads as empty, just like an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(HugoRunLogWriter, AppendsEntriesAndTrims)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const HugoRunLogWriter logs(dir.filePath(QStringLiteral("logs")));
    const auto first = logs.append(u"My Blog", u"hugo server 03:00", "Start\nBuilt\n");
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_EQ(*first, dir.filePath(QStringLiteral("logs/My Blog.log")));
    ASSERT_TRUE(logs.append(u"My Blog", u"hugo new\nx", "no newline"));
    // Each entry starts with an empty line and a "===" heading. The line break in "hugo new\nx"
    // became a space, which keeps the heading on one line, and output without a final line break
    // was given one.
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
    // The sum is the trim notice (30), the kept entry "last" (13), the new heading with its empty
    // line (11), 1,000,000 of the 1,200,000 bytes of output, and the line break added at the end.
    // The entry "big" went as a whole.
    EXPECT_EQ(trimmed.size(), 30 + 13 + 11 + 1'000'000 + 1);
}

TEST(HugoRunLogWriter, FailuresSayWhatWentWrong)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file where the folder should be.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto noFolder = HugoRunLogWriter(blocked).append(u"Site", u"run", "out");
    ASSERT_FALSE(noFolder.has_value());
    EXPECT_EQ(noFolder.error(), QStringLiteral("Couldn't make the log folder ") + blocked);

    // A folder where the log should be.
    const HugoRunLogWriter logs(dir.path());
    // path() names the file that append() would write, so a folder of that name makes opening it
    // fail.
    ASSERT_TRUE(QDir().mkpath(logs.path(u"Site")));
    const auto noLog = logs.append(u"Site", u"run", "out");
    ASSERT_FALSE(noLog.has_value());
    // Only the start is compared; the reason after the colon is left open.
    EXPECT_TRUE(noLog.error().startsWith(QStringLiteral("Couldn't write the log: ")));
}
