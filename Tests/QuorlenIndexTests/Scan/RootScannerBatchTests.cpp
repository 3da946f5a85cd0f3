/*
 * Hands a scanner sets of changed paths and checks its report and the store afterwards. Except for
 * the submodule path test, each test builds a Batch, which owns the fixture, writes a small tree
 * and walks it once, so that later calls start from a filled store. A test that edits the tree
 * does so before it applies the touched paths, because a batch looks at the disk as it is when it
 * runs. Two tests end with another walk that must find nothing to change, which shows that batch
 * and walk agree.
 */
#include "Scan/RootScanner.h"
#include "Scan/ScanTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace quorlen;
using namespace quorlen::test;

namespace {

void makeTree(ScanFixture& f)
{
    f.write("notes/a.md", "- [ ] a #todo\n");
    f.write("notes/b.md", "- [ ] b #todo\n");
    f.write("notes/c.md", "- [x] c #todo\n");
    f.write("docs/d.md", "- [ ] d #todo\n");
    f.write("docs/drafts/e.md", "- [ ] e #todo\n");
    f.write("docs/drafts/f.md", "- [ ] f #todo\n");
    f.write("proj/README.md", "# Proj\n");
    f.write("inner/n.md", "- [ ] nested #todo\n");
}

// Member order matters: scanner is built from f in the initialiser list, so f has to be declared
// before it.
struct Batch {
    ScanFixture f;
    RootContext root;
    RootScanner scanner;

    Batch() : root(), scanner(f.scanner())
    {
        makeTree(f);
        root = f.context({f.abs("inner")});
        EXPECT_TRUE(scanner.walk(root, {}, false).has_value());
    }
    // Runs one batch against the stored state. Passing other swaps in a scanner with different
    // tuning, settings or file system, while the store and root stay the same. A failed batch is
    // flagged and then gives an empty report, so the caller's checks still run.
    ScanReport apply(const QStringList& relative, RootScanner* other = nullptr)
    {
        // A path listed twice collapses into one. A path with a leading slash goes through
        // unchanged, which lets a test name a file outside the watched folder.
        QSet<QString> paths;
        for (const QString& path : relative)
            paths.insert(path.startsWith('/') ? path : f.abs(path));
        auto report = (other ? other : &scanner)->apply(paths, root);
        EXPECT_TRUE(report.has_value());
        return report.value_or(ScanReport());
    }
    bool stored(const QString& path) { return f.store().file("r", path)->has_value(); }
    std::optional<FolderRecord> folder(const QString& path)
    {
        // Kept in a local, since a range-for over a dereferenced temporary may not keep that
        // temporary alive during the loop.
        const auto records = *f.store().folders("r");
        for (const FolderRecord& record : records)
            if (record.path == path) return record;
        return std::nullopt;
    }
};

}  // namespace

TEST(RootScannerBatch, NewEditedAndDeletedFiles)
{
    Batch b;
    b.f.write("notes/PLAN.md", "# Plan\n## One\n- [ ] x #todo\n");
    ScanReport report = b.apply({"notes/PLAN.md", "notes/PLAN.md"});
    EXPECT_EQ(report.changedFiles, 1);
    EXPECT_TRUE(b.stored("notes/PLAN.md"));
    EXPECT_EQ(b.folder("notes")->markers, QStringList{"PLAN.md"});

    ASSERT_TRUE(QFile::remove(b.f.abs("notes/a.md")));
    EXPECT_EQ(b.apply({"notes/a.md"}).changedFiles, 1);
    EXPECT_FALSE(b.stored("notes/a.md"));

    // Never indexed: nothing counts, but the parent's record is rebuilt.
    b.f.write("docs/README", "x");
    ASSERT_TRUE(QFile::remove(b.f.abs("docs/README")));
    b.f.write("docs/LICENSE", "x");
    EXPECT_EQ(b.apply({"docs/README"}).changedFiles, 0);
    // LICENSE is on the disk but was not named in the batch, so it can only come from a fresh
    // listing of docs.
    EXPECT_EQ(b.folder("docs")->markers, QStringList{"LICENSE"});

    // Outside the folder, or in a nested watched folder: ignored.
    b.f.write("inner/m.md", "- [ ] m #todo\n");
    EXPECT_EQ(b.apply({"/elsewhere/x.md", "inner/m.md"}).changedFiles, 0);
    EXPECT_FALSE(b.stored("inner/m.md"));
}

