/*
 * Walks small trees on the disk and compares the reports and stored rows with what the tree should
 * give. The usual pattern is a first walk that fills the store, a change to the disk or a file
 * system that fails on purpose, and a second walk whose count and rows show what was noticed.
 * Unchanged rows matter as much as changed ones, since a walk must neither forget files it could
 * not look at nor rewrite what is already right. Further tests vary threads and block sizes, stop
 * a walk part way, and check the rules for names, ignores and patterns.
 */
#include "Scan/FileStat.h"
#include "Scan/RootScanner.h"
#include "Scan/ScanProgress.h"
#include "Scan/ScanTestSupport.h"
#include "Store/ConnectionCache.h"
#include "Store/StoreTestSupport.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// Twelve notes of one task each in one folder, many/n00.md to many/n11.md.
void writeTwelveNotes(ScanFixture& f)
{
    // Zero padding makes the order of the names that of the numbers; an unpadded n2 would sort
    // after n10.
    for (int i = 0; i < 12; ++i)
        f.write(QString("many/n%1.md").arg(i, 2, 10, QChar(u'0')), "- [ ] t #todo\n");
}

// A small watched folder with markers, chapters, links, ignores and a nested watched folder.
void makeTree(ScanFixture& f)
{
    f.write("PLAN.md", "# Plan\n\n## Phase 1\n- [x] one #todo\n- [ ] two #todo\n");
    f.write("README.md", "# Readme\n");
    f.write("notes/a.md", "# A\n- [ ] task one #todo\n- [x] task done #todo\n");
    f.write("notes/b.md", "- [ ] task b #todo\n");
    f.write("notes/c.md", "- [ ] task c #todo\n");
    f.write("chapters/01 intro.md", "one\n");
    f.write("chapters/Chapter 3.md", "three\n");
    f.write("chapters/1984.md", "novel\n");
    f.write("data.json", "{}\n");
    f.write("node_modules/x.md", "- [ ] hidden #todo\n");
    f.write(".hidden/x.md", "- [ ] hidden #todo\n");
    f.write("sub/.gitignore", "out/\n");
    f.write("sub/out/o.md", "- [ ] ignored #todo\n");
    f.write("sub/keep.md", "- [ ] kept #todo\n");
    f.write("inner/n.md", "- [ ] nested #todo\n");
    // Targets are relative to the folder the link is in. The three cover a link to a folder, one
    // to nothing and one to a file. Just the first ends up in the top folder's record, and
    // readme-link.md is not indexed despite its ending.
    ASSERT_EQ(::symlink("chapters", QFile::encodeName(f.abs("linked")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(f.abs("broken")).constData()), 0);
    ASSERT_EQ(::symlink("README.md", QFile::encodeName(f.abs("readme-link.md")).constData()), 0);
}

QStringList paths(const std::map<QString, FileRecord>& files)
{
    QStringList out;
    for (const auto& [path, record] : files) out << path;
    return out;
}

void touchLater(const QString& path, int seconds)
{
    // The access time is kept and the modification time moves by whole seconds, so the shift does
    // not depend on how finely the file system stores times.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    utimbuf times{info.st_atime, info.st_mtime + seconds};
    ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
}

}  // namespace

