/*
 * Drives the form that saves a copied image into a blog draft, using clicks, key presses and a
 * menu that really opens. The helpers build sites and posts in memory, and the fixture puts them
 * in the snapshot the controller hands out before the form is made. Writes are recorded and never
 * applied; each returns a future that stays open until the test adds a result and finishes it,
 * which lets a test look at the form while a save is pending. The entry is built by hand and
 * doesn't come from the clipboard.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/SaveToPostForm.h"
#include "FakeClipboard.h"
#include "Rows/CardField.h"
#include "Rows/DestinationChip.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Snapshot/IndexSnapshot.h"

#include "Support/FixedClock.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Answer = std::expected<qint64, WriteRefusal>;

Post published(const QString& root, const QString& path)
{
    Post post;
    post.file = RootPath{root, path};
    return post;
}

// A higher minutesAgo makes an older draft: 1 gives 08:59 and 9 gives 08:51, counted back from the
// same 09:00 the fixture's clock shows.
Post draft(const QString& root, const QString& path, const QString& title, int minutesAgo)
{
    Post post = published(root, path);
    post.title = title;
    post.isDraft = true;
    post.modified = QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC).addSecs(-60 * minutesAgo);
    return post;
}

HugoSite site(const QString& root, const QString& name, std::vector<Post> posts)
{
    HugoSite made;
    made.ref = RootPath{root, ""};
    made.name = name;
    made.posts = std::move(posts);
    return made;
}

// A form over an image copy, the sites given, and a write that answers when told.
struct FormFixture {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("Images"))};
    std::shared_ptr<IndexSnapshot> snapshot = std::make_shared<IndexSnapshot>();
    std::vector<std::vector<FileChange>> writes;
    // Held by the fixture so that a promise outlives the callback; one destroyed unfinished would
    // cancel the future the controller was given.
    std::vector<std::shared_ptr<QPromise<Answer>>> answers;
    ClipboardEntry entry;
    std::unique_ptr<SaveToPostForm> form;

    explicit FormFixture(std::vector<HugoSite> sites)
    {
        // One folder for every root id. The fixture doesn't create it, as the changes are recorded
        // and not carried out.
        controller.rootFolder = [this](const QString&) { return dir.filePath("w"); };
        controller.snapshot = [this] { return std::shared_ptr<const IndexSnapshot>(snapshot); };
        controller.performing = [this](const QString&, const std::vector<FileChange>& changes) {
            writes.push_back(changes);
            auto answer = std::make_shared<QPromise<Answer>>();
            answer->start();
            answers.push_back(answer);
            return answer->future();
        };
        snapshot->setSites(std::move(sites));
        QImage pixels(QSize(80, 60), QImage::Format_RGB32);
        pixels.fill(Qt::darkCyan);
        ClipImage image;
        image.path = dir.filePath("copy.png");
        // A real PNG goes to disk, so the path in the entry leads to a readable file of the stated
        // size.
        pixels.save(image.path, "png");
        image.type = "png";
        image.pixels = pixels.size();
        entry.id = QUuid::createUuid();
        entry.media = ClipMedia(image);
        form = std::make_unique<SaveToPostForm>(entry, controller, nullptr, std::nullopt);
        form->resize(360, 300);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    DestinationChip* chip() const
    {
        return static_cast<DestinationChip*>(form->card()->destinationChip());
    }
    QMenu* openMenu() const
    {
        // The click only asks for the menu; the wait makes sure it is on screen before pick() aims
        // at the geometry of its actions.
        QTest::mouseClick(chip(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->menu() && form->menu()->isVisible(); }));
        return form->menu();
    }
    // A checked item gets a star, so one list comparison covers the order, the wording and the
    // current draft.
    QStringList items(QMenu* menu) const
    {
        QStringList titles;
        for (QAction* action : menu->actions())
            titles.append(action->text() + (action->isChecked() ? "*" : ""));
        return titles;
    }
    // Takes a draft's place counted from 0, with the menu already open: 1 is the second draft and
    // the third action.
    void pick(QMenu* menu, int index) const
    {
        QAction* action = menu->actions().at(index + 1);  // after the heading
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
};

}  // namespace

// One draft is no menu; two of one site open a menu headed by the site's name; two sites
// head it "Drafts" and name each draft's site.
TEST(SaveToPostFormTest, TheDraftMenuNamesItsSites)
{
    FormFixture one({site("r", "Blog", {draft("r", "content/posts/trip.md", "Trip", 1)})});
    EXPECT_FALSE(one.chip()->chooses());

    // Old is handed over first but Trip was modified later, so the order expected below comes from
    // the dates and not from the site's list.
    FormFixture same({site("r", "Blog",
                           {draft("r", "content/posts/old.md", "Old", 9),
                            draft("r", "content/posts/trip.md", "Trip", 1)})});
    ASSERT_TRUE(same.chip()->chooses());
    EXPECT_EQ(same.chip()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(same.items(same.openMenu()), (QStringList{"Blog drafts", "Trip*", "Old"}));
    same.pick(same.form->menu(), 1);
    EXPECT_EQ(same.form->current()->post.title, "Old");

    FormFixture two({site("r", "Blog", {draft("r", "content/posts/trip.md", "Trip", 1)}),
                     site("s", "Notes", {draft("s", "posts/walk.md", "Walk", 2)})});
    EXPECT_EQ(two.items(two.openMenu()), (QStringList{"Drafts", "Trip · Blog*", "Walk · Notes"}));
}

// An untyped name follows the suggestion of each draft; a typed one survives a new draft.
TEST(SaveToPostFormTest, ATypedNameSurvivesANewDraft)
{
    FormFixture fixture({site("r", "Blog",
                              {draft("r", "content/posts/old.md", "Old", 9),
                               draft("r", "content/posts/trip.md", "Trip", 1)})});
    QLineEdit* name = fixture.form->nameField();
    // The suggestion is the post's file name without its ending, plus a number: trip.md gives
    // trip-1.
    EXPECT_EQ(name->text(), "trip-1");
    fixture.pick(fixture.openMenu(), 1);
    EXPECT_EQ(name->text(), "old-1");
    name->selectAll();
    QTest::keyClicks(name, "old-1");  // the suggestion itself names nothing
    // Since the typed text equalled the suggestion, the name still counts as untyped and moves on
    // with the draft.
    fixture.pick(fixture.openMenu(), 0);
    EXPECT_EQ(name->text(), "trip-1");
    name->selectAll();
    QTest::keyClicks(name, "beach");
    fixture.pick(fixture.openMenu(), 1);
    EXPECT_EQ(name->text(), "beach");
    // The folder comes from the draft now chosen, the file name from what was typed.
    EXPECT_TRUE(fixture.form->note().startsWith("Saves static/images/old/beach.png"));
}

// "Folder post" shows only for a Hugo post that isn't a bundle, on a site that keeps bundles.
TEST(SaveToPostFormTest, FolderPostOnlyForASingleFileOnABundleSite)
{
    struct Case {
        SiteSystem system;
        QString post;
        bool shown;
    };
    // Two index.md posts are what makes the site one that keeps bundles; the root set here is
    // replaced for each case below.
    const std::vector<Post> bundles{published("r", "content/posts/b/index.md"),
                                    published("r", "content/posts/c/index.md")};
    // The first two cases differ only in whether the post is a single file or a folder's index.md;
    // the third has bundles on its site too, but another site system.
    for (const Case& c : {Case{SiteSystem::hugo, "content/posts/trip.md", true},
                          Case{SiteSystem::hugo, "content/posts/trip/index.md", false},
                          Case{SiteSystem::jekyll, "_posts/2024-05-01-trip.md", false}}) {
        auto made = site(QString("r-%1").arg(c.post), "Blog", {});
        made.system = c.system;
        made.posts = {draft(made.ref.root, c.post, "Trip", 1)};
        for (Post post : bundles) {
            post.file.root = made.ref.root;
            made.posts.push_back(post);
        }
        FormFixture fixture({made});
        EXPECT_EQ(fixture.form->folderPostBox()->isVisible(), c.shown) << c.post.toStdString();
    }
    // Here the published posts are single files, so a draft that gets the box above goes without
    // it.
    FormFixture single({site("r-single", "Blog",
                             {draft("r-single", "content/posts/trip.md", "Trip", 1),
                              published("r-single", "content/posts/d.md"),
                              published("r-single", "content/posts/e.md")})});
    EXPECT_FALSE(single.form->folderPostBox()->isVisible());
}

// Return saves once: a second Return while the write is out writes nothing, and the answer
// closes the form.
TEST(SaveToPostFormTest, ReturnSavesOnceThroughThePendingGuard)
{
    FormFixture fixture(
        {site("r-save", "Blog", {draft("r-save", "content/posts/trip/index.md", "Trip", 1)})});
    // The test ends by waiting for savingToPost() to clear, so the save is started on the
    // controller first.
    fixture.controller.startSaveToPost(fixture.entry);
    GrowingField& alt = fixture.form->altField()->field();
    alt.setFocus();
    QTest::keyClicks(&alt, "sea");
    QTest::keyClick(&alt, Qt::Key_Return);
    QTest::keyClick(&alt, Qt::Key_Return);
    ASSERT_EQ(fixture.writes.size(), 1u);
    // The post is an index.md, so "trip" is taken from its folder; the image is the last change of
    // the batch.
    EXPECT_EQ(fixture.writes.front().back().file.path, "static/images/trip/trip-1.png");
    EXPECT_FALSE(fixture.form->card()->verbButton()->isEnabled());
    fixture.answers.front()->addResult(Answer(1));
    fixture.answers.front()->finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fixture.controller.savingToPost(); }));
    // The alt text goes in the brackets, and the link drops the leading "static" of the file's
    // path.
    EXPECT_EQ(fixture.clipboard.data(ClipTypes::plain),
              QByteArray("![sea](/images/trip/trip-1.png)"));
}

// No drafts: the destination says so, and there is no note and nothing to save.
TEST(SaveToPostFormTest, NoDraftsSavesNothing)
{
    FormFixture fixture({site("r-none", "Blog", {})});
    EXPECT_FALSE(fixture.chip()->chooses());
    EXPECT_TRUE(fixture.form->note().isEmpty());
    EXPECT_FALSE(fixture.form->card()->verbButton()->isEnabled());
    // Return doesn't go through the disabled button, so the keyboard path is checked on its own.
    QTest::keyClick(&fixture.form->altField()->field(), Qt::Key_Return);
    EXPECT_TRUE(fixture.writes.empty());
}
