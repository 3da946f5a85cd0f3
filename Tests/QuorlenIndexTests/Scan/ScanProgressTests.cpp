/*
 * Checks the running totals that a scan reports while it walks. Each read() stands for one folder:
 * it adds one to the folders, its number to the entries, and one to the projects if a listed name
 * marks a project. The folder being opened is kept apart from these totals, and the totals may be
 * read while another thread adds to them.
 */
#include "Scan/ScanProgress.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quorlen;

TEST(ScanProgress, CountsFoldersEntriesAndProjectLikeFolders)
{
    ScanProgress progress;
    progress.read({QStringLiteral("hugo.toml")}, 1);
    progress.read({QStringLiteral("config.toml")}, 1);
    progress.read({QStringLiteral(".git"), QStringLiteral(".obsidian")}, 2);
    progress.read({QStringLiteral("Hugo.toml")}, 1);  // compared exactly
    // Four reads give 4 folders and 1 + 1 + 2 + 1 = 5 entries. The projects are 2: hugo.toml makes
    // one, .git and .obsidian together make only one more, and config.toml makes none.
    EXPECT_EQ(progress.current(), (ScanProgress::Counts{4, 5, 2}));

    // A top folder with 3 subfolders and 2 files, each subfolder with 10 entries.
    ScanProgress walk;
    walk.read({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
               QStringLiteral("x.md"), QStringLiteral("y.md")},
              5);
    for (int k = 0; k < 3; ++k) walk.read(QStringList(10, QStringLiteral("f.md")), 10);
    EXPECT_EQ(walk.current(), (ScanProgress::Counts{4, 35, 0}));
}

TEST(ScanProgress, ResetKeepsTheFolderBeingOpened)
{
    ScanProgress progress;
    progress.setOpening(ScanProgress::Opening{QStringLiteral("notes"), 1, 3});
    // Gives the totals something to lose, so that the reset has a visible effect.
    progress.read({}, 4);
    progress.reset();
    EXPECT_EQ(progress.current(), ScanProgress::Counts{});
    EXPECT_EQ(progress.currentOpening(), (ScanProgress::Opening{QStringLiteral("notes"), 1, 3}));
    progress.setOpening(std::nullopt);
    EXPECT_EQ(progress.currentOpening(), std::nullopt);
}

TEST(ScanProgress, ReadersNeverSeeTornCounts)
{
    ScanProgress progress;
    // Declared after progress, so the thread is joined before progress is destroyed, even when an
    // assertion returns early.
    std::jthread writer([&] {
        for (int k = 0; k < 20000; ++k) progress.read({QStringLiteral(".git")}, 3);
    });
    for (int k = 0; k < 20000; ++k) {
        const auto counts = progress.current();
        // Every read adds 1 folder, 3 files and 1 project, so a whole snapshot looks like {5, 15,
        // 5}; one taken halfway through an addition would break a ratio.
        ASSERT_EQ(counts.files, counts.folders * 3);
        ASSERT_EQ(counts.projects, counts.folders);
    }
}