TEST(RootScannerWalk, RecordsFoldersAndFilesAndSettlesOnSecondWalk)
{
    ScanFixture f;
    makeTree(f);
    const RootContext root = f.context({f.abs("inner")});
    ScanProgress progress;
    RootScanner scanner(f.store(), scanSettings(), &progress, f.clock());

    auto first = scanner.walk(root, {}, false);
    ASSERT_TRUE(first.has_value());
    auto files = *f.store().files("r");
    // Left out are node_modules, .hidden, the folder excluded by sub/.gitignore, the nested inner,
    // the links, and data.json, which no task glob asks for here.
    EXPECT_EQ(paths(files), (QStringList{"PLAN.md", "README.md", "chapters/01 intro.md",
                                         "chapters/1984.md", "chapters/Chapter 3.md", "notes/a.md",
                                         "notes/b.md", "notes/c.md", "sub/keep.md"}));
    EXPECT_EQ(first->changedFiles, 9);
    EXPECT_TRUE(first->gitChanged.isEmpty());
    EXPECT_FALSE(first->walkRequest);

    std::map<QString, FolderRecord> folders;
    const auto stored = *f.store().folders("r");
    for (const FolderRecord& folder : stored) folders.emplace(folder.path, folder);
    QStringList folderPaths;
    for (const auto& [path, folder] : folders) folderPaths << path;
    // Folders that are passed over get no record either. The empty path is the watched folder
    // itself, and the progress counts the same four.
    EXPECT_EQ(folderPaths, (QStringList{"", "chapters", "notes", "sub"}));
    const FolderRecord& top = folders.at("");
    EXPECT_EQ(top.markers, (QStringList{"PLAN.md", "README.md"}));
    EXPECT_EQ(top.symlinks, QStringList{"linked"});
    EXPECT_EQ(top.symlinkedFolders, 1);
    // 01 intro.md and Chapter 3.md count as chapters, while 1984.md does not.
    EXPECT_EQ(folders.at("chapters").chapterFiles, 2);
    EXPECT_EQ(progress.current().folders, 4);

    const FileRecord& plan = files.at("PLAN.md");
    EXPECT_EQ(plan.shape, "plan");
    ASSERT_TRUE(plan.plan);
    EXPECT_EQ(plan.plan->size(), 1u);
    EXPECT_EQ(plan.hash->size(), 32);
    EXPECT_FALSE(plan.evicted);

    const QString before = f.rows();
    auto second = scanner.walk(root, {}, false);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->changedFiles, 0);
    EXPECT_EQ(f.rows(), before);
}

TEST(RootScannerWalk, FolderRecordsFollowChangesAndGoneFoldersGo)
{
    ScanFixture f;
    makeTree(f);
    const RootContext root = f.context({f.abs("inner")});
    RootScanner scanner = f.scanner();
    ASSERT_TRUE(scanner.walk(root, {}, false).has_value());

    // A marker appears in one folder and another folder goes with its file.
    f.write("notes/README.md", "# Notes\n");
    ASSERT_TRUE(QDir(f.abs("sub")).removeRecursively());
    auto changed = scanner.walk(root, {}, false);
    ASSERT_TRUE(changed.has_value());
    // One for the new README.md in notes and one for sub/keep.md. The .gitignore removed with it
    // is not an indexed file.
    EXPECT_EQ(changed->changedFiles, 2);
    std::map<QString, FolderRecord> folders;
    const auto stored = *f.store().folders("r");
    for (const FolderRecord& folder : stored) folders.emplace(folder.path, folder);
    EXPECT_EQ(folders.size(), 3u);
    EXPECT_FALSE(folders.contains("sub"));
    EXPECT_EQ(folders.at("notes").markers, QStringList{"README.md"});
    EXPECT_EQ(folders.at("").markers, (QStringList{"PLAN.md", "README.md"}));

    const QString before = f.rows();
    ASSERT_TRUE(scanner.walk(root, {}, false).has_value());
    EXPECT_EQ(f.rows(), before);
}

TEST(RootScannerWalk, TouchKeepsItemsAndEditsAndDeletionsCount)
{
    ScanFixture f;
    makeTree(f);
    const RootContext root = f.context({f.abs("inner")});
    RootScanner scanner = f.scanner();
    ASSERT_TRUE(scanner.walk(root, {}, false).has_value());
    const auto items = *f.store().itemRecords(QString("r"));

    // Only the modification time changes: nothing counts and the items stay as they are.
    touchLater(f.abs("notes/a.md"), 10);
    auto touched = scanner.walk(root, {}, false);
    ASSERT_TRUE(touched.has_value());
    EXPECT_EQ(touched->changedFiles, 0);
    EXPECT_EQ(*f.store().itemRecords(QString("r")), items);
    // The new time is stored although nothing counted. With the old time kept, the file would look
    // changed again on the next walk.
    EXPECT_EQ(f.store().file("r", "notes/a.md")->value().mtime,
              FileStat::of(f.abs("notes/a.md"))->mtime);

    f.write("notes/a.md", "# A\n- [ ] task one changed #todo\n");
    ASSERT_TRUE(QFile::remove(f.abs("notes/b.md")));
    ASSERT_TRUE(QFile::remove(f.abs("notes/c.md")));
    auto edited = scanner.walk(root, {}, false);
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->changedFiles, 3);
    EXPECT_FALSE(f.store().file("r", "notes/b.md")->has_value());
}

