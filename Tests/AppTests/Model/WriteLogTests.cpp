/*
 * Checks the log of writes, one JSON object per line, from the receipt of a write to the bytes on
 * disk. WriteLog turns a receipt into an entry by asking a lookup function for each root's folder,
 * and appends it; JSONLines supplies the time stamps and prunes old lines. The time is passed in
 * as kNow, so the expected lines and ages are exact.
 */
#include "Model/JSONLines.h"
#include "Model/LibraryPaths.h"
#include "Model/WriteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

const QDateTime kNow(QDate(2025, 3, 10), QTime(12, 0, 0), Qt::UTC);

// A missing file reads as empty here, so tests that must tell the two apart ask QFile::exists as
// well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One log line without its line break, such as {"at":"2025-03-10T12:00:00Z","label":"x"}. Callers
// add the break, which lets them leave the last one off.
QByteArray line(const QDateTime& at)
{
    return R"({"at":")" + JSONLines::stamp(at).toUtf8() + R"(","label":"x"})";
}

// One folder ends in a slash and the other does not, yet the logged paths must have exactly one
// slash before the file's name. Other roots are unknown.
std::optional<QUrl> folders(const QString& root)
{
    if (root == "r1") return QUrl::fromLocalFile("/home/me/Notes é/");
    if (root == "r2") return QUrl::fromLocalFile("/home/me/Code");
    return std::nullopt;
}

}  // namespace

TEST(WriteLog, FirstWriteCreatesTheFolderAndOneSortedLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Quorlen/writes.jsonl");
    // Receipts count lines from 0 and the log from 1, so 11 is logged as 12. Keys are sorted
    // within each object: at, files, label, and inside a file lines, path.
    const WriteReceipt receipt{7, "Complete", {{{"r1", "a/TODO.md"}, {11}, false}}};
    WriteLog::record(receipt, folders, kNow, path);
    EXPECT_EQ(readAll(path),
              "{\"at\":\"2025-03-10T12:00:00Z\",\"files\":[{\"lines\":[12],\"path\":\"/home/me/"
              "Notes \xC3\xA9/a/TODO.md\"}],\"label\":\"Complete\"}\n");

    WriteLog::record({8, "Undo Complete", {{{"r1", "a/TODO.md"}, {0}, false}}}, folders,
                     kNow.addSecs(5), path);
    EXPECT_EQ(readAll(path).count('\n'), 2);
    EXPECT_TRUE(readAll(path).endsWith(
        "\"lines\":[1],\"path\":\"/home/me/Notes \xC3\xA9/a/TODO.md\"}],\"label\":\"Undo "
        "Complete\"}\n"));
}

TEST(WriteLog, FilesOfUnknownFoldersAreLeftOut)
{
    // The file under "gone" has no folder to build a path from, so it is dropped while the one
    // under "r2" stays, its empty list of lines written as [].
    const WriteReceipt mixed{
        1, "Edit", {{{"gone", "x.md"}, {1}, false}, {{"r2", "b.md"}, {}, false}}};
    const auto made = WriteLog::entry(mixed, folders, kNow);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->files.size(), 1u);
    EXPECT_EQ(made->files[0].path, "/home/me/Code/b.md");
    EXPECT_TRUE(made->files[0].lines.empty());
    EXPECT_EQ(
        *made->toJson().write(),
        R"({"at":"2025-03-10T12:00:00Z","files":[{"lines":[],"path":"/home/me/Code/b.md"}],"label":"Edit"})");

    QTemporaryDir dir;
    const QString path = dir.filePath("writes.jsonl");
    // With its only file left out, the receipt has nothing to log, and not even an empty file is
    // made.
    WriteLog::record({2, "Edit", {{{"gone", "x.md"}, {1}, false}}}, folders, kNow, path);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(WriteLog, StoreSwitchPrefixesTheSideFiles)
{
    EXPECT_EQ(LibraryPaths::make("/d", {"quorlen"}).writeLog(), "/d/writes.jsonl");
    // With --store, "index." goes before the names of both logs, which keeps them apart from those
    // of a run without it.
    EXPECT_EQ(LibraryPaths::make("/d", {"quorlen", "--store"}).writeLog(), "/d/index.writes.jsonl");
    EXPECT_EQ(LibraryPaths::make("/d", {"quorlen", "--store"}).questionLog(),
              "/d/index.questions.jsonl");
    EXPECT_EQ(LibraryPaths::make("/d", {}).index(), "/d/index.sqlite");
}

