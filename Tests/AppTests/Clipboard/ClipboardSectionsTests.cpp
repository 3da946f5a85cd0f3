/*
 * Checks how the controller reads saved sections from REFERENCE.md, copies them back, picks the
 * place for saves from the all-copies view and offers files to add items to. The Sections fixture
 * maps root a to a real folder named work and backs the list of roots and the chosen folder with
 * plain members, so a test changes the setup by assigning to them. Unlike reading saved sections,
 * saving or adding needs a live entry, so those tests start and tick the controller first.
 */
#include "Clipboard/ClipboardController.h"
#include "FakeClipboard.h"
#include "Panel/SteppedTimers.h"
#include "Snapshot/IndexSnapshot.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

struct Sections {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    SteppedTimers timers;
    QSettings defaults{dir.filePath("defaults.ini"), QSettings::IniFormat};
    std::unique_ptr<ClipboardController> controller;
    std::vector<QString> roots{"a"};
    // Stands behind both the getter and the setter hook, so what a save chooses is what the next
    // lookup sees.
    std::optional<QString> chosen;

    Sections()
    {
        // Made up front because put() opens files without creating their folders.
        QDir(dir.path()).mkpath("work/shop");
        controller = std::make_unique<ClipboardController>(
            clipboard, clock, ClipImageStore(dir.filePath("Clipboard Images")));
        controller->setTimers(timers);
        controller->setDefaults(&defaults);
        controller->rootFolder = [this](const QString& root) {
            return root == u"a" ? dir.filePath("work") : QString();
        };
        controller->rootIds = [this] { return roots; };
        controller->referencesFolder = [this] { return chosen; };
        controller->setReferencesFolder = [this](const QString& root) { chosen = root; };
    }
    // The date is set after the flush, since a later write of buffered bytes would move it again.
    // The minute falls in the hour from nine, so two versions of a file get different dates on
    // purpose.
    void put(const QString& path, const QString& text, int minute)
    {
        QFile file(dir.filePath("work/" + path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.flush();
        file.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(9, minute), Qt::UTC),
                         QFileDevice::FileModificationTime);
    }
};

}  // namespace

// The sections are read once per modification date; one copied back goes out with the
// project's folder (none from the all-copies view) and shows as copied for 1.2 s, a later one
// moving the mark.
TEST(ClipboardSectionsTest, SavedSectionsReadAndCopiedBack)
{
    Sections s;
    const RootPath shop{"a", "shop"};
    s.put(
        "shop/REFERENCE.md",
        ReferenceFile::appending(u"Two", u"second text", ReferenceFile::newFile(u"One", u"first")),
        0);
    auto items = s.controller->saved(shop);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, "second text");
    EXPECT_FALSE(ClipboardController::isAgentMap(items[0]));

    // The last argument tells whether the copy is made from the all-copies view. The first copy is
    // made at 0 ms and the second at 600 ms; at 1200 ms the first one's time is up but the second
    // stays marked, until 1800 ms.
    s.controller->copy(items[0], shop, false);
    EXPECT_EQ(s.clipboard.data(ClipTypes::plain), "first");
    EXPECT_EQ(QString::fromUtf8(s.clipboard.data(ClipTypes::scope)), s.dir.filePath("work/shop"));
    EXPECT_TRUE(s.clipboard.types().contains(ClipTypes::rtf));
    EXPECT_TRUE(s.controller->isCopied(items[0], shop));
    s.timers.advance(600ms);
    s.controller->copy(items[1], shop, true);
    EXPECT_FALSE(s.clipboard.types().contains(ClipTypes::scope));
    s.timers.advance(600ms);
    EXPECT_TRUE(s.controller->isCopied(items[1], shop));
    EXPECT_FALSE(s.controller->isCopied(items[0], shop));
    s.timers.advance(600ms);
    EXPECT_FALSE(s.controller->isCopied(items[1], shop));

    // Minute 5 instead of 0 gives the file a new date, which is what makes the controller read it
    // again.
    s.put("shop/REFERENCE.md", ReferenceFile::newFile(u"Only", u"changed outside"), 5);
    items = s.controller->saved(shop);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "changed outside");
    // Root b has no folder here, so there is nothing to read and the result is empty.
    EXPECT_TRUE(s.controller->saved({"b", ""}).empty());
}