TEST(RootScannerWalk, PoolAndBlocksStoreWhatOneThreadStores)
{
    ScanFixture f;
    makeTree(f);
    for (int i = 0; i < 40; ++i)
        f.write(QString("many/n%1.md").arg(i),
                QString("---\ntitle: Note %1\nupdated: 2024-03-05\n---\n# N\n- [ ] t%1 #p1\n"
                        "- [x] d%1 #todo\n")
                    .arg(i)
                    .toUtf8());
    auto second = Store::openInMemory(f.clock(), Calendar());
    ASSERT_TRUE(second.has_value());
    // The tuning gives threads, files per block and milliseconds per block. The long time leaves
    // the file limit to decide: 1000 is more than all 50 files, while 3 splits them over many
    // blocks.
    RootScanner one(f.store(), scanSettings(), nullptr, f.clock(), ScanFileSystem::posix(),
                    {1, 1000, 100000});
    RootScanner many(**second, scanSettings(), nullptr, f.clock(), ScanFileSystem::posix(),
                     {4, 3, 100000});
    // Nine files from the tree, the forty notes, and inner/n.md, which counts here because this
    // context names no nested folder.
    ASSERT_EQ(one.walk(f.context(), {}, false)->changedFiles, 50);
    ASSERT_EQ(many.walk(f.context(), {}, false)->changedFiles, 50);
    // The same rows, item ids included.
    EXPECT_EQ(f.rows(), scanRows(**second));
    const auto record = *f.store().file("r", "many/n7.md");
    EXPECT_EQ(record->reviewedKey, "updated");
    EXPECT_EQ(record->reviewedDay, "2024-03-05");
}

// A folder's files are saved in the order of their names, on one thread and on many, so their
// rows go into the tables' keys one after another.
TEST(RootScannerWalk, AFoldersFilesAreSavedInNameOrder)
{
    // The first tuning has room for all twelve files in one block on one thread. The second reads
    // on three threads and saves in blocks of two, where files that finish out of turn could upset
    // the order.
    for (const RootScanner::Tuning tuning :
         {RootScanner::Tuning{1, 1000, 100000}, RootScanner::Tuning{3, 2, 100000}}) {
        ScanFixture f;
        writeTwelveNotes(f);
        RootScanner scanner(f.store(), scanSettings(), nullptr, f.clock(), ScanFileSystem::posix(),
                            tuning);
        ASSERT_EQ(scanner.walk(f.context(), {}, false)->changedFiles, 12);
        auto items = *f.store().itemRecords(QString("r"));
        ASSERT_EQ(items.size(), 12u);
        // Read in path order, the items were numbered in the same order.
        EXPECT_TRUE(std::ranges::is_sorted(items, {}, [](const ItemRecord& item) {
            return *item.id;
        })) << tuning.threads;
    }
}

// A block that fails to be written fails the walk, whether the files were read on the walking
// thread or on a pool; the blocks before it stay written.
TEST(RootScannerWalk, AFailedBlockFailsTheWalk)
{
    // With blocks of two, n04 opens the third block: n00 to n03 go into the first two, and the
    // third one fails.
    for (const RootScanner::Tuning tuning :
         {RootScanner::Tuning{1, 2, 100000}, RootScanner::Tuning{3, 2, 100000}}) {
        ScanFixture f;
        writeTwelveNotes(f);
        // Items of the fifth file on can no longer be written.
        execute(f.store().db(),
                QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON item WHEN "
                               "NEW.path >= 'many/n04.md' BEGIN SELECT RAISE(ABORT, 'full'); "
                               "END"));
        RootScanner scanner(f.store(), scanSettings(), nullptr, f.clock(), ScanFileSystem::posix(),
                            tuning);
        const auto walked = scanner.walk(f.context(), {}, false);
        ASSERT_FALSE(walked.has_value()) << tuning.threads;
        // The trigger's own message has to come through in the walk's error, which rules out a
        // failure for some other reason.
        EXPECT_TRUE(walked.error().description().contains(u"full"))
            << walked.error().description().toStdString();
        EXPECT_TRUE(f.store().file("r", "many/n01.md")->has_value()) << tuning.threads;
        EXPECT_FALSE(f.store().file("r", "many/n11.md")->has_value()) << tuning.threads;
    }
}