TEST(JSONLines, PruneDropsLinesAtLeastTheAgeOld)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.jsonl");
    // A week in seconds, 7 × 86400. The line of exactly seven days is dropped along with the one
    // of eight; six days stays.
    const double week = 604800;
    writeAll(path, line(kNow.addDays(-8)) + "\n" + line(kNow.addDays(-7)) + "\n" +
                       line(kNow.addDays(-6)) + "\n");
    JSONLines::prune(path, week, kNow);
    EXPECT_EQ(readAll(path), line(kNow.addDays(-6)) + "\n");
}

TEST(JSONLines, PruneDropsLinesThatDoNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.jsonl");
    const QByteArray recent = line(kNow.addSecs(-60));
    const QByteArray future = line(kNow.addDays(2));
    // Four lines fail to read: no JSON, no time, a time with a fraction of a second, and an array.
    // The third is only a minute old, so its form and not its age removes it. A time in the future
    // is kept, and the rewritten file ends in a line break that the input lacked.
    writeAll(path, "garbage\n{\"label\":\"no time\"}\n{\"at\":\"2025-03-10T11:59:00.5Z\"}\n[1]\n" +
                       recent + "\n" + future);
    JSONLines::prune(path, 604800, kNow);
    EXPECT_EQ(readAll(path), recent + "\n" + future + "\n");
}

TEST(JSONLines, PruneLeavesAnAllRecentFileByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.jsonl");
    // With nothing to drop the file is not rewritten, so the blank lines and the missing last line
    // break survive.
    const QByteArray bytes = line(kNow.addSecs(-10)) + "\n\n\n" + line(kNow.addSecs(-5));
    writeAll(path, bytes);
    JSONLines::prune(path, 604800, kNow);
    EXPECT_EQ(readAll(path), bytes);
}

TEST(JSONLines, PruneEmptiesAnAllOldFileAndLeavesAMissingOneMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.jsonl");
    writeAll(path, line(kNow.addDays(-30)) + "\n");
    JSONLines::prune(path, 604800, kNow);
    // Pruning away the last line leaves an empty file in place rather than deleting it.
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(readAll(path), "");

    const QString missing = dir.filePath("none.jsonl");
    JSONLines::prune(missing, 604800, kNow);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(JSONLines, SomethingThatCannotBeOpenedAsAFileIsLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.jsonl");
    // A folder stands where the log should be. The append fails to open it and must neither
    // replace it nor put anything inside.
    ASSERT_TRUE(QDir().mkdir(path));
    JSONLines::append(JsonValue::Object{{"at", JSONLines::stamp(kNow)}}, path);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(QDir(path).isEmpty());
}

TEST(JSONLines, StampsAreWholeSecondsInUtc)
{
    // Berlin is two hours ahead of UTC in July, so 14:30:15.250 becomes 12:30:15Z, the fraction
    // cut off.
    const QDateTime berlin(QDate(2025, 7, 1), QTime(14, 30, 15, 250), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(JSONLines::stamp(berlin), "2025-07-01T12:30:15Z");
    EXPECT_EQ(JSONLines::parseStamp(u"2025-07-01T12:30:15Z"),
              QDateTime(QDate(2025, 7, 1), QTime(12, 30, 15), Qt::UTC));
    // Parsing takes only the form that stamp() writes. Even +00:00, the same moment as Z, is
    // refused, and so is a month 13.
    EXPECT_FALSE(JSONLines::parseStamp(u"2025-07-01T12:30:15.1Z"));
    EXPECT_FALSE(JSONLines::parseStamp(u"2025-07-01T12:30:15+00:00"));
    EXPECT_FALSE(JSONLines::parseStamp(u"2025-13-01T12:30:15Z"));
}
