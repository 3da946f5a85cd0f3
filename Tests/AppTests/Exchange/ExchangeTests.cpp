/*
 * Checks how answers, question events and copied files are written to disk and later pruned by
 * age. Every test builds its own temporary directory and measures age against one fixed instant,
 * given to the drops as an argument and to the log and the copies through a fixed clock. A test
 * writes through the class under test, reads the bytes or the folder listing back, and sets
 * modification times by hand before it prunes. Drops and copies are judged by those times, whereas
 * the log is judged by the "at" field inside each line.
 */
#include "Exchange/AnswerDrops.h"
#include "Exchange/CopyForClaude.h"
#include "Exchange/QuestionLog.h"
#include "Model/LibraryPaths.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// A whole second in UTC, so it compares equal after a trip through the log's ISO text, which has
// no fraction, or through a file's modification time.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0, 0), Qt::UTC);

// A file that cannot be opened reads as empty, so comparing with non-empty content also proves the
// file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A failed assertion leaves only this helper; the calling test is marked failed but runs on. The
// file is closed on return, so a date set afterwards is not disturbed by a late flush.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The entry's own modification time (a link's, not its target's) set to `at`.
void date(const QString& path, const QDateTime& at)
{
    const qint64 ms = at.toMSecsSinceEpoch();
    // Access time comes first, then modification time, each split into seconds and nanoseconds:
    // 1500 ms becomes 1 s and 500000000 ns.
    const struct timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000},
                                      {ms / 1000, (ms % 1000) * 1000000}};
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// QJsonObject hands its keys back sorted, so this shows which fields a line holds but not their
// written order; the whole-line comparisons check that.
QStringList keysOf(const QByteArray& line)
{
    return QJsonDocument::fromJson(line).object().keys();
}

// Hidden adds dot files and System adds broken links, so leftovers of either sort show up in the
// listing.
QStringList names(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// A sent answer lands whole as a one-line file named by a fresh UUID, in the folder beside the
// index ("index.answers" under --store).
TEST(AnswerDropsTest, WritesOneFilePerSend)
{
    QTemporaryDir dir;
    EXPECT_EQ(LibraryPaths::make(dir.path(), {"quorlen", "--store"}).answers(),
              dir.path() + "/index.answers");
    // The folder does not exist yet, so the first write has to create it.
    const AnswerDrops drops(dir.filePath("answers"));
    const auto drop = AnswerDrop::make(std::nullopt, "1. B", "/srv/app", u"/home/u", kNow);
    ASSERT_TRUE(drop);
    const auto first = drops.write(*drop);
    const auto second = drops.write(*drop);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(QFileInfo(*first).fileName().contains(QRegularExpression(
        "^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.json$")));
    EXPECT_EQ(readAll(*first), *drop->encoded());
    EXPECT_EQ(names(dir.filePath("answers")).size(), 2);

    // With a plain file in the way the folder cannot be made, and write reports that through an
    // empty result.
    writeAll(dir.filePath("blocked"), "a file where the folder should be");
    EXPECT_FALSE(AnswerDrops(dir.filePath("blocked")).write(*drop));
}

// Pruning judges every entry by its own date: exactly a week stays, a second more goes,
// folders go whole and links go without their targets.
TEST(AnswerDropsTest, PrunesEntriesOlderThanAWeek)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("answers");
    ASSERT_TRUE(QDir().mkpath(folder + "/old-folder"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("victim")));
    writeAll(dir.filePath("victim/keep.json"), "{}");
    // Ages are in seconds: 7 * 86400 = 604800 is the last age kept, and 604801 is the first to go.
    const struct {
        const char* name;
        qint64 age;
    } entries[] = {
        {"week.json", 604800}, {"older.json", 604801}, {".hidden", 700000}, {"recent.txt", 10}};
    for (const auto& e : entries) {
        writeAll(folder + "/" + e.name, "{}");
        date(folder + "/" + e.name, kNow.addSecs(-e.age));
    }
    date(folder + "/old-folder", kNow.addSecs(-800000));
    ASSERT_TRUE(QFile::link(dir.filePath("victim"), folder + "/link"));
    date(folder + "/link", kNow.addSecs(-800000));
    // The target is past the limit too, so a prune that followed the link would delete it.
    date(dir.filePath("victim/keep.json"), kNow.addSecs(-900000));

    AnswerDrops(folder).prune(kNow);
    EXPECT_EQ(names(folder), (QStringList{"recent.txt", "week.json"}));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("victim/keep.json")));
    // Pruning a folder that is not there must not create it.
    AnswerDrops(dir.filePath("missing")).prune(kNow);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