TEST(RootScannerWalk, PassingFailuresKeepRowsAndGoneForgets)
{
    ScanFixture f;
    makeTree(f);
    const RootContext root = f.context({f.abs("inner")});
    ASSERT_TRUE(f.scanner().walk(root, {}, false).has_value());
    // The key is copied, as the map it comes from is a temporary. The checked tasks in the tree
    // make sure that there is a first entry.
    const Store::DoneKey key = f.store().doneSeen()->begin()->first;
    ASSERT_TRUE(f.store().setSquashed({key}, true).has_value());
    const QString before = f.rows();

    // A listing and an lstat that fail for a passing reason hide nothing from the store.
    for (int error : {EIO, EMFILE, ENFILE, ENOMEM, EINTR, EAGAIN}) {
        FailingFileSystem failing;
        failing.listFailures.insert(f.abs("notes"), error);
        failing.statFailures.insert(f.abs("PLAN.md"), error);
        // Three kinds of failure meet in one walk: the listing of a folder, the lstat of a file
        // and the lstat of a folder.
        failing.statFailures.insert(f.abs("chapters"), error);
        auto walked = f.scanner({}, failing).walk(root, {}, false);
        ASSERT_TRUE(walked.has_value());
        EXPECT_EQ(walked->changedFiles, 0) << error;
        EXPECT_EQ(f.rows(), before) << error;
    }
    // The whole watched folder unreadable for a moment: everything stays.
    FailingFileSystem top;
    top.listFailures.insert(f.root(), EIO);
    // A failed listing of the top must not pass for an empty folder, which would forget all nine
    // files.
    ASSERT_EQ(f.scanner({}, top).walk(root, {}, false)->changedFiles, 0);
    EXPECT_EQ(f.rows(), before);

    // Gone for real: the folder's files, items and marks are forgotten.
    FailingFileSystem gone;
    // ENOENT does mean gone. The files are still on the disk, so forgetting them rests on this
    // answer alone, and a, b and c make the three changes.
    gone.listFailures.insert(f.abs("notes"), ENOENT);
    auto walked = f.scanner({}, gone).walk(root, {}, false);
    ASSERT_TRUE(walked.has_value());
    EXPECT_EQ(walked->changedFiles, 3);
    EXPECT_FALSE(f.store().file("r", "notes/a.md")->has_value());
    const auto marks = *f.store().doneSeen();
    for (const auto& [anchor, mark] : marks) EXPECT_NE(mark.path, "notes/a.md");
    EXPECT_EQ(f.store().ideasSeen()->value(RootPath{"r", "notes/b.md"}).size(), 0u);
    const auto folders = *f.store().folders("r");
    for (const FolderRecord& folder : folders) EXPECT_NE(folder.path, "notes");
}

