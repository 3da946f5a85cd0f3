/*
 * Pushes single files through the scanner's process step and checks what the store holds
 * afterwards. The helper makes a new scanner and context on each call, so the fixture and its
 * store are what carry state from one call to the next, and the order of calls inside a test
 * matters. A stat can be handed in instead of being read from the disk, which is how evicted files
 * are imitated.
 */
#include "Scan/FileStat.h"
#include "Scan/RootScanner.h"
#include "Scan/ScanTestSupport.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

struct Reading {
    bool changed = false;
    std::optional<FileRecord> record;
    std::vector<ItemRecord> items;
};

// Reads one file of the fixture through `process` with its current stat and stored record.
Reading process(ScanFixture& f, const QString& path, bool reparse = false,
                std::optional<FileStat> stat = std::nullopt)
{
    RootScanner scanner = f.scanner();
    const RootContext root = f.context();
    // Without a given stat the file has to exist. remote.md is not written at all and depends on
    // the stat passed in.
    if (!stat) stat = FileStat::of(f.abs(path));
    EXPECT_TRUE(stat.has_value());
    auto existing = f.store().file("r", path);
    EXPECT_TRUE(existing.has_value());
    auto changed = scanner.process(path, *stat, *existing, root, reparse);
    EXPECT_TRUE(changed.has_value());
    Reading reading;
    reading.changed = changed.value_or(false);
    reading.record = *f.store().file("r", path);
    // The query covers the whole watched folder, so the items are narrowed to the path afterwards.
    auto items = *f.store().itemRecords(QString("r"));
    for (ItemRecord& item : items)
        if (item.path == path) reading.items.push_back(std::move(item));
    return reading;
}

}  // namespace

TEST(RootScannerProcess, ReadsOnlyWhatChanged)
{
    ScanFixture f;
    f.write("a.md", "- [ ] one #todo\n- [ ] two #todo\n");
    const Reading first = process(f, "a.md");
    EXPECT_TRUE(first.changed);
    ASSERT_EQ(first.items.size(), 2u);

    // Unchanged stat: nothing read, nothing counted.
    EXPECT_FALSE(process(f, "a.md").changed);
    // Re-reading on request counts even when nothing changed.
    const Reading reparsed = process(f, "a.md", true);
    EXPECT_TRUE(reparsed.changed);
    EXPECT_EQ(reparsed.items.size(), 2u);

    // Bytes that stop being text lose the record and the items.
    f.write("a.md", QByteArray("- [ ] one\0", 10));
    // The length of 10 given above covers nine characters and the zero byte. Without it the array
    // would end before that byte and the file would still be text.
    const Reading binary = process(f, "a.md");
    EXPECT_TRUE(binary.changed);
    EXPECT_FALSE(binary.record);
    EXPECT_TRUE(binary.items.empty());

    // A new file that is not text is neither stored nor counted.
    f.write("b.md", QByteArray("\xff\xfe\x00", 3).mid(2) + "x");
    // mid(2) drops the first two bytes, so the file holds a zero byte followed by x.
    const Reading never = process(f, "b.md");
    EXPECT_FALSE(never.changed);
    EXPECT_FALSE(never.record);
}

TEST(RootScannerProcess, EvictedFilesKeepTheirItems)
{
    ScanFixture f;
    f.write("cloud.md", "- [ ] one #todo\n");
    ASSERT_TRUE(process(f, "cloud.md").changed);
    FileStat stat = *FileStat::of(f.abs("cloud.md"));

    // Evicted after indexing: marked, items kept, not counted; a second time changes nothing.
    FileStat dataless = stat;
    // Only the stat claims eviction, as the file itself stays on the disk. The later time has to
    // reach the record together with the flag, and the same stat then changes nothing on the next
    // call.
    dataless.isDataless = true;
    dataless.mtime += 1;
    const Reading evicted = process(f, "cloud.md", false, dataless);
    EXPECT_FALSE(evicted.changed);
    EXPECT_TRUE(evicted.record->evicted);
    EXPECT_EQ(evicted.record->mtime, dataless.mtime);
    EXPECT_EQ(evicted.items.size(), 1u);
    EXPECT_FALSE(process(f, "cloud.md", false, dataless).changed);

    // Back on the disk with the same stat and bytes: read and parsed again.
    const Reading back = process(f, "cloud.md", false, stat);
    EXPECT_TRUE(back.changed);
    EXPECT_FALSE(back.record->evicted);

    // Never on the disk: a record without hash or items, counted.
    FileStat remote = stat;
    remote.isDataless = true;
    const Reading placeholder = process(f, "remote.md", false, remote);
    EXPECT_TRUE(placeholder.changed);
    EXPECT_TRUE(placeholder.record->evicted);
    EXPECT_FALSE(placeholder.record->hash);
    EXPECT_TRUE(placeholder.items.empty());
}

TEST(RootScannerProcess, FillsTheRecordFromTheParse)
{
    ScanFixture f;
    f.write("note.md",
            "---\ntitle: A note\nreviewed: soon\nupdated: 2024-03-05\nproject: x\n---\n# Note\n"
            "- [ ] task #todo\n");
    f.write("note.txt", "---\ntitle: Text\n---\n- [ ] task #todo\n");
    f.write("post.markdown", "---\ntitle: Post\n---\ntext\n");
    f.write("docs/reference.md", "# Ref\n- [ ] not a task here #todo\n");
    f.write("CHANGELOG.md", "# Changes\n## 1.0\n- [ ] entry #todo\n");
    f.write("PLAN.md", "# Plan\n## Phase 1\n- [x] a #todo\n- [x] b #todo\n");

    const Reading note = process(f, "note.md");
    // "soon" is not a day, so reviewed is passed over and updated, which has a usable date,
    // supplies both fields.
    EXPECT_EQ(note.record->reviewedKey, "updated");
    EXPECT_EQ(note.record->reviewedDay, "2024-03-05");
    EXPECT_TRUE(note.record->declaresProject);
    ASSERT_TRUE(note.record->post);
    EXPECT_EQ(note.record->post->title, "A note");
    EXPECT_TRUE(note.record->note);
    EXPECT_EQ(note.items.size(), 1u);

    EXPECT_FALSE(process(f, "note.txt").record->note);
    EXPECT_TRUE(process(f, "post.markdown").record->note);

    const Reading reference = process(f, "docs/reference.md");
    EXPECT_TRUE(reference.record);
    EXPECT_TRUE(reference.items.empty());
    const Reading changelog = process(f, "CHANGELOG.md");
    EXPECT_TRUE(changelog.items.empty());
    // The file has two headings, but neither they nor the open entry are kept.
    EXPECT_FALSE(changelog.record->headings);

    const Reading plan = process(f, "PLAN.md");
    ASSERT_TRUE(plan.record->plan);
    ASSERT_EQ(plan.record->plan->size(), 1u);
    // Both tasks under Phase 1 are checked, so the single phase reads 2 of 2.
    EXPECT_EQ(plan.record->plan->front().done, 2);
    EXPECT_EQ(plan.record->plan->front().total, 2);
    EXPECT_EQ(plan.record->shape, "plan");
}
