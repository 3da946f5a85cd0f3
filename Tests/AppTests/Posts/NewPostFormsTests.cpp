/*
 * Types into the new-post forms as a user would and checks what they show and what reaches the
 * library. Keys go to the form's field, the form works out a path and has the disk checked off the
 * interface thread, and Return or the button sends a write through the controller to HeldLibrary,
 * which passes it to the recording fake. Since the disk's answer and the write's answer both
 * arrive later, the tests turn the event loop until the note, the warning or the working state
 * changes. Preferences link the forms to the layout picker and the settings page.
 */
#include "NewPostFixture.h"

#include "../Model/DiskRecord.h"

#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "Panel/SteppedTimers.h"
#include "Posts/BlogPostRow.h"
#include "Posts/NewPostLayoutPicker.h"
#include "Posts/NewPostRow.h"
#include "Posts/PostFields.h"
#include "QuorlenApp.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Settings/SiteSection.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

class NewPostFormTest : public support::NewPostTest {
protected:
    void SetUp() override
    {
        NewPostTest::SetUp();
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"panel.json"_s))),
            timers);
    }

    // Builds a site at the top of the root "site". Posts get a file and nothing else, so the
    // sections a form offers come from these paths alone.
    static HugoSite site(const QStringList& posts)
    {
        HugoSite made;
        made.ref = RootPath{u"site"_s, QString()};
        made.name = u"Notes"_s;
        made.contentDir = u"content"_s;
        for (const QString& path : posts) {
            Post post;
            post.file = RootPath{u"site"_s, path};
            made.posts.push_back(post);
        }
        return made;
    }

    // A form in a window of its own, as the site card holds it.
    template <class Row, class... Args>
    Row& open(Args&&... args)
    {
        // Replacing the window deletes the one before it together with its form, so a reference
        // from an earlier call must not be used after the next one. The form needs no delete of
        // its own: the window is its parent.
        window = std::make_unique<QWidget>();
        auto* row = new Row(std::forward<Args>(args)..., window.get());
        row->setGeometry(0, 0, 320, 200);
        window->resize(320, 200);
        window->show();
        return *row;
    }

    static GrowingField& field(auto& row) { return row.field()->field(); }

    // Members are destroyed from the last up, so the window and its form go before the state the
    // form was given, and the state goes before the timers it was given.
    support::SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    std::unique_ptr<QWidget> window;
};

// An empty or mark-only title shows "untitled" without looking at the disk, where an untitled
// post already is, and offers no Create; a taken path warns.
TEST_F(NewPostFormTest, HugoFormShowsThePathAsTheUserTypes)
{
    write(u"site"_s, u"content/posts/untitled.md"_s, "taken\n");
    write(u"site"_s, u"content/posts/old-news.md"_s, "taken\n");
    support::DiskRecord disk;
    auto& row = open<NewPostRow>(site({u"content/posts/a.md"_s}), *controller, *state);
    struct Case {
        const char* typed;
        QString note;
        bool warns;
        bool canCreate;
    };
    // Case and punctuation are dropped from the file name, so "Old News" and "Old News!" both lead
    // to old-news.md. The first two titles leave nothing usable and get no warning although
    // untitled.md is on disk.
    const std::vector<Case> cases{
        {"", u"Makes content/posts/untitled.md as a draft, with hugo new."_s, false, false},
        {" !? ", u"Makes content/posts/untitled.md as a draft, with hugo new."_s, false, false},
        {"Old News", u"content/posts/old-news.md is already there."_s, true, false},
        {"Old News!", u"content/posts/old-news.md is already there."_s, true, false},
        {"Fresh News", u"Makes content/posts/fresh-news.md as a draft, with hugo new."_s, false,
         true},
    };
    for (const Case& test : cases) {
        // Clearing the field first matters for the empty title, since typing no keys would leave
        // the former text in place.
        field(row).selectAll();
        QTest::keyClick(&field(row), Qt::Key_Backspace);
        QTest::keyClicks(&field(row), QString::fromUtf8(test.typed));
        // Whether the path is taken comes from the pool a moment after the key.
        static_cast<void>(QTest::qWaitFor([&] { return row.note() == test.note; }, 5000));
        EXPECT_EQ(row.note(), test.note) << test.typed;
        EXPECT_EQ(row.card()->noteLabel()->accessibleName(), test.note);
        EXPECT_EQ(row.field()->warns(), test.warns) << test.typed;
        EXPECT_EQ(row.card()->verbButton()->isEnabled(), test.canCreate) << test.typed;
        // Return is pressed even where Create is disabled, to show that the key can't get round
        // the button. The writes are not cleared between cases, so the one title that can create
        // has to stay last: a refused title after it would find 1 write where it expects 0.
        QTest::keyClick(&field(row), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !row.working(); }, 10000));
        EXPECT_EQ(library.writes.size(), test.canCreate ? 1u : 0u) << test.typed;
    }
    EXPECT_EQ(row.destination(), u"Notes \u203A posts"_s);
    EXPECT_TRUE(disk.madeOff(Disk::Access::stat, u"content/posts/old-news.md"_s));
    EXPECT_TRUE(disk.onInterface().empty()) << support::described(disk.onInterface());
}

