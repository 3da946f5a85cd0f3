/*
 * Saves a copied image into a Hugo post through the real library and checks files, clipboard and
 * undo. The controller gets its sites from a snapshot built by hand, while root folders and writes
 * come from the library, so the snapshot's paths must match the files on disk. A save goes from
 * the post choices through the learned image rule to a plan, and the plan becomes one write that
 * moves the post and adds the image. The second test goes through the real form and changes the
 * post just before the library gets the write.
 */
#include "Clipboard/ClipRow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/SaveToPostForm.h"
#include "FakeClipboard.h"
#include "Model/FakeEngine.h"
#include "Model/Library.h"
#include "Model/ServiceEngine.h"
#include "Panel/SteppedTimers.h"
#include "Rows/EditCard.h"
#include "Rows/QuietButton.h"
#include "Rows/RefusalText.h"
#include "Snapshot/IndexSnapshot.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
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
    // A file that can't be opened reads as empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Over the real library: saving as a folder post moves the post and puts the image beside it
// in one write, copies the Markdown, marks the copy and adds the Markdown as the newest copy;
// the same name again is refused and writes nothing; one undo takes the whole save back.
TEST(PostSavingLibraryTest, AFolderPostSaveIsOneUndoableWrite)
{
    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC));
    const QString folder = QDir(watched.path()).canonicalPath();
    const QByteArray post = "---\ntitle: Trip\ndraft: true\n---\nWe went.\n";
    QDir().mkpath(folder + "/content/posts/old");
    {
        // The files are closed at the end of the block, so their bytes are on disk before an
        // engine looks at the folder.
        QFile file(folder + "/content/posts/trip.md");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(post);
        // An older post in its own folder that names an image by its bare file name, the same
        // layout the save below gives to trip.md.
        QFile old(folder + "/content/posts/old/index.md");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("![](x.png)\n");
    }
    const LibraryPaths paths{data.path(), false};
    QString root;
    {
        // Adds the root and stops before the library opens the same index; only the id is kept.
        auto earlier = ServiceEngine::open(paths.index(), settings(), clock);
        ASSERT_TRUE(await(earlier->launch()).has_value());
        root = await(earlier->addRoot(QUrl::fromLocalFile(folder))).value_or(QString());
        ASSERT_FALSE(root.isEmpty());
        await(earlier->stop());
    }
    Library library(paths, clock, ServiceEngine::factory(clock), {});
    library.start(settings());
    // The library catches up asynchronously, and the root's folder is needed for the paths below.
    settle([&] { return !library.catchingUp() && library.roots().size() == 1; }, 10000);

    FakeClipboard clipboard;
    SteppedTimers timers;
    ClipboardController controller(clipboard, clock, ClipImageStore(data.filePath("Images")));
    controller.setTimers(timers);
    controller.rootFolder = [&](const QString& id) {
        const auto url = library.url(id);
        return url ? url->toLocalFile() : QString();
    };
    // The move and the image arrive together in `changes`, so the library handles them as one
    // write.
    controller.performing = [&](const QString& title, const std::vector<FileChange>& changes) {
        return library.performing(title, changes);
    };
    controller.recordAppSide = [&](bool withWrite, std::function<void()> undo) {
        // Passes on the undo of what the save changed in the controller, so it can go with the
        // undo of the files.
        library.recordAppSide(withWrite, std::move(undo));
    };
    controller.refusalText = [](const WriteRefusal& refusal) {
        return RefusalText::make(refusal, [](const QString&) { return std::nullopt; });
    };
    // The posts are described here by hand; a path that differed from the files above would point
    // the plan at nothing.
    HugoSite site;
    site.ref = RootPath{root, ""};
    site.name = "Blog";
    Post draft;
    draft.file = RootPath{root, "content/posts/trip.md"};
    draft.title = "Trip";
    draft.isDraft = true;
    draft.modified = clock.now();
    Post old;
    old.file = RootPath{root, "content/posts/old/index.md"};
    site.posts = {draft, old};
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setSites({site});
    // Holds the variable by reference, so the new snapshot assigned further down is seen at the
    // next call.
    controller.snapshot = [&] { return std::shared_ptr<const IndexSnapshot>(snapshot); };

    QImage pixels(QSize(80, 60), QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    ClipImage image;
    image.path = data.filePath("copy.png");
    ASSERT_TRUE(pixels.save(image.path, "png"));
    image.type = "png";
    image.pixels = pixels.size();
    controller.start();
    clipboard.copy({{ClipTypes::plain, QByteArray("first")}});
    controller.tick();
    auto entry = controller.entries().front();
    // Only this local entry gets the image; the one in the controller stays the plain text that
    // was copied. The calls below are given the local entry, and its id is the same.
    entry.media = ClipMedia(image);

    const auto choices = controller.postChoices(std::nullopt, {});
    // The site has two posts, but only the draft is offered.
    ASSERT_EQ(choices.size(), 1u);
    // The first call starts the learning and the answer comes later, so the wait keeps asking
    // until the rule is learned.
    controller.imageRule(*choices.front().site);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller.imageRule(*choices.front().site).learned; }, 5000));
    // The final true asks for a folder post, which turns trip.md into trip/index.md.
    const auto plan = controller.plan(choices.front(), image, "trip-1", "", true);
    ASSERT_TRUE(plan && plan->folderPost);

    controller.startSaveToPost(entry);
    controller.saveToPost(entry, choices.front(), *plan);
    controller.saveToPost(entry, choices.front(), *plan);  // a second click writes nothing
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.writing(entry.id); }, 5000));
    EXPECT_FALSE(controller.refusal());
    EXPECT_FALSE(controller.savingToPost());
    // The post is moved and not copied: the old path is gone and the new file holds the same
    // bytes.
    EXPECT_FALSE(QFile::exists(folder + "/content/posts/trip.md"));
    EXPECT_EQ(read(folder + "/content/posts/trip/index.md"), post);
    EXPECT_EQ(read(folder + "/content/posts/trip/trip-1.png"), read(image.path));
    // The image lies beside the post, so the Markdown needs only its file name. This replaced the
    // "first" that was on the clipboard.
    EXPECT_EQ(clipboard.data(ClipTypes::plain), QByteArray("![](trip-1.png)"));
    EXPECT_EQ(controller.entries().front().original, "![](trip-1.png)");
    EXPECT_EQ(controller.entries().front().madeBy, "Save to Post");

    // The same name again, into the post now a bundle: the writer finds the image there and
    // creates nothing.
    Post bundle = draft;
    // The path the first save gave the post. It is a folder post already, so the plan below passes
    // false.
    bundle.file.path = "content/posts/trip/index.md";
    site.posts.front() = bundle;
    // A new snapshot takes the old one's place, as when the index is read again; the controller
    // only ever gets it as const.
    snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setSites({site});
    const auto moved = controller.postChoices(std::nullopt, {});
    ASSERT_EQ(moved.size(), 1u);
    const auto again = controller.plan(moved.front(), image, "trip-1", "", false);
    ASSERT_TRUE(again);
    // The plan still names the file that exists by now; it is the write that finds it there and
    // refuses.
    ASSERT_EQ(again->image.path, "content/posts/trip/trip-1.png");
    controller.saveToPost(entry, moved.front(), *again);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.writing(entry.id); }, 5000));
    ASSERT_TRUE(controller.refusal());
    EXPECT_TRUE(
        controller.refusal()->second.message.endsWith(" already exists. Nothing was created."))
        << controller.refusal()->second.message.toStdString();
    EXPECT_EQ(read(folder + "/content/posts/trip/trip-1.png"), read(image.path));

    clock.advance(60);
    // The refused save left nothing to undo, so a single undoLast reaches the first save and takes
    // back both the move and the image.
    EXPECT_FALSE(await(library.undoLast()).has_value());
    EXPECT_EQ(read(folder + "/content/posts/trip.md"), post);
    EXPECT_FALSE(QFile::exists(folder + "/content/posts/trip/index.md"));
    EXPECT_FALSE(QFile::exists(folder + "/content/posts/trip/trip-1.png"));
}