// What is stored of a batch's files is read once, before the batch: a file under a folder the
// batch walks first, or unchanged since it was stored, is not read (nor counted) again.
TEST(RootScannerBatch, FilesAreReadOnceAgainstWhatIsStored)
{
    Batch b;
    b.f.write("fresh/x/y.md", "- [ ] y #todo\n");
    b.f.write("fresh/z.md", "- [ ] z #todo\n");
    // Three paths but two files: walking fresh stores both, and the two paths below it add nothing
    // to the count.
    EXPECT_EQ(b.apply({"fresh", "fresh/x/y.md", "fresh/z.md"}).changedFiles, 2);
    EXPECT_TRUE(b.stored("fresh/x/y.md"));
    EXPECT_EQ(b.apply({"notes/a.md", "docs/d.md", "fresh/z.md"}).changedFiles, 0);

    // Forgotten and listed again under it: both gone.
    ASSERT_TRUE(QDir(b.f.abs("fresh")).removeRecursively());
    EXPECT_EQ(b.apply({"fresh", "fresh/z.md"}).changedFiles, 2);
    EXPECT_FALSE(b.stored("fresh/z.md"));
}

TEST(RootScannerBatch, FoldersMovedAwayAndIn)
{
    Batch b;
    // Moved beside the watched folder, the files still exist but no longer under it, so a, b and c
    // count as forgotten.
    ASSERT_TRUE(QDir().rename(b.f.abs("notes"), b.f.root() + "/../notes-away"));
    EXPECT_EQ(b.apply({"notes"}).changedFiles, 3);
    EXPECT_FALSE(b.stored("notes/c.md"));
    EXPECT_FALSE(b.folder("notes"));

    ASSERT_TRUE(QDir().rename(b.f.root() + "/../notes-away", b.f.abs("back")));
    EXPECT_EQ(b.apply({"back"}).changedFiles, 3);
    EXPECT_TRUE(b.stored("back/a.md"));
}

TEST(RootScannerBatch, NewlyIgnoredFileIsForgotten)
{
    Batch b;
    b.f.write("docs/.gitignore", "d.md\n");
    // The batch names d.md but not the .gitignore that now excludes it, so the rule is found on
    // the disk while d.md is handled. Forgetting the file counts as one change although it still
    // exists.
    EXPECT_EQ(b.apply({"docs/d.md"}).changedFiles, 1);
    EXPECT_FALSE(b.stored("docs/d.md"));
}

TEST(RootScannerBatch, GitChangesAreOnlyNoted)
{
    Batch b;
    b.f.write("proj/.git/logs/HEAD", "x");
    // The second path is not created on the disk, so the folders reported for it come from its
    // text alone: proj/lib, proj/lib/core and proj/lib/core/HEAD, besides proj itself.
    ScanReport report = b.apply({"proj/.git/logs/HEAD", "proj/.git/modules/lib/modules/core/HEAD"});
    EXPECT_EQ(report.gitChanged,
              (QSet<QString>{"proj", "proj/lib", "proj/lib/core", "proj/lib/core/HEAD"}));
    EXPECT_EQ(report.changedFiles, 0);
    // proj/.git is on the disk by now, yet the marker is absent: a change inside .git does not
    // rebuild the folder's record.
    EXPECT_EQ(b.folder("proj")->markers, QStringList{"README.md"});

    // The .git entry itself: its folder's record is rebuilt with the marker.
    report = b.apply({"proj/.git"});
    EXPECT_EQ(report.gitChanged, QSet<QString>{"proj"});
    EXPECT_EQ(b.folder("proj")->markers, (QStringList{".git", "README.md"}));
}

