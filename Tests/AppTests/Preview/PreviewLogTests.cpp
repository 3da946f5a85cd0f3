/*
 * Runs PreviewLog against real files in temporary directories, under a fixed clock so that stamps
 * are predictable, and checks the bytes left on disk. One helper builds an old log of an exact
 * size, another reads a file back whole. The tests cover file naming, the trimming done by
 * begin(), the layout of a note and notes written from two threads.
 */
#include "Preview/PreviewLog.h"
#include "Support/FixedClock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <thread>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void fill(const QString& path, qsizetype size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One entry is 9,995 bytes; the final cut to `size` may fall inside an entry, which lets the
    // tests hit the limit to the byte.
    QByteArray entry("\n=== 2024-01-01T00:00:00Z Preview old in /s\n");
    entry += QByteArray(9'950, 'x') + '\n';
    QByteArray data;
    while (data.size() < size) data += entry;
    file.write(data.first(size));
}

// The time is read as local and toUTC() keeps the instant, so the 14:05:09 expected below is the
// local reading.
const QDateTime moment = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)).toUTC();

TEST(PreviewLog, NamesTheFileAfterTheSite)
{
    EXPECT_EQ(PreviewLog::fileName(u"Notes: 2024/25"), u"Preview Notes- 2024-25.log"_s);
    EXPECT_EQ(PreviewLog::fileName(u"My blog"), u"Preview My blog.log"_s);
}

TEST(PreviewLog, TrimsOnlyALogPastItsLimit)
{
    struct Case {
        qsizetype size;
        bool trimmed;
    };
    // Exactly 1,000,000 bytes is still within the limit; that file only grows by the new header.
    for (const Case& c : {Case{1'200'000, true}, Case{1'000'000, false}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Preview a.log"_s);
        fill(path, c.size);
        support::FixedClock clock(moment);
        PreviewLog(path, clock).begin(u"Preview a", u"/s");
        const QByteArray data = contents(path);
        EXPECT_EQ(data.startsWith("(Older entries were trimmed.)\n"), c.trimmed) << c.size;
        if (c.trimmed) {
            EXPECT_LE(data.size(), 600'000);
            // The marker is 30 bytes with its newline, so the kept part must start at an entry
            // header, not inside an entry.
            EXPECT_TRUE(data.mid(30).startsWith("\n=== ") || data.mid(30).startsWith("=== "));
        } else {
            EXPECT_GT(data.size(), c.size);
        }
        EXPECT_TRUE(data.endsWith(" Preview a in /s\n"));
    }
}

TEST(PreviewLog, NotesAreStampedWithTheTimeAndIndented)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Preview a.log"_s);
    support::FixedClock clock(moment);
    PreviewLog log(path, clock);
    log.begin(u"Preview a", u"/s");
    log.note(QStringList{u"a"_s, u"b"_s, u"c"_s});
    const QByteArray data = contents(path);
    EXPECT_TRUE(data.startsWith("\n=== 2026-03-07T14:05:09")) << data.constData();
    EXPECT_TRUE(data.endsWith("[14:05:09] a\n  b\n  c\n")) << data.constData();
}

TEST(PreviewLog, NotesFromTwoThreadsStayWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Preview a.log"_s);
    support::FixedClock clock(moment);
    PreviewLog log(path, clock);
    const auto writer = [&log](const QString& word) {
        for (int i = 0; i < 200; ++i) log.note(QStringList{word, word, word});
    };
    std::thread one(writer, u"one"_s), two(writer, u"two"_s);
    one.join();
    two.join();
    const QList<QByteArray> lines = contents(path).split('\n');
    // 400 notes of three lines split into 1,201 pieces, the last one empty; the bound on i + 2
    // leaves it out.
    for (qsizetype i = 0; i + 2 < lines.size(); i += 3) {
        ASSERT_TRUE(lines[i].startsWith("[14:05:09] ")) << i;
        const QByteArray word = lines[i].mid(11);
        EXPECT_EQ(lines[i + 1], "  " + word);
        EXPECT_EQ(lines[i + 2], "  " + word);
    }
}

}  // namespace
}  // namespace quorlen