// Return comes three times and the button is clicked once, before and after the write is handed
// over, and one write must come of it.
TEST_F(NewPostFormTest, TwoQuickPressesMakeOnePost)
{
    controller->setComposing(RootPath{u"site"_s, QString()});
    auto& row = open<NewPostRow>(site({}), *controller, *state);
    // Set before the first Return. HeldLibrary passes the write to the inner library at once and
    // holds back just the answer, so library.writes can fill while the form is still working.
    held.hold = true;
    QTest::keyClicks(&field(row), u"  Hello, World "_s);
    QTest::keyClick(&field(row), Qt::Key_Return);
    EXPECT_TRUE(row.working());
    EXPECT_EQ(row.note(), u"Creating content/posts/hello-world.md\u2026"_s);
    EXPECT_FALSE(row.card()->verbButton()->isEnabled());
    QTest::keyClick(&field(row), Qt::Key_Return);
    QTest::mouseClick(row.card()->verbButton(), Qt::LeftButton);
    // The release below answers just the writes held so far, and hold stays on. Releasing before
    // the write arrived would leave it unanswered and the form working until the wait gave up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library.writes.empty(); }, 10000));
    QTest::keyClick(&field(row), Qt::Key_Return);
    EXPECT_TRUE(row.working());
    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row.working(); }, 10000));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].second[0].file,
              (RootPath{u"site"_s, u"content/posts/hello-world.md"_s}));
    EXPECT_TRUE(yamlTitle(created()) == u"Hello, World"_s) << created().toStdString();
    EXPECT_EQ(controller->composing(), std::nullopt);
}

// The menu picks the section and the folder choice; a section the site lost falls back to the
// last one, and a failure shows under the card until the next keystroke.
TEST_F(NewPostFormTest, SectionMenuAndFailures)
{
    preferences->setNewPostLayouts({{RootPath{u"site"_s, QString()}, u"folders"_s}});
    HugoSite three = site({u"content/a.md"_s, u"content/notes/b.md"_s, u"content/posts/c.md"_s});
    auto& row = open<NewPostRow>(three, *controller, *state);
    QTest::keyClicks(&field(row), u"Trip"_s);
    EXPECT_EQ(row.shownPath(), u"content/trip/index.md"_s);
    EXPECT_EQ(row.destination(), u"Notes \u203A content"_s);

    auto menu = row.sectionMenu();
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? u"|"_s
                                         : action->text() + (action->isChecked() ? u"*"_s : u""_s));
    EXPECT_EQ(titles, (QStringList{u"content*"_s, u"notes"_s, u"posts"_s, u"|"_s, u"Folder*"_s,
                                   u"Single file"_s}));
    // The separator counts as an action, so the items are 0 to 2 for the sections, 3 for the line,
    // 4 for Folder and 5 for Single file.
    menu->actions()[5]->trigger();
    EXPECT_EQ(row.shownPath(), u"content/trip.md"_s);
    // Picking a section gives up the Single file choice made just before: the path is a folder
    // again, as the stored layout says.
    row.sectionMenu()->actions()[2]->trigger();
    EXPECT_EQ(row.shownPath(), u"content/posts/trip/index.md"_s);

    three.posts.pop_back();
    row.setSite(three);
    EXPECT_EQ(row.section().path, u"notes"_s);
    EXPECT_EQ(row.shownPath(), u"content/notes/trip/index.md"_s);

    library.refuseWrites =
        WriteRefusal::exists(RootPath{u"site"_s, u"content/notes/trip/index.md"_s});
    QTest::keyClick(&field(row), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row.working(); }, 10000));
    ASSERT_TRUE(row.problem().has_value());
    ASSERT_NE(row.problemLine(), nullptr);
    EXPECT_EQ(row.problemLine()->text(), row.problem()->line);
    QTest::keyClicks(&field(row), u"s"_s);
    EXPECT_FALSE(row.problem().has_value());
    EXPECT_EQ(row.problemLine(), nullptr);

    controller->setComposing(RootPath{u"site"_s, QString()});
    QTest::keyClick(&field(row), Qt::Key_Escape);
    EXPECT_EQ(controller->composing(), std::nullopt);
}

