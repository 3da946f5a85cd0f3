/*
 * Runs the clipboard controller against a real library and engine on temporary folders and
 * compares whole files byte for byte after each write and each undo. An engine is opened on the
 * index first, to add the watched folder as a root, and stopped; the library then opens the same
 * index and finds that root. The controller reaches the library through callbacks: performing
 * carries file changes, recordAppSide carries the undo of a choice the controller itself holds.
 * Writes end asynchronously, so a file is read only after writing() turns false for its copy. The
 * undos run in the reverse order of the writes.
 */
#include "Clipboard/ClipboardController.h"
#include "FakeClipboard.h"
#include "Model/FakeEngine.h"
#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Panel/SteppedTimers.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
}

QByteArray read(const QString& path)
{
    // A file that can't be opened reads as empty, so a missing file and an empty one look the same
    // to the checks.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    // A failed ASSERT here only leaves this helper. The file is closed on return, so the bytes are
    // on disk before the caller goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// Over the real library and engine, saving a copy, adding it as an item and a triage choice
// change the files' bytes exactly, and each is taken back by the library's undo.
TEST(CopySavingLibraryTest, SavesAndAddsAreUndone)
{
    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC));
    // Symbolic links are resolved once, so the root is added under the very path the checks read
    // from.
    const QString folder = QDir(watched.path()).canonicalPath();
    const QByteArray todo = "# Todo\n\n- [ ] old task\n";
    const QByteArray reference = "# References\n\n## First\n\nfirst text\n";
    write(folder + "/TODO.md", todo);
    write(folder + "/REFERENCE.md", reference);
    const LibraryPaths paths{data.path(), false};
    QString root;
    {
        // The id of the root is needed later and outlives this block; the engine is stopped inside
        // it, before the library opens the same index.
        auto earlier = ServiceEngine::open(paths.index(), settings(), clock);
        ASSERT_TRUE(await(earlier->launch()).has_value());
        root = await(earlier->addRoot(QUrl::fromLocalFile(folder))).value_or(QString());
        ASSERT_FALSE(root.isEmpty());
        await(earlier->stop());
    }
    Library library(paths, clock, ServiceEngine::factory(clock), {});
    library.start(settings());
    // The root comes from the index asynchronously, so the count is asserted once more after the
    // wait.
    settle([&] { return !library.catchingUp() && library.roots().size() == 1; }, 10000);
    ASSERT_EQ(library.roots().size(), 1u);

    FakeClipboard clipboard;
    SteppedTimers timers;
    QSettings defaults(data.filePath("defaults.ini"), QSettings::IniFormat);
    ClipboardController controller(clipboard, clock, ClipImageStore(data.filePath("Images")));
    controller.setTimers(timers);
    controller.setDefaults(&defaults);
    controller.home = data.path();
    controller.rootFolder = [&](const QString& id) {
        const auto url = library.url(id);
        return url ? url->toLocalFile() : QString();
    };
    controller.performing = [&](const QString& title, const std::vector<FileChange>& changes) {
        return library.performing(title, changes);
    };
    controller.start();
    clipboard.copy({{ClipTypes::plain, QByteArray("buy milk")}});
    controller.tick();
    const auto entry = controller.entries().front();

    controller.startSave(entry);
    controller.save("Milk", entry, {root, ""});
    // save() returns before the file is written; the copy counts as writing until the library has
    // answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.writing(entry.id); }, 5000));
    EXPECT_FALSE(controller.saving());
    // The old bytes stay as a prefix, and the new section follows after one blank line, with the
    // title as its heading.
    EXPECT_EQ(read(folder + "/REFERENCE.md"), reference + "\n## Milk\n\nbuy milk\n");

    controller.startCapture(entry);
    controller.add("buy milk", false, {root, "TODO.md"}, entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.writing(entry.id); }, 5000));
    EXPECT_FALSE(controller.capturing());
    EXPECT_EQ(read(folder + "/TODO.md"),
              QByteArray("# Todo\n\n- [ ] buy milk #todo\n- [ ] old task\n"));

    // A triage choice writes the plan, and its undo takes the write and the choice back.
    controller.recordAppSide = [&](bool withWrite, std::function<void()> undo) {
        library.recordAppSide(withWrite, std::move(undo));
    };
    const QByteArray plan = "# Plan\n\n## Now\n\n- [ ] first step\n";
    write(folder + "/PLAN.md", plan);
    // The empty path is the root folder itself, so the plan is the PLAN.md written just above.
    controller.currentProject = [&] { return std::optional(RootPath{root, ""}); };
    clipboard.copy(
        {{ClipTypes::plain,
          QStringLiteral("\u2423\u2318 Triage \u00B7 review\n1. Cache the index\n").toUtf8()}});
    controller.tick();
    const auto triage = controller.entries().front();
    ASSERT_TRUE(triage.triage && triage.project);
    clock.advance(60);
    controller.sort(0, TriageChoice::plan, triage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.writing(triage.id); }, 5000));
    EXPECT_EQ(controller.entries().front().decided.size(), 1u);
    // The item gets a new section at the end; the existing Now section keeps its bytes.
    EXPECT_EQ(read(folder + "/PLAN.md"), plan + "\n## Sorted\n\n- [ ] Cache the index\n");
    clock.advance(60);
    // An empty result goes with an undo that went through; the bytes and the cleared choice
    // confirm it.
    EXPECT_FALSE(await(library.undoLast()).has_value());
    EXPECT_EQ(read(folder + "/PLAN.md"), plan);
    EXPECT_TRUE(controller.entries().front().decided.empty());

    // The newest write left is now the added item, then the saved section, so the files come back
    // in that order.
    clock.advance(60);
    EXPECT_FALSE(await(library.undoLast()).has_value());
    EXPECT_EQ(read(folder + "/TODO.md"), todo);
    clock.advance(60);
    EXPECT_FALSE(await(library.undoLast()).has_value());
    EXPECT_EQ(read(folder + "/REFERENCE.md"), reference);
    await(library.stop());
}