// A stop request ends a walk at the next folder or written block: what it wrote stays, nothing
// it did not meet is forgotten, and a later walk finishes the job.
TEST(RootScannerWalk, AStopRequestEndsTheWalkWithoutForgetting)
{
    ScanFixture f;
    makeTree(f);
    for (int i = 0; i < 12; ++i) f.write(QString("many/n%1.md").arg(i), "- [ ] t #todo\n");
    const RootContext root = f.context({f.abs("inner")});
    ASSERT_TRUE(f.scanner().walk(root, {}, false).has_value());
    const QString walked = f.rows();
    // Nine files of the tree and twelve notes make 21 stamps, the number the interrupted store has
    // to reach in the end.
    const qsizetype all = f.store().fileStamps("r")->size();

    // Asked before it starts: nothing is read and the file gone from the disk stays stored.
    ASSERT_TRUE(QFile::remove(f.abs("README.md")));
    RootScanner stopping = f.scanner();
    stopping.stopWhen([] { return true; });
    const auto stopped = stopping.walk(root, {}, false);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_TRUE(stopped->stopped);
    EXPECT_EQ(stopped->changedFiles, 0);
    EXPECT_EQ(f.rows(), walked);
    // Put back so that the disk holds as many files again as were counted in all.
    f.write("README.md", "# Readme\n");

    // Asked once the first block is written, on a fresh store: the walk ends part way.
    auto fresh = Store::openInMemory(f.clock(), Calendar());
    ASSERT_TRUE(fresh.has_value());
    RootScanner cut(**fresh, scanSettings(), nullptr, f.clock(), ScanFileSystem::posix(),
                    {1, 2, 100000});
    // The condition looks into the store that is being filled, so it turns true once a first block
    // of at most two files is saved. Some files are then kept and some are left for the next
    // scanner, which carries on from the same store.
    cut.stopWhen([&] { return !(*fresh)->fileStamps("r")->isEmpty(); });
    const auto part = cut.walk(root, {}, false);
    ASSERT_TRUE(part.has_value());
    EXPECT_TRUE(part->stopped);
    const auto kept = (*fresh)->fileStamps("r");
    EXPECT_GT(kept->size(), 0);
    EXPECT_LT(kept->size(), all);
    RootScanner rest(**fresh, scanSettings(), nullptr, f.clock());
    const auto finished = rest.walk(root, {}, false);
    ASSERT_TRUE(finished.has_value());
    EXPECT_FALSE(finished->stopped);
    EXPECT_EQ((*fresh)->fileStamps("r")->size(), all);
}

// A walk's blocks of saves are written with the connection's large cache, which is as it was
// once the walk ends, however it ends.
TEST(RootScannerWalk, AWalkSavesWithTheLargeCacheAndPutsTheCacheBack)
{
    ScanFixture f;
    writeTwelveNotes(f);
    const RootContext root = f.context();
    const auto cacheSize = [&] {
        auto read = f.store().db().read(
            [](Database& db) -> std::expected<std::optional<qint64>, DatabaseError> {
                return ConnectionCache::size(db);
            });
        return read ? *read : std::nullopt;
    };
    const std::optional<qint64> before = cacheSize();
    ASSERT_TRUE(before.has_value());
    // If the usual size equalled the walking one, the checks below would pass without the cache
    // being changed at all.
    ASSERT_NE(*before, ConnectionCache::walking);
    for (const bool stop : {false, true}) {
        RootScanner scanner(f.store(), scanSettings(), nullptr, f.clock(), ScanFileSystem::posix(),
                            {1, 2, 100000});
        std::optional<qint64> during;
        scanner.stopWhen([&] {
            // The raised size can be seen only while the walk runs, so it is read when the walk
            // asks whether to stop. If that were not asked, during would stay empty and the check
            // would fail. With stop set, the cache must already be large at the question that ends
            // the walk.
            during = cacheSize();
            return stop;
        });
        // Everything is read again on request, so the second pass has work to do although the
        // first one stored all twelve notes.
        const auto walked = scanner.walk(root, {}, true);
        ASSERT_TRUE(walked.has_value());
        EXPECT_EQ(walked->stopped, stop);
        EXPECT_EQ(during, ConnectionCache::walking);
        EXPECT_EQ(cacheSize(), before);
    }
}

TEST(RootScannerWalk, WalkUnderLeavesTheRestAlone)
{
    ScanFixture f;
    makeTree(f);
    const RootContext root = f.context({f.abs("inner")});
    RootScanner scanner = f.scanner();
    ASSERT_TRUE(scanner.walk(root, {}, false).has_value());
    ASSERT_TRUE(QFile::remove(f.abs("README.md")));
    ASSERT_TRUE(QFile::remove(f.abs("notes/b.md")));
    auto walked = scanner.walk(root, "notes", false);
    ASSERT_TRUE(walked.has_value());
    // Only b.md counts. README.md is gone as well but lies outside the part walked, so its record
    // stays.
    EXPECT_EQ(walked->changedFiles, 1);
    EXPECT_TRUE(f.store().file("r", "README.md")->has_value());

    // Re-reading everything counts every file, changed or not.
    auto reparsed = scanner.walk(root, "notes", true);
    // b.md is forgotten by now, which leaves a.md and c.md to be read again.
    EXPECT_EQ(reparsed->changedFiles, 2);
}