// One open folder is the all-copies place; with several, the folder chosen at a save from the
// all-copies view, and only while it is still open.
TEST(ClipboardSectionsTest, AllCopiesPlaceAndLabels)
{
    Sections s;
    EXPECT_EQ(s.controller->allCopiesPlace(), (RootPath{"a", ""}));
    s.roots = {"a", "b"};
    EXPECT_EQ(s.controller->allCopiesPlace(), std::nullopt);
    s.clipboard.copy({{ClipTypes::plain, "keep this"}});
    s.controller->start();
    s.controller->tick();
    // A save into a subfolder does not become the all-copies place; only one at the top of a root
    // does.
    s.controller->save("Keep", s.controller->entries().front(), {"b", "sub"}, true);
    EXPECT_EQ(s.chosen, std::nullopt);
    s.controller->save("Keep", s.controller->entries().front(), {"b", ""}, true);
    EXPECT_EQ(s.chosen, "b");
    EXPECT_EQ(s.controller->allCopiesPlace(), (RootPath{"b", ""}));
    // The choice is still b, but b is no longer among the open roots, so it does not count.
    s.roots = {"a", "c"};
    EXPECT_EQ(s.controller->allCopiesPlace(), std::nullopt);

    // The label starts with the name of the root's folder, work, and not with its id. A root
    // without a folder leaves just the path.
    EXPECT_EQ(s.controller->label({"a", "shop/TODO.md"}), "work/shop/TODO.md");
    EXPECT_EQ(s.controller->label({"gone", "TODO.md"}), "TODO.md");
}

// Add as Item offers the last file first and once, the project's own task files that exist,
// then the newest files of open tasks (done items and ideas left out), at most eight.
TEST(ClipboardSectionsTest, TargetFilesFromTheSnapshot)
{
    Sections s;
    EXPECT_TRUE(s.controller->targetFiles(RootPath{"a", "shop"}).empty());
    s.put("shop/PLAN.md", "# Plan\n", 0);
    s.put("shop/TODO.md", "- [ ] one\n", 0);
    const auto indexed = [](const QString& path, ItemStatus status, ItemKind kind) {
        IndexedItem made;
        made.root = "a";
        made.item.path = path;
        made.item.status = status;
        made.item.kind = kind;
        return made;
    };
    std::vector<IndexedItem> items;
    QHash<RootPath, QDateTime> changed;
    // Each path is entered twice, so a file with several open tasks must still be offered once.
    // The dates run from 1 January for f0 to 10 January for f9.
    for (int i = 0; i < 10; ++i) {
        const QString path = QString("f%1.md").arg(i);
        items.push_back(indexed(path, ItemStatus::open, ItemKind::todo));
        items.push_back(indexed(path, ItemStatus::open, ItemKind::todo));
        changed.insert({"a", path}, QDateTime(QDate(2026, 1, 1 + i), QTime(0, 0), Qt::UTC));
    }
    // Both files are dated 1 February, later than all the others, so they would lead the recent
    // ones if they were not left out.
    items.push_back(indexed("done.md", ItemStatus::done, ItemKind::todo));
    items.push_back(indexed("ideas.md", ItemStatus::open, ItemKind::idea));
    changed.insert({"a", "done.md"}, QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC));
    changed.insert({"a", "ideas.md"}, QDateTime(QDate(2026, 2, 1), QTime(0, 0), Qt::UTC));
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setItems(items);
    snapshot->setChanged(FileTable<QDateTime>(changed));
    s.controller->snapshot = [snapshot] { return snapshot; };

    s.clipboard.copy({{ClipTypes::plain, "note"}});
    s.controller->start();
    s.controller->tick();
    // Makes PLAN.md the last file used. It is also one of the project's own task files, so it
    // tests that a file is not listed twice.
    s.controller->add("note", false, {"a", "shop/PLAN.md"}, s.controller->entries().front());
    std::vector<RootPath> expected{{"a", "shop/PLAN.md"}, {"a", "shop/TODO.md"}};
    // Runs from f9 down to f2, which is eight files, and f1 and f0 drop out. The limit counts the
    // recent files alone: with the two in front the list has ten.
    for (int i = 9; i > 1; --i) expected.push_back({"a", QString("f%1.md").arg(i)});
    EXPECT_EQ(s.controller->targetFiles(RootPath{"a", "shop"}), expected);
    // Without a project: the last file and the recent ones, as worked out for this snapshot.
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(s.controller->targetFiles(std::nullopt), expected);
}
