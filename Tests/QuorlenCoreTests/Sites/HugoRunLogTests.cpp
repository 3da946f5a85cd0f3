/*
 * Checks how log file paths, entries and trimming behave at their edges, with limits taken from
 * HugoLog.
 */
#include "Sites/HugoLog.h"
#include "Sites/HugoRunLog.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(HugoRunLog, FileNamesStayInTheFolder)
{
    const HugoRunLog logs(QStringLiteral("/logs"));
    // Slashes turn into hyphens first, giving "..-..-etc-passwd", and then the leading dots go. A
    // name made up of dots alone falls back to "site".
    EXPECT_EQ(logs.path(u"../../etc/passwd"), "/logs/-..-etc-passwd.log");
    EXPECT_EQ(logs.path(u"..."), "/logs/site.log");
    EXPECT_EQ(logs.path(u"Caf\u00e9 blog"), QStringLiteral("/logs/Caf\u00e9 blog.log"));
    EXPECT_EQ(logs.path(u"a/b\\c"), "/logs/a-b-c.log");
}

TEST(HugoRunLog, EntryIsAMarkedHeaderAndCappedOutput)
{
    EXPECT_EQ(HugoRunLog::entry(u"hugo server 03:00", "Start\n"),
              "\n=== hugo server 03:00\nStart\n");
    EXPECT_EQ(HugoRunLog::entry(u"a\r\nb\u2028c", "no newline"), "\n=== a  b c\nno newline\n");
    EXPECT_EQ(HugoRunLog::entry(u"empty", ""), "\n=== empty\n");
    const QByteArray entry = HugoRunLog::entry(u"big", QByteArray(HugoLog::runLimit + 5, 'o'));
    // The header "\n=== big\n" takes 9 bytes, and the final 1 is the newline added after the
    // capped output.
    EXPECT_EQ(entry.size(), 9 + HugoLog::runLimit + 1);
}

TEST(HugoRunLog, TrimsOnlyPastTheLimit)
{
    EXPECT_FALSE(HugoRunLog::needsTrimming(HugoLog::limit));
    EXPECT_TRUE(HugoRunLog::needsTrimming(HugoLog::limit + 1));
    EXPECT_EQ(HugoRunLog::trimmed(QByteArray(HugoLog::limit, 'x')), std::nullopt);
    EXPECT_TRUE(HugoRunLog::trimmed(QByteArray(HugoLog::limit + 1, 'x')).has_value());
}