TEST(RootScannerBatch, SettingsFilesStopTheBatch)
{
    Batch b;
    b.f.write("notes/new.md", "- [ ] new #todo\n");
    // docs/.quorlen.toml is not written here, so its name alone asks for a walk. A QSet has no
    // fixed order, so notes/new.md must stay unsaved whichever of the two paths comes first.
    ScanReport nested = b.apply({"docs/.quorlen.toml", "notes/new.md"});
    ASSERT_TRUE(nested.walkRequest);
    EXPECT_EQ(*nested.walkRequest, (ScanReport::WalkRequest{false, "docs/.quorlen.toml changed"}));
    EXPECT_FALSE(b.stored("notes/new.md"));

    ScanReport top = b.apply({".quorlen.toml"});
    // The flag is true for the settings at the top of the watched folder and false for those of a
    // folder below it.
    EXPECT_EQ(*top.walkRequest,
              (ScanReport::WalkRequest{true, "the root's .quorlen.toml changed"}));
    EXPECT_EQ(*b.apply({"docs/.gitignore"}).walkRequest,
              (ScanReport::WalkRequest{false, "docs/.gitignore changed"}));

    // With .gitignore files not honoured, one is an ordinary (unindexed) file.
    RootScanner plain = b.f.scanner({}, ScanFileSystem::posix(), false);
    EXPECT_FALSE(b.apply({"docs/.gitignore"}, &plain).walkRequest);
}

TEST(RootScannerBatch, PassingLstatFailureKeepsTheFile)
{
    Batch b;
    FailingFileSystem failing;
    // One file and one whole folder fail. Such an error does not say that they are gone, so
    // nothing stored for them or below them may be forgotten.
    failing.statFailures.insert(b.f.abs("notes/a.md"), EIO);
    failing.statFailures.insert(b.f.abs("docs"), EAGAIN);
    RootScanner scanner = b.f.scanner({}, failing);
    EXPECT_EQ(b.apply({"notes/a.md", "docs"}, &scanner).changedFiles, 0);
    EXPECT_TRUE(b.stored("notes/a.md"));
    EXPECT_TRUE(b.stored("docs/drafts/e.md"));
}

TEST(RootScannerBatch, IgnoreListChanges)
{
    Batch b;
    // A context keeps the settings it was made with, so this one stays without ignores after the
    // file below is written.
    const RootContext before = b.root;
    b.f.write(".quorlen.toml", "ignore = [\"drafts/\", \"b.md\"]\n");
    const RootContext after = b.f.context({b.f.abs("inner")});
    // drafts (two files, one collected folder) and notes/b.md (one file).
    auto added = b.scanner.updateIgnores(before, after);
    ASSERT_TRUE(added.has_value());
    EXPECT_EQ(*added, 3 + 2);
    EXPECT_FALSE(b.stored("docs/drafts/e.md"));
    EXPECT_FALSE(b.folder("docs/drafts"));

    // Swapping the arguments lifts the ignores. The rules come from the two contexts and not from
    // the disk, where .quorlen.toml still excludes these files.
    auto removed = b.scanner.updateIgnores(after, before);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, 3);
    EXPECT_TRUE(b.stored("docs/drafts/f.md"));
    EXPECT_TRUE(b.stored("notes/b.md"));

    b.f.write(".quorlen.toml", "ignore = [\"b.md\", \"drafts/\"]\n");
    const RootContext reordered = b.f.context({b.f.abs("inner")});
    ASSERT_EQ(*b.scanner.updateIgnores(after, before), 0);  // nothing ignored either way
    // The same patterns in another order count as a changed list, so the files that were stored
    // again in between are forgotten as in the first call.
    EXPECT_EQ(*b.scanner.updateIgnores(after, reordered), 3 + 2);
    EXPECT_EQ(*b.scanner.updateIgnores(reordered, after), 0);
}

TEST(RootScannerBatch, SubmoduleFolders)
{
    // Each modules step is dropped and each other step adds a candidate folder under the prefix:
    // lib, then lib/core, then lib/core/HEAD.
    const QStringList components{"modules", "lib", "modules", "core", "HEAD"};
    EXPECT_EQ(RootScanner::submodules(components, "app"),
              (QSet<QString>{"app/lib", "app/lib/core", "app/lib/core/HEAD"}));
    EXPECT_EQ(RootScanner::submodules(components, ""),
              (QSet<QString>{"lib", "lib/core", "lib/core/HEAD"}));
    const QStringList logs{"logs", "HEAD"};
    EXPECT_TRUE(RootScanner::submodules(logs, "app").isEmpty());
    EXPECT_TRUE(RootScanner::submodules({}, "app").isEmpty());
}