TEST(RootScannerWalk, GitignoreSwitchedOffIsNotRead)
{
    ScanFixture f;
    makeTree(f);
    f.write("docs/.quorlen.toml", "ignore = [\"drafts/\"]\n");
    f.write("docs/drafts/d.md", "- [ ] draft #todo\n");
    f.write("docs/x.md", "- [ ] x #todo\n");
    const RootContext root = f.context({f.abs("inner")});
    // The switch covers .gitignore files alone: o.md, excluded by sub/.gitignore, is stored, while
    // the ignore list in docs/.quorlen.toml still keeps d.md out.
    ASSERT_TRUE(f.scanner({}, ScanFileSystem::posix(), false).walk(root, {}, false).has_value());
    EXPECT_TRUE(f.store().file("r", "sub/out/o.md")->has_value());
    EXPECT_FALSE(f.store().file("r", "docs/drafts/d.md")->has_value());
    EXPECT_TRUE(f.store().file("r", "docs/x.md")->has_value());
}

TEST(RootScannerWalk, FolderRecordMarkersAndChapters)
{
    ScanFixture f;
    const RootContext root = f.context();
    const RootScanner scanner = f.scanner();
    // The record is made from the names passed in; none of them is written to the disk.
    const FolderRecord record = scanner.folderRecord(
        "x",
        {"plan.md", "License.md", "readme.txt", "CLAUDE.md", ".claude", "App.xcodeproj",
         "Hugo.toml", "hugo.toml", ".git", "01 intro.md", "Chapter 3.md", "ch.12 notes.txt",
         "part2.md", "1984.md", "12a.md", "draft2.md", "chapter.md", "01.markdown"},
        root, IgnoreRules());
    // plan.md, License.md and readme.txt count in these spellings too, but of the two Hugo files
    // just the lower-case one does. The result is sorted with capitals before small letters,
    // whatever the order of the input.
    EXPECT_EQ(record.markers, (QStringList{".claude", ".git", "App.xcodeproj", "CLAUDE.md",
                                           "License.md", "hugo.toml", "plan.md", "readme.txt"}));
    // Nine of the names carry a number or the word chapter, and four count. A number at the start
    // is not enough, as 1984.md shows in the first walk test.
    EXPECT_EQ(record.chapterFiles, 4);
    EXPECT_EQ(record.rootID, "r");
    EXPECT_EQ(record.path, "x");
}

TEST(RootScannerWalk, IndexableFiles)
{
    ScanFixture f;
    f.write(".quorlen.toml", "[[tasks]]\nglob = \"*.json\"\nshape = \"tagged-lines\"\n");
    const RootScanner scanner = f.scanner();
    // This temporary fixture has no settings file and is gone after the statement. The answers
    // below rest on the name and the context, as none of the files asked about is written.
    const RootContext plain = ScanFixture().context();
    const RootContext withTasks = f.context();
    EXPECT_TRUE(scanner.indexable("notes.MD", plain));
    EXPECT_TRUE(scanner.indexable("a/b.mdx", plain));
    EXPECT_FALSE(scanner.indexable("data.json", plain));
    // The ending alone does not qualify data.json; the task glob in this context does.
    EXPECT_TRUE(scanner.indexable("data.json", withTasks));
    EXPECT_FALSE(scanner.indexable("README", plain));
}

TEST(RootScannerWalk, PatternsFromSettingsRunWithinMatchLimits)
{
    ScanFixture f;
    f.write(".quorlen.toml",
            "[[tasks]]\nglob = \"*.log\"\nshape = \"pattern\"\npattern = \"^(?<text>(a+)+)$\"\n");
    // The first line matches at once. The second has forty letters and an exclamation mark, so the
    // end anchor fails, and the nested repeats could split the letters in 2 to the power of 39
    // ways before giving up.
    f.write("run.log", "aaa\n" + QByteArray(40, 'a') + "!\n");
    auto walked = f.scanner().walk(f.context(), {}, false);
    ASSERT_TRUE(walked.has_value());
    // The line that would backtrack without end counts as no match; the walk goes on.
    const auto items = *f.store().itemRecords(QString("r"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().line, 0);
}