// The log's lines hold exactly the fields their event writes, keys sorted, slashes unescaped.
TEST(QuestionLogTest, WritesTheFieldsOfEachEvent)
{
    QTemporaryDir dir;
    FixedClock clock(kNow);
    const QuestionLog log(dir.filePath("questions.jsonl"), clock);
    const QUuid copy("{0b5c7d8e-1f2a-4b3c-8d9e-0a1b2c3d4e5f}");
    const QString caption =
        QString::fromUtf16(u"\u2423\u2318 Questions \u00B7 review \u00B7 in ~/code/app");
    const auto marked = QuestionList::parse(caption + "\n1. One?\n2. Two?\n3. Three?");
    const auto plain = QuestionList::parse(u"1. One?\n2. Two?");
    ASSERT_TRUE(marked && plain);

    // The caption's own folder wins over "/filed", and its "~" is expanded with the given home,
    // giving "/home/u/code/app".
    log.arrived(copy, *marked, "/filed", u"/home/u");
    log.arrived(copy, *plain, std::nullopt, u"/home/u");
    // Only the first entry counts as answered: the one at 2 has no choice and a blank note, and 5
    // lies beyond the three questions.
    log.answered(copy, QuestionLog::Event::sendToSession, *marked,
                 {{0, {"Yes", ""}}, {2, {std::nullopt, "  "}}, {5, {"No", ""}}});
    log.taken(copy);

    // Each of the four lines ends in a newline, so the split yields a fifth, empty piece.
    const QList<QByteArray> lines = readAll(log.path()).split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[0], R"({"at":"2026-03-10T12:00:00Z","caption":")" + caption.toUtf8() +
                            R"(","copy":"0B5C7D8E-1F2A-4B3C-8D9E-0A1B2C3D4E5F","event":"arrived",)"
                            R"("folder":"/home/u/code/app","marked":true,"questions":3,)"
                            R"("session":"review"})");
    // Without a caption or a filed folder those fields are left out, not written as null.
    EXPECT_EQ(keysOf(lines[1]), (QStringList{"at", "copy", "event", "marked", "questions"}));
    EXPECT_EQ(lines[2], R"({"answered":1,"at":"2026-03-10T12:00:00Z",)"
                        R"("copy":"0B5C7D8E-1F2A-4B3C-8D9E-0A1B2C3D4E5F",)"
                        R"("event":"send-to-session","questions":3})");
    EXPECT_EQ(keysOf(lines[3]), (QStringList{"at", "copy", "event"}));
}

// Lines 30 days old go at launch; a log of recent lines is left as it was.
TEST(QuestionLogTest, PrunesLinesThirtyDaysOld)
{
    QTemporaryDir dir;
    FixedClock clock(kNow);
    const QuestionLog log(dir.filePath("questions.jsonl"), clock);
    auto line = [](qint64 age) {
        return R"({"at":")" + kNow.addSecs(-age).toString(Qt::ISODate).toUtf8() +
               R"(","copy":"X","event":"taken"})" + "\n";
    };
    // 30 * 86400 = 2592000, and here the exact limit already goes, unlike the week for drops; only
    // the line one second younger stays.
    writeAll(log.path(), line(2592000) + line(2591999) + line(2592001));
    log.prune();
    EXPECT_EQ(readAll(log.path()), line(2591999));

    const QDateTime old(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // A rewrite would renew the file's date, so finding the old one intact proves the second prune
    // left the file alone.
    date(log.path(), old);
    log.prune();
    EXPECT_EQ(QFileInfo(log.path()).lastModified().toUTC(), old);
}

// Each call to copies() builds a new object, so whatever one call learns of an earlier one, such
// as a name already taken, comes from the disk.
class CopyForClaudeTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FixedClock clock{kNow};
    QString folder() const { return dir.filePath("quorlen-" + QString::number(::getuid())); }
    CopyForClaude copies() const { return CopyForClaude(folder(), ::getuid(), clock); }
};