// Runs the blog form through a taken path, repeated Return and a held write. The site lies in the
// folder blog, so the notes name paths within the site, such as _drafts/taken.md, while the disk
// check and the write name files from the root, such as blog/_drafts/taken.md.
TEST_F(NewPostFormTest, BlogFormShowsItsPathAndMakesOnePost)
{
    HugoSite jekyll = site({u"blog/_posts/2024-01-01-a.md"_s});
    jekyll.ref.path = u"blog"_s;
    jekyll.system = SiteSystem::jekyll;
    jekyll.draftsFolder = u"blog/_drafts"_s;
    write(u"site"_s, u"blog/_drafts/taken.md"_s, "x\n");
    support::DiskRecord disk;
    auto& row = open<BlogPostRow>(jekyll, *controller);
    EXPECT_EQ(row.note(), u"Makes _drafts/untitled.md as a draft."_s);
    EXPECT_FALSE(row.card()->verbButton()->isEnabled());
    // Whether the path is taken is asked off the interface thread, once per keystroke.
    QTest::keyClicks(&field(row), u"Taken"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.alreadyThere(); }, 5000));
    EXPECT_EQ(row.note(), u"_drafts/taken.md is already there."_s);
    EXPECT_TRUE(row.field()->warns());
    EXPECT_FALSE(row.card()->verbButton()->isEnabled());
    EXPECT_TRUE(disk.madeOff(Disk::Access::stat, u"blog/_drafts/taken.md"_s));
    EXPECT_TRUE(disk.onInterface().empty()) << support::described(disk.onInterface());
    field(row).selectAll();
    QTest::keyClicks(&field(row), u"My Post"_s);
    // Read straight after the keys, with no wait: a changed title must drop the former answer at
    // once, or the warning for taken.md would hang over my-post.md.
    EXPECT_EQ(row.note(), u"Makes _drafts/my-post.md as a draft."_s);
    EXPECT_FALSE(row.alreadyThere());
    held.hold = true;
    QTest::keyClick(&field(row), Qt::Key_Return);
    QTest::keyClick(&field(row), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !library.writes.empty(); }, 10000));
    QTest::keyClick(&field(row), Qt::Key_Return);
    EXPECT_EQ(row.note(), u"Creating _drafts/my-post.md\u2026"_s);
    held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row.working(); }, 10000));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].second[0].file,
              (RootPath{u"site"_s, u"blog/_drafts/my-post.md"_s}));
    EXPECT_EQ(created(), u"---\nlayout: post\ntitle: \"My Post\"\n---\n\n"_s);

    // The drafts folder is still set, but an Eleventy site doesn't use it. The path moves to
    // blog/_posts, where the site's one post is, and keeps the title typed earlier.
    jekyll.usesDraft = false;
    jekyll.system = SiteSystem::eleventy;
    row.setSite(jekyll);
    EXPECT_EQ(row.note(), u"Makes _posts/my-post.md. It goes live on the next build."_s);
}

// The picker stores the chosen layout under the site ("Match each section" stores nothing) and
// an open form follows at once.
TEST_F(NewPostFormTest, LayoutPickerStoresTheChoiceAndFormsFollow)
{
    const HugoSite notes = site({u"content/posts/a.md"_s});
    auto& row = open<NewPostRow>(notes, *controller, *state);
    QTest::keyClicks(&field(row), u"Trip"_s);
    NewPostLayoutPicker picker(notes, *preferences);
    EXPECT_EQ(picker.currentText(), u"Match each section"_s);
    EXPECT_EQ(picker.accessibleName(), u"New posts"_s);
    // The index 0 case comes last so that there is a stored choice for it to remove. It then
    // follows the posts section, whose one post is a plain file, hence trip.md without a folder.
    const std::vector<std::tuple<int, std::optional<QString>, QString>> cases{
        {1, u"folders"_s, u"content/posts/trip/index.md"_s},
        {2, u"singleFiles"_s, u"content/posts/trip.md"_s},
        {0, std::nullopt, u"content/posts/trip.md"_s},
    };
    for (const auto& [index, stored, path] : cases) {
        picker.setCurrentIndex(index);
        // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
        // sends it itself.
        emit picker.activated(index);
        const auto layouts = preferences->newPostLayouts();
        EXPECT_EQ(layouts.contains(notes.ref), stored.has_value()) << index;
        EXPECT_EQ(layouts.value(notes.ref), stored.value_or(QString()));
        EXPECT_EQ(row.shownPath(), path) << index;
        EXPECT_EQ(row.note(), u"Makes "_s + path + u" as a draft, with hugo new."_s);
    }
    preferences->setNewPostLayouts({{notes.ref, u"folders"_s}});
    EXPECT_EQ(picker.currentText(), u"Folders"_s);

    // The site's settings page offers it, with where that puts new posts under its label.
    SiteSection page(notes, *preferences, nullptr, {});
    auto* offered = page.findChild<NewPostLayoutPicker*>();
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->currentText(), u"Folders"_s);
    EXPECT_EQ(page.newPosts()->text(), u"Folders everywhere"_s);
    offered->choose(HugoNewPost::Layout::matchSection);
    EXPECT_EQ(page.newPosts()->text(), u"Single files everywhere"_s);
    EXPECT_EQ(picker.currentText(), u"Match each section"_s);
}