// A batch of many files is read on several threads and written in blocks: everything ends up
// stored as it is on disk, so a walk afterwards finds nothing to change.
TEST(RootScannerBatch, ManyFilesReadOnAPoolAndSavedInBlocks)
{
    Batch b;
    // Four files to a block split the more than thirty files of this batch over several blocks.
    RootScanner pooled = b.f.scanner({.threads = 3, .blockFiles = 4, .blockMilliseconds = 250});
    QStringList changed;
    for (int i = 0; i < 30; ++i) {
        const QString path = QStringLiteral("notes/n%1.md").arg(i, 2, 10, QChar(u'0'));
        b.f.write(path, "- [ ] note " + QByteArray::number(i) + " #todo\n");
        changed.append(path);
    }
    b.f.write("notes/a.md", "- [ ] a again, longer #todo\n");
    ASSERT_TRUE(QFile::remove(b.f.abs("notes/b.md")));
    b.f.write("fresh/x/y.md", "- [ ] y #todo\n");
    b.f.write("fresh/z.md", "- [ ] z #todo\n");
    changed << "notes/a.md"
            << "notes/b.md"
            << "fresh";

    // Thirty new notes, one edit, one removal and the two files found by walking fresh.
    EXPECT_EQ(b.apply(changed, &pooled).changedFiles, 30 + 1 + 1 + 2);
    EXPECT_TRUE(b.stored("notes/n00.md"));
    EXPECT_TRUE(b.stored("notes/n29.md"));
    EXPECT_FALSE(b.stored("notes/b.md"));
    EXPECT_TRUE(b.stored("fresh/x/y.md"));
    ASSERT_TRUE(b.folder("notes"));

    const QString rows = b.f.rows();
    const auto walked = b.scanner.walk(b.root, {}, false);
    ASSERT_TRUE(walked.has_value());
    EXPECT_EQ(walked->changedFiles, 0);
    EXPECT_EQ(b.f.rows(), rows);
}

// Whether a batch may have changed what deciding projects reads: only folder rows that came,
// went or read otherwise, or a marker file whose text is read. Either way the store holds what
// a walk would store.
TEST(RootScannerBatch, SaysWhetherFolderRowsChanged)
{
    struct Case {
        const char* name;
        std::function<void(Batch&)> change;
        QStringList paths;
        bool foldersChanged;
    };
    const auto write = [](const char* path, const char* text) {
        // Captured by value, because the returned function runs after the helper's own parameters
        // are gone.
        return [=](Batch& b) { b.f.write(path, text); };
    };
    const auto remove = [](const char* path) {
        // removeRecursively works on folders, so the case that removes a single note brings its
        // own function.
        return [=](Batch& b) { ASSERT_TRUE(QDir(b.f.abs(path)).removeRecursively()); };
    };
    const std::vector<Case> cases = {
        {"an edited note", write("notes/a.md", "- [ ] a, edited #todo\n"), {"notes/a.md"}, false},
        {"a new note", write("notes/new.md", "- [ ] new #todo\n"), {"notes/new.md"}, false},
        {"a removed note",
         [](Batch& b) { ASSERT_TRUE(QFile::remove(b.f.abs("notes/b.md"))); },
         {"notes/b.md"},
         false},
        {"a new marker", write("notes/PLAN.md", "# Plan\n"), {"notes/PLAN.md"}, true},
        {"an edited marker",
         write("proj/README.md", "# Proj, edited\n"),
         {"proj/README.md"},
         false},
        {"an edited marker that is read",
         [](Batch& b) {
             b.f.write("proj/package.json", "{}");
             // This first batch stores package.json as a new marker, so the batch under test sees
             // just an edit. Otherwise the answer would be true because of the new marker and
             // would say nothing about its text.
             b.apply({"proj/package.json"});
             b.f.write("proj/package.json", "{\"name\": \"p\"}");
         },
         {"proj/package.json"},
         true},
        {"a new folder", write("fresh/x.md", "- [ ] x #todo\n"), {"fresh", "fresh/x.md"}, true},
        {"a removed folder", remove("docs/drafts"), {"docs/drafts"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Batch b;
        c.change(b);
        EXPECT_EQ(b.apply(c.paths).foldersChanged, c.foldersChanged);
        const QString rows = b.f.rows();
        const auto walked = b.scanner.walk(b.root, {}, false);
        ASSERT_TRUE(walked.has_value());
        EXPECT_EQ(walked->changedFiles, 0);
        EXPECT_EQ(b.f.rows(), rows);
    }
}