// An edit saved into the post after the form read it, and before the library wrote the move,
// refuses the save: the tile says so under the open form, the edit stays in the post, and
// neither the folder post nor the image is made.
TEST(PostSavingLibraryTest, AnEditMadeBeforeTheMoveRefusesTheSave)
{
    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC));
    const QString folder = QDir(watched.path()).canonicalPath();
    // Same front matter with a longer body, so the post differs from what the form read only in
    // its text.
    const QByteArray edited = "---\ntitle: Trip\ndraft: true\n---\nWe went, and came back.\n";
    QDir().mkpath(folder + "/content/posts/old");
    // Closes the file on return. The callback below needs that: the edit has to be on disk before
    // the library starts its write.
    const auto put = [&](const QString& path, const QByteArray& bytes) {
        QFile file(folder + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put("content/posts/trip.md", "---\ntitle: Trip\ndraft: true\n---\nWe went.\n");
    put("content/posts/old/index.md", "![](x.png)\n");
    const LibraryPaths paths{data.path(), false};
    QString root;
    {
        auto earlier = ServiceEngine::open(paths.index(), settings(), clock);
        ASSERT_TRUE(await(earlier->launch()).has_value());
        root = await(earlier->addRoot(QUrl::fromLocalFile(folder))).value_or(QString());
        ASSERT_FALSE(root.isEmpty());
        await(earlier->stop());
    }
    Library library(paths, clock, ServiceEngine::factory(clock), {});
    library.start(settings());
    settle([&] { return !library.catchingUp() && library.roots().size() == 1; }, 10000);

    FakeClipboard clipboard;
    SteppedTimers timers;
    ClipboardController controller(clipboard, clock, ClipImageStore(data.filePath("Images")));
    controller.setTimers(timers);
    controller.rootFolder = [&](const QString& id) {
        const auto url = library.url(id);
        return url ? url->toLocalFile() : QString();
    };
    // Counts the calls that reach the library, and lets the post be changed on the first one only.
    int writes = 0;
    // Runs after the plan was made and before the library writes, which is the gap this test is
    // about. The edit is put on disk first and the change is then passed on as it was.
    controller.performing = [&](const QString& title, const std::vector<FileChange>& changes) {
        // The user's editor saves the post while the form's save is on its way.
        if (writes++ == 0) put("content/posts/trip.md", edited);
        return library.performing(title, changes);
    };
    controller.refusalText = [](const WriteRefusal& refusal) {
        return RefusalText::make(refusal, [](const QString&) { return std::nullopt; });
    };
    HugoSite site;
    site.ref = RootPath{root, ""};
    site.name = "Blog";
    Post draft;
    draft.file = RootPath{root, "content/posts/trip.md"};
    draft.title = "Trip";
    draft.isDraft = true;
    draft.modified = clock.now();
    Post old;
    old.file = RootPath{root, "content/posts/old/index.md"};
    site.posts = {draft, old};
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setSites({site});
    // The form asks for the sites through this as well, so it has to be set before the form is
    // built.
    controller.snapshot = [&] { return std::shared_ptr<const IndexSnapshot>(snapshot); };

    QImage pixels(QSize(80, 60), QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    ClipImage image;
    image.path = data.filePath("copy.png");
    ASSERT_TRUE(pixels.save(image.path, "png"));
    image.type = "png";
    image.pixels = pixels.size();
    controller.start();
    clipboard.copy({{ClipTypes::plain, QByteArray("first")}});
    controller.tick();
    auto entry = controller.entries().front();
    // The form is built from this entry, so the image must be set before the tile is opened.
    entry.media = ClipMedia(image);
    const auto choices = controller.postChoices(std::nullopt, {});
    ASSERT_EQ(choices.size(), 1u);
    // Learned in advance, so the form finds the rule ready and can make its plan at once.
    controller.imageRule(*choices.front().site);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller.imageRule(*choices.front().site).learned; }, 5000));

    // The open tile holds the form, and the tile's line under it says why nothing was saved.
    QWidget window;
    ClipRow::Context context;
    // The row calls this for the block under an open tile; the form belongs to the parent it is
    // given.
    context.details = [&](const ClipboardEntry&, QWidget* parent) -> QWidget* {
        return new SaveToPostForm(entry, controller, {}, std::nullopt, parent);
    };
    auto* row = new ClipRow(entry, controller, context, &window);
    // A change in saving refreshes the row, which is how the refusal reaches its label. With the
    // row as the context object, the connection ends when the row is destroyed.
    QObject::connect(&controller, &ClipboardController::savingChanged, row,
                     [&] { row->setEntry(entry); });
    // The tile is opened and the save started before the row is refreshed, so that openBlock()
    // below has the form to return.
    controller.toggleRow(entry);
    controller.startSaveToPost(entry);
    row->setEntry(entry);
    window.resize(380, 700);
    row->setFixedWidth(380);
    window.show();
    // The cast gives null if the block holds anything other than the form.
    auto* form = qobject_cast<SaveToPostForm*>(row->openBlock());
    ASSERT_NE(form, nullptr);
    // The form made this plan by itself. Without a folder post there would be no move for the
    // library to refuse.
    ASSERT_TRUE(form->plan() && form->plan()->folderPost);
    // Clicking the button takes the user's way through the form, unlike the first test, which
    // calls saveToPost() directly.
    QTest::mouseClick(form->card()->verbButton(), Qt::LeftButton);
    // Both conditions are needed: writing() is also false before the write has begun, so the count
    // shows that it has been out.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return writes == 1 && !controller.writing(entry.id); }, 5000));

    const QString refused = "trip.md changed on disk while saving. Nothing was changed.";
    ASSERT_TRUE(controller.refusal());
    EXPECT_EQ(controller.refusal()->first, entry.id);
    EXPECT_EQ(controller.refusal()->second.message, refused);
    // The label is found by its object name. It belongs to the row and not to the form.
    auto* line = row->findChild<QLabel*>("clipRefusal");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisibleTo(&window));
    EXPECT_EQ(line->text(), refused);
    // The id is still set, so the form stays open for another try.
    EXPECT_EQ(controller.savingToPost(), entry.id);
    // The bytes are those of the edit, so the refused move neither removed the post nor put the
    // old text back.
    EXPECT_EQ(read(folder + "/content/posts/trip.md"), edited);
    // Checks the folder itself, so even an empty one left behind would fail.
    EXPECT_FALSE(QFileInfo::exists(folder + "/content/posts/trip"));
    // The Markdown replaces the clipboard only after a save that worked, so the first copy is
    // still there.
    EXPECT_TRUE(clipboard.data(ClipTypes::plain) == QByteArray("first"));
}