// Nine keys go in and three come out. The title, date and draft are left out, as is the key handed
// in, working_on, and so are the empty cover_image and series. Labels turn underscores into spaces
// and raise the first letter, so summary_text becomes Summary text and Mixed_Case_key keeps its
// inner capital.
TEST(PostFields, OtherFrontMatterFields)
{
    const QString text =
        u"---\ntitle: \"T\"\ndate: 2024-01-01\ndraft: true\nworking_on: \"x\"\n"
        u"tags: [a, b]\ncover_image: \"\"\nsummary_text: Short\nseries: []\n"
        u"Mixed_Case_key: v\n---\nBody\n"_s;
    const std::vector<PostFields::Field> expected{
        {u"Tags"_s, u"a, b"_s}, {u"Summary text"_s, u"Short"_s}, {u"Mixed Case key"_s, u"v"_s}};
    EXPECT_EQ(PostFields::of(text, u"working_on"_s), expected);
    EXPECT_TRUE(PostFields::of(u"No front matter\n"_s, u"working_on"_s).empty());
    EXPECT_EQ(PostFields::of(u"+++\ntopic = 'x'\n+++\n"_s, u"note"_s),
              (std::vector<PostFields::Field>{{u"Topic"_s, u"x"_s}}));
}

// Pictures of both forms and the layout picker in each appearance, to look at.
TEST_F(NewPostFormTest, FormShots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    write(u"site"_s, u"content/posts/taken.md"_s, "x\n");
    HugoSite blogSite = site({u"_posts/2024-01-01-a.md"_s});
    blogSite.system = SiteSystem::jekyll;
    blogSite.draftsFolder = u"_drafts"_s;
    for (const auto look : {Preferences::Appearance::light, Preferences::Appearance::dark}) {
        QuorlenApp::applyAppearance(look);
        const QString name = look == Preferences::Appearance::dark ? u"dark"_s : u"light"_s;
        // Reads window at each call, so it paints and saves whichever one is open by then. The
        // height comes from the size hint after the card has settled, and the events run once more
        // so the picture shows the new size.
        const auto shoot = [&](QWidget& shown, const QString& what) {
            window->setPalette(QApplication::palette());
            window->setAutoFillBackground(true);
            // A card made again shows on the next turn of the event loop.
            QCoreApplication::processEvents();
            window->resize(340, shown.sizeHint().height() + 8);
            shown.resize(340, shown.sizeHint().height());
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->grab().save(folder + u"/form-"_s + what + u'-' + name + u".png"_s));
        };
        auto& hugoRow = open<NewPostRow>(site({u"content/posts/a.md"_s}), *controller, *state);
        QTest::keyClicks(&field(hugoRow), u"Hello, World"_s);
        shoot(hugoRow, u"hugo"_s);
        field(hugoRow).selectAll();
        QTest::keyClicks(&field(hugoRow), u"Taken"_s);
        shoot(hugoRow, u"hugo-taken"_s);
        library.refuseWrites =
            WriteRefusal::notApplicable(RootPath{u"site"_s, u"x"_s}, u"Nothing to change."_s);
        auto& blogRow = open<BlogPostRow>(blogSite, *controller);
        QTest::keyClicks(&field(blogRow), u"My Post"_s);
        QTest::keyClick(&field(blogRow), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !blogRow.working(); }, 5000));
        shoot(blogRow, u"blog-failed"_s);
        library.refuseWrites.reset();
        window = std::make_unique<QWidget>();
        auto* picker = new NewPostLayoutPicker(blogSite, *preferences, window.get());
        window->show();
        shoot(*picker, u"picker"_s);
        window = std::make_unique<QWidget>();
        auto* page = new SiteSection(site({u"content/posts/a.md"_s}), *preferences, nullptr, {},
                                     window.get());
        window->show();
        shoot(*page, u"site-page"_s);
    }
    // The appearance belongs to the whole application, so it is put back for the tests that run
    // after this one.
    QuorlenApp::applyAppearance(Preferences::Appearance::system);
}

}  // namespace
}  // namespace quorlen