// Image copies are named by their date; a second one in the same minute gets "-2".
TEST_F(CopyForClaudeTest, NamesImagesByDate)
{
    const QTimeZone zone("Europe/Paris");
    // The time is padded and loses its seconds: 09:07:12 becomes "0907".
    const QDateTime taken(QDate(2026, 3, 5), QTime(9, 7, 12), zone);
    const CopyForClaude::Image png{"PNG bytes", "png", true};
    const QStringList first = copies().writeImage(png, taken, zone);
    const QStringList second = copies().writeImage(png, taken, zone);
    EXPECT_EQ(first, QStringList{folder() + "/screenshot-2026-03-05-0907.png"});
    EXPECT_EQ(second, QStringList{folder() + "/screenshot-2026-03-05-0907-2.png"});
    EXPECT_EQ(readAll(first.front()), "PNG bytes");
    // The stem comes from the file's name, lowercased and hyphenated, but the extension comes from
    // the image data.
    EXPECT_EQ(copies().writeFileImage("Holiday Photo.HEIC", {"x", "jpg", false}),
              QStringList{folder() + "/holiday-photo.jpg"});
}

// Finder files keep plain names, unique among themselves and what is there; a missing one is
// passed over.
TEST_F(CopyForClaudeTest, CopiesFilesUnderPlainUniqueNames)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("a")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("b/Project Docs")));
    writeAll(dir.filePath("a/notes.md"), "a");
    writeAll(dir.filePath("b/notes.md"), "b");
    writeAll(dir.filePath("b/Project Docs/x.txt"), "x");
    const QStringList paths =
        copies().writeFiles({dir.filePath("a/notes.md"), dir.filePath("gone.md"),
                             dir.filePath("b/notes.md"), dir.filePath("b/Project Docs")});
    EXPECT_EQ(paths, (QStringList{folder() + "/notes.md", folder() + "/notes-2.md",
                                  folder() + "/project-docs"}));
    EXPECT_EQ(readAll(folder() + "/notes-2.md"), "b");
    EXPECT_EQ(readAll(folder() + "/project-docs/x.txt"), "x");
    // A copy is dated by the clock, not by its source, so its age for pruning starts when it is
    // copied.
    EXPECT_EQ(QFileInfo(folder() + "/notes.md").lastModified().toUTC(), kNow);
    EXPECT_EQ(CopyForClaude::pasteText(paths),
              folder() + "/notes.md\n" + folder() + "/notes-2.md\n" + folder() + "/project-docs");
}

// A folder at the copies' path that is a link or another user's is refused: nothing is
// written into it and nothing in it is pruned. Pruning inside our own folder removes a planted
// link a day old without touching what it points to.
TEST_F(CopyForClaudeTest, RefusesForeignFoldersAndNeverFollowsLinks)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), folder()));
    writeAll(dir.filePath("elsewhere/theirs.png"), "theirs");
    // Old enough to be pruned, so its survival shows that prune did not go through the link.
    date(dir.filePath("elsewhere/theirs.png"), kNow.addSecs(-900000));
    EXPECT_TRUE(copies().writeImage({"x", "png", false}, kNow, QTimeZone::utc()).isEmpty());
    copies().prune();
    EXPECT_EQ(names(dir.filePath("elsewhere")), QStringList{"theirs.png"});
    ASSERT_TRUE(QFile::remove(folder()));

    ASSERT_TRUE(QDir().mkpath(folder()));
    // Expecting a different user id makes our own folder look foreign, with no second account
    // needed.
    const CopyForClaude foreign(folder(), ::getuid() + 1, clock);
    writeAll(folder() + "/old.png", "old");
    date(folder() + "/old.png", kNow.addSecs(-90000));
    EXPECT_TRUE(foreign.writeFiles({folder() + "/old.png"}).isEmpty());
    foreign.prune();
    EXPECT_TRUE(QFileInfo::exists(folder() + "/old.png"));

    ASSERT_TRUE(QDir().mkpath(dir.filePath("victim")));
    writeAll(dir.filePath("victim/precious.txt"), "keep");
    date(dir.filePath("victim/precious.txt"), kNow.addSecs(-900000));
    ASSERT_TRUE(QFile::link(dir.filePath("victim"), folder() + "/planted"));
    // A day is 86400 seconds: that age goes, and 86399 stays.
    date(folder() + "/planted", kNow.addSecs(-86400));
    writeAll(folder() + "/fresh.png", "new");
    date(folder() + "/fresh.png", kNow.addSecs(-86399));
    copies().prune();
    EXPECT_EQ(names(folder()), QStringList{"fresh.png"});
    EXPECT_EQ(readAll(dir.filePath("victim/precious.txt")), "keep");
    struct stat st {};
    // mkpath made this folder with the process's default mode, so the class must narrow one it
    // finds already there. The mask drops the file type bits.
    ASSERT_EQ(::lstat(QFile::encodeName(folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
