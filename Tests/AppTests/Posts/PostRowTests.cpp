/*
 * Checks a post's row in the list: the text, mark and chips of its header, what clicks and keys
 * open, its menu, the refusal line under it and the publish question. The text functions are
 * tested on plain values; the other tests put real rows over the fixture's controller and library.
 * siteOf() and openTasks() fill the library, rowOf() makes the row, and input on it goes to the
 * controller, whose changes the rows pick up. Outcomes are read back from the widgets, the
 * controller and what the fixture records, such as opened files and writes.
 */
#include "PostsFixture.h"

#include "../Panel/SteppedTimers.h"
#include "Cards/ChoiceRow.h"
#include "IndexSupport/TestItem.h"
#include "Panel/PanelState.h"
#include "Posts/PostMark.h"
#include "Posts/PostRefusal.h"
#include "Posts/PostRow.h"
#include "Posts/PostRowChip.h"
#include "Posts/PostRowHeader.h"
#include "Posts/PostRowLiveDrafts.h"
#include "Posts/PublishWarning.h"
#include "QuorlenApp.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;
using support::TestItem;

// Gives the entries in menu order with "-" for a separator, so one comparison covers order,
// grouping and wording.
QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() ? u"-"_s : action->text());
    return out;
}

// Gives null when no entry has exactly this text, so the title must match the menu's wording at
// that moment, such as "Remove Focus" once the post is the focus.
QAction* named(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

QStringList buttonTitles(const ChoiceRow& row)
{
    QStringList out;
    for (const QAbstractButton* button : row.buttons()) out << button->text();
    return out;
}

QAbstractButton* button(const ChoiceRow& row, const QString& title)
{
    for (QAbstractButton* each : row.buttons())
        if (each->text() == title) return each;
    return nullptr;
}

class PostRows : public PostsTest {
protected:
    void SetUp() override
    {
        PostsTest::SetUp();
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"p.json"_s))),
            timers);
        // Records the tab instead of opening settings, so the refusal test can tell which one a
        // click asked for.
        state->showSettingsTab = [this](SettingsTab tab) { settingsTabs.push_back(tab); };
        window.resize(360, 400);
        column = new QVBoxLayout(&window);
        column->setAlignment(Qt::AlignTop);
    }
    // The look is set for the application, not for one window, so a test that switched it must not
    // leave it to the next one.
    void TearDown() override { QuorlenApp::applyAppearance(Preferences::Appearance::system); }

    // Hands the library a list with this one site and returns an equal copy for the rows, so both
    // see the same posts. A second call replaces the first site.
    HugoSite siteOf(SiteSystem system, std::vector<Post> posts)
    {
        HugoSite made;
        made.ref = RootPath{u"r"_s, u"blog"_s};
        made.name = u"Blog"_s;
        made.system = system;
        made.posts = std::move(posts);
        library.setSites({made});
        return made;
    }
    // Open tasks in a post's file.
    void openTasks(const Post& post, int count)
    {
        std::vector<IndexedItem> items;
        for (int at = 0; at < count; ++at)
            items.push_back(
                TestItem(post.file.root, post.file.path, u"task "_s + QString::number(at))
                    .line(4 + at));
        library.setItems(std::move(items));
    }
    // The window becomes the row's parent and deletes it at the end, unless the test deletes it
    // sooner. It waits for the window to be exposed because focus, clicks and geometry are checked
    // right after.
    PostRow* rowOf(const Post& post, const HugoSite& site)
    {
        auto* row = new PostRow(post, site, *controller, *state, &window);
        column->addWidget(row);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return row;
    }

    // window is declared after state and timers and so is destroyed before them: its rows go while
    // the state they were given still exists.
    support::SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    QWidget window;
    QVBoxLayout* column = nullptr;
    std::vector<SettingsTab> settingsTabs;
};

TEST(PostRowTexts, MetaLineStateWordsAndChipLabels)
{
    const FriendlyDate dates(FriendlyDate::Style::iso, std::nullopt, Calendar::current(),
                             QLocale(QLocale::English));
    const QDateTime now(QDate(2024, 5, 6), QTime(12, 0));
    const QDateTime day(QDate(2023, 3, 9), QTime(9, 0));
    // The expected date comes from the same formatter, so the test pins how section and date are
    // joined and not the date format.
    const QString date = dates.string(day, now, false);
    struct Case {
        std::optional<QString> section;
        std::optional<QDateTime> date;
        QString meta;
    };
    // Section and date together give "section (date)", one alone stands without parentheses, and
    // neither gives an empty text.
    const Case cases[] = {
        {std::nullopt, std::nullopt, u""_s},
        {u"posts"_s, std::nullopt, u"posts"_s},
        {std::nullopt, day, date},
        {u"posts"_s, day, u"posts ("_s + date + u")"_s},
    };
    for (const Case& c : cases) {
        Post post;
        post.section = c.section;
        post.date = c.date;
        EXPECT_EQ(PostRowHeader::meta(post, dates, now, false), c.meta);
    }
    EXPECT_EQ(PostRowHeader::openText(1), u"☐ 1"_s);
    EXPECT_EQ(PostRowHeader::openLabel(1), u"1 open task"_s);
    EXPECT_EQ(PostRowHeader::openLabel(3), u"3 open tasks"_s);
    // The arguments are draft and live. For a draft, live turns the word from Draft into Live
    // draft, and the mark's symbol from circle into circle.bottomhalf.filled.
    EXPECT_EQ(PostRowHeader::stateWord(true, false), u"Draft"_s);
    EXPECT_EQ(PostRowHeader::stateWord(true, true), u"Live draft"_s);
    EXPECT_EQ(PostRowHeader::stateWord(false, true), u"Published"_s);
    EXPECT_EQ(PostMark::symbol(true, false), u"circle"_s);
    EXPECT_EQ(PostMark::symbol(true, true), u"circle.bottomhalf.filled"_s);
    EXPECT_EQ(PostMark::symbol(false, true), u"circle.fill"_s);
}

TEST(PostRowTexts, PublishWarningSentence)
{
    struct Case {
        int open;
        bool focus;
        bool titleFocus;
        QString text;
    };
    // The count comes first and is left out at 0. A title with #focus replaces the sentence about
    // the focus rather than adding to it, so 2 open tasks with both flags give two sentences, not
    // three.
    const Case cases[] = {
        {1, false, false, u"1 task still open in this post."_s},
        {3, false, false, u"3 tasks still open in this post."_s},
        {0, true, false, u"This post is the focus."_s},
        {0, true, true, u"Its title has #focus."_s},
        {2, true, true, u"2 tasks still open in this post. Its title has #focus."_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PublishWarning::text(c.open, c.focus, c.titleFocus), c.text);
}

// The row's parts as drawn, in both appearances: the open-task chip only on drafts with open
// tasks, the focus chip, the note standing in for the date, each chip after the title.
TEST_F(PostRows, ChipsAndSecondLineInBothAppearances)
{
    // chip and label are the visible and the spoken text of the open-task chip. second is compared
    // as a whole in the case with a note; the other cases check the shape of the line around the
    // date.
    struct Case {
        bool draft;
        int open;
        bool focus;
        std::optional<QString> note;
        std::optional<QString> section;
        QString chip;  // empty: none
        QString label;
        QString second;
    };
    // The third case has 2 open tasks but is published, so it gets no chip. The fourth has a note,
    // which takes the place of section and date together.
    const Case cases[] = {
        {true, 1, false, std::nullopt, std::nullopt, u"☐ 1"_s, u"1 open task"_s, u""_s},
        {true, 3, true, std::nullopt, u"posts"_s, u"☐ 3"_s, u"3 open tasks"_s, u"posts"_s},
        {false, 2, false, std::nullopt, u"posts"_s, u""_s, u""_s, u"posts"_s},
        {true, 0, true, u"half done"_s, u"posts"_s, u""_s, u""_s, u"half done"_s},
    };
    for (const auto look : {Preferences::Appearance::light, Preferences::Appearance::dark}) {
        QuorlenApp::applyAppearance(look);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.second.toStdString() + (c.draft ? " draft" : " published"));
            Post post = this->post(u"r"_s, u"blog/trip.md"_s, u"A Trip To The Sea"_s, c.draft);
            post.note = c.note;
            post.section = c.section;
            post.date = QDateTime(QDate(2024, 5, 1), QTime(9, 0), calendar.timeZone);
            const HugoSite site = siteOf(SiteSystem::hugo, {post});
            openTasks(post, c.open);
            // The cases use the same file in one fixture, so a focus left from the case before
            // would draw a chip here.
            tasks.focus.clear();
            if (c.focus) tasks.focus.insert(post.file);
            // Owning the row here deletes it at the end of the pass, before the window would, so
            // the column holds one row at a time.
            std::unique_ptr<PostRow> row(rowOf(post, site));
            // Lets the pending layout run, since positions and sizes read before that would be
            // stale.
            QApplication::processEvents();
            PostRowHeader* header = row->header();
            PostRowChip* chip = header->openChip();
            EXPECT_EQ(chip ? chip->text() : QString(), c.chip);
            EXPECT_EQ(chip ? chip->accessibleName() : QString(), c.label);
            EXPECT_EQ(header->focusChip() != nullptr, c.focus);
            const QString second = header->secondLine();
            if (c.note) {
                EXPECT_EQ(second, c.second);
            } else if (c.section) {
                // The date follows the section in parentheses.
                EXPECT_TRUE(second.startsWith(*c.section + u" ("_s)) << second.toStdString();
                EXPECT_TRUE(second.endsWith(u")"_s)) << second.toStdString();
            } else {
                // Without note and section the line is the date alone: some text, but no
                // parenthesis.
                EXPECT_FALSE(second.isEmpty());
                EXPECT_FALSE(second.contains(u'('));
            }
            // A chip must start further right than the mark's frame plus 8 and lie wholly inside
            // the header, even with both chips in a window 360 wide. The open-task chip then comes
            // before the focus chip.
            for (PostRowChip* each : {header->openChip(), header->focusChip()}) {
                if (!each) continue;
                EXPECT_TRUE(each->isVisible());
                EXPECT_GT(each->x(), PostMark::kFrame + 8);
                EXPECT_TRUE(header->rect().contains(each->geometry()))
                    << each->text().toStdString();
            }
            if (header->openChip() && header->focusChip()) {
                EXPECT_LT(header->openChip()->geometry().right(), header->focusChip()->x());
            }
            // The header must get at least the height it asks for at its width, or its second line
            // could be cut off.
            EXPECT_GE(header->height(), header->heightForWidth(header->width()));
        }
    }
}

TEST_F(PostRows, ClickOpensThePageDoubleClickEditsReturnAndNameAsShown)
{
    const Post draft = post(u"r"_s, u"blog/trip.md"_s, u"Trip"_s, true);
    const HugoSite site = siteOf(SiteSystem::hugo, {draft});
    PostRow* row = rowOf(draft, site);
    PostRowHeader* header = row->header();
    EXPECT_EQ(header->accessibleName(), u"Draft: Trip"_s);
    EXPECT_EQ(header->accessibleDescription(), u"Opens the post"_s);

    QTest::mouseClick(header, Qt::LeftButton);
    ASSERT_TRUE(controller->detail());
    EXPECT_EQ(controller->detail()->file, draft.file);
    EXPECT_EQ(controller->detail()->from, u"All sites"_s);
    EXPECT_TRUE(openedFiles.isEmpty());
    // A double click brings a single click with it, so the page may open as well, yet the file
    // must be opened exactly once.
    QTest::mouseDClick(header, Qt::LeftButton);
    EXPECT_EQ(openedFiles, QStringList{u"blog/trip.md"_s});

    controller->setDetail(std::nullopt);
    header->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(header->hasFocus());
    QTest::keyClick(header, Qt::Key_Return);
    ASSERT_TRUE(controller->detail());
    EXPECT_EQ(controller->detail()->file, draft.file);
    // Screen readers get role and name through this interface. The role must be that of a button
    // because a click and Return act on the header.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(header);
    ASSERT_TRUE(spoken);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), u"Draft: Trip"_s);

    // The page may take the list's place at the first click: the second click, landing on
    // what stands there now, still opens the file, once.
    controller->setDetail(std::nullopt);
    openedFiles.clear();
    // QPointer turns null when the row is deleted, which is how the test knows that it is gone
    // before the second click.
    QPointer<PostRow> doomed = rowOf(draft, site);
    QWidget* replacement = nullptr;
    // Plays a list that gives way to the page during the first click: the signal arrives while the
    // row's header is still handling the mouse. Hence deleteLater() and not delete, which would
    // destroy the row inside its own event. The guard lets this happen once, after the detail is
    // set.
    const auto rebuild =
        QObject::connect(controller.get(), &PostsController::changed, &window, [&] {
            if (!doomed || !controller->detail() || replacement) return;
            replacement = new QWidget(&window);
            replacement->setGeometry(doomed->geometry());
            doomed->hide();
            doomed->deleteLater();
            replacement->show();
        });
    QTest::mouseClick(doomed->header(), Qt::LeftButton);
    ASSERT_TRUE(replacement);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !doomed; }));
    // The row is gone and the plain QWidget in its place knows nothing of posts, so the post has
    // to be remembered from the first click for the file to open.
    QTest::mouseDClick(replacement, Qt::LeftButton);
    EXPECT_EQ(openedFiles, QStringList{u"blog/trip.md"_s});
    // The lambda captures locals of this test by reference, while its context, window, outlives
    // them, so the connection must end here.
    QObject::disconnect(rebuild);
}

// The menu through the menu key, Shift+F10 and the context-menu request, never more than one;
// its entries by site system and file address.
TEST_F(PostRows, MenuByKeysAndItsEntries)
{
    Post draft = post(u"r"_s, u"blog/trip.md"_s, u"Trip"_s, true);
    HugoSite site = siteOf(SiteSystem::hugo, {draft});
    PostRow* row = rowOf(draft, site);
    PostRowHeader* header = row->header();
    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Menu);
    ASSERT_TRUE(row->openMenu());
    QPointer<QMenu> first = row->openMenu();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(titles(*first),
              (QStringList{u"Publish"_s, u"Focus"_s, u"-"_s, u"Edit"_s, u"Preview"_s,
                           u"Open With"_s, u"Show in Folder"_s, u"-"_s, u"Copy"_s}));
    // A context-menu request while the menu is open must leave the same menu standing, not stack a
    // second one on it.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(4, 4),
                              header->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(header, &request);
    EXPECT_EQ(row->openMenu(), first.data());
    // Closing also gets the menu deleted, but not necessarily at once, so the test waits for the
    // pointer to clear before it opens another.
    first->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first; }));

    QTest::keyClick(header, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(row->openMenu());
    // Triggering the action from code does not close the menu as a mouse click would, so the test
    // closes it itself.
    named(*row->openMenu(), u"Focus"_s)->trigger();
    EXPECT_TRUE(tasks.focus.contains(draft.file));
    EXPECT_TRUE(row->header()->focusChip());
    row->openMenu()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !row->openMenu(); }));

    QTest::keyClick(header, Qt::Key_Menu);
    ASSERT_TRUE(row->openMenu());
    EXPECT_TRUE(named(*row->openMenu(), u"Remove Focus"_s));
    named(*row->openMenu(), u"Show in Folder"_s)->trigger();
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_TRUE(revealed[0].path().endsWith(u"/r/blog/trip.md"_s));
    row->openMenu()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !row->openMenu(); }));

    // A plain Markdown blog has no preview; a file without an address has no Open With and no
    // Show in Folder; a published post no Focus.
    Post gone = post(u"gone"_s, u"blog/x.md"_s, u"X"_s, false);
    // This replaces the earlier site in the library. Separators must go with their groups: with
    // the focus, preview and file entries gone, no two "-" may stand side by side.
    const HugoSite blog = siteOf(SiteSystem::markdown, {gone});
    PostRow* other = rowOf(gone, blog);
    other->header()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other->header(), Qt::Key_Menu);
    ASSERT_TRUE(other->openMenu());
    EXPECT_EQ(titles(*other->openMenu()),
              (QStringList{u"Unpublish"_s, u"-"_s, u"Edit"_s, u"-"_s, u"Copy"_s}));
    named(*other->openMenu(), u"Copy"_s)->trigger();
    EXPECT_TRUE(copied.contains(u"X"_s));
}

// Publish on a draft with open tasks (or the focus) opens its page and leaves the choice to the
// warning; the warning's choices clear the question before they publish.
TEST_F(PostRows, PublishAsksThroughTheWarningOnThePostsPage)
{
    const Post draft = post(u"r"_s, u"blog/trip.md"_s, u"Trip"_s, true);
    const Post plain = post(u"r"_s, u"blog/plain.md"_s, u"Plain"_s, true);
    const HugoSite site = siteOf(SiteSystem::hugo, {draft, plain});
    // The open task is what sets draft apart from plain: draft leads to the question, plain is
    // published at once at the end of the test.
    openTasks(draft, 1);
    PostRow* row = rowOf(draft, site);
    row->header()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row->header(), Qt::Key_Menu);
    ASSERT_TRUE(row->openMenu());
    named(*row->openMenu(), u"Publish"_s)->trigger();
    ASSERT_TRUE(controller->detail());
    EXPECT_EQ(controller->detail()->file, draft.file);
    EXPECT_EQ(controller->publishAsking(), draft.file);
    EXPECT_TRUE(library.writes.empty());

    // asking() gives a warning for the post that the question is about and null for another one.
    // The caller owns the result.
    std::unique_ptr<PublishWarning> warning(PublishWarning::asking(draft, *controller));
    ASSERT_TRUE(warning);
    EXPECT_FALSE(PublishWarning::asking(plain, *controller));
    EXPECT_EQ(warning->sentence()->text(), u"1 task still open in this post."_s);
    EXPECT_EQ(buttonTitles(*warning->choices()), (QStringList{u"Cancel"_s, u"Publish Anyway"_s}));
    // No layout surrounds the warning, so it gets the height for its width by hand before its
    // buttons are clicked.
    warning->resize(320, warning->heightForWidth(320));
    warning->show();
    QTest::mouseClick(button(*warning->choices(), u"Publish Anyway"_s), Qt::LeftButton);
    EXPECT_FALSE(controller->publishAsking());
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].first, u"Publish"_s);

    // The focus: three choices, the last ending the focus in the same write.
    tasks.focus.insert(draft.file);
    // The recorded write changed neither the draft value nor the library's tasks, so asking again
    // finds the one open task as well as the focus.
    controller->askToPublish(draft);
    warning.reset(PublishWarning::asking(draft, *controller));
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->sentence()->text(),
              u"1 task still open in this post. This post is the focus."_s);
    EXPECT_EQ(buttonTitles(*warning->choices()),
              (QStringList{u"Publish As Is"_s, u"Cancel"_s, u"Publish and End Focus"_s}));
    warning->show();
    // Cancel takes the question back and writes nothing: the count stays at 1.
    QTest::mouseClick(button(*warning->choices(), u"Cancel"_s), Qt::LeftButton);
    EXPECT_FALSE(controller->publishAsking());
    EXPECT_EQ(library.writes.size(), 1u);
    controller->askToPublish(draft);
    warning.reset(PublishWarning::asking(draft, *controller));
    warning->show();
    // Ending the focus must not cost a write of its own: the count goes from 1 to 2, not to 3.
    QTest::mouseClick(button(*warning->choices(), u"Publish and End Focus"_s), Qt::LeftButton);
    EXPECT_FALSE(controller->publishAsking());
    ASSERT_EQ(library.writes.size(), 2u);
    EXPECT_EQ(library.writes[1].first, u"Publish"_s);

    // A draft without either publishes at once, and its page does not open.
    controller->setDetail(std::nullopt);
    PostRow* other = rowOf(plain, site);
    other->header()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(other->header(), Qt::Key_Menu);
    ASSERT_TRUE(other->openMenu());
    named(*other->openMenu(), u"Publish"_s)->trigger();
    EXPECT_FALSE(controller->detail());
    EXPECT_FALSE(controller->publishAsking());
    EXPECT_EQ(library.writes.size(), 3u);
}

TEST_F(PostRows, RefusalLineUnderItsOwnPostWithOneWayOut)
{
    const Post draft = post(u"r"_s, u"blog/trip.md"_s, u"Trip"_s, true);
    const Post other = post(u"r"_s, u"blog/other.md"_s, u"Other"_s, true);
    const HugoSite site = siteOf(SiteSystem::hugo, {draft, other});
    PostRow* row = rowOf(draft, site);
    PostRow* neighbour = rowOf(other, site);
    EXPECT_FALSE(row->refusal());

    struct Case {
        std::optional<RootPath> open;
        bool settings;
        QStringList choices;
    };
    // A file to open wins over the settings when both are given, and with neither there is no
    // button to click.
    const Case cases[] = {
        {draft.file, true, {u"Open trip.md"_s}},
        {std::nullopt, true, {u"Open Settings…"_s}},
        {std::nullopt, false, {}},
    };
    for (const Case& c : cases) {
        RefusalText text;
        text.message = u"The folder is gone."_s;
        text.detail = u"No such file"_s;
        text.open = c.open;
        text.openSettings = c.settings;
        // The row shows the refusal without a turn of the event loop, and it is matched by file,
        // so the neighbour stays as it is.
        controller->setRefusal(PostsController::PostRefusal{draft.file, text});
        ASSERT_TRUE(row->refusal());
        EXPECT_FALSE(neighbour->refusal());
        EXPECT_EQ(row->refusal()->message()->text(), text.message);
        EXPECT_EQ(row->refusal()->detail()->text(), u"No such file"_s);
        ChoiceRow* choices = row->refusal()->choices();
        EXPECT_EQ(choices ? buttonTitles(*choices) : QStringList(), c.choices);
        if (choices) QTest::mouseClick(choices->buttons().front(), Qt::LeftButton);
    }
    EXPECT_EQ(openedFiles, QStringList{u"blog/trip.md"_s});
    EXPECT_EQ(settingsTabs, std::vector<SettingsTab>{SettingsTab::folders});
    // The next post action clears it, and the line goes.
    controller->askToPublish(other);
    EXPECT_FALSE(row->refusal());
}

// A draft whose page is built shows as a live draft once its site's one check has run; the
// check is made once for the site, not once per row, and again when the build output changes.
TEST_F(PostRows, LiveDraftsAreCheckedOncePerSiteOffTheInterfaceThread)
{
    const Post first = post(u"r"_s, u"blog/content/posts/a.md"_s, u"A"_s, true);
    Post second = post(u"r"_s, u"blog/content/posts/b.md"_s, u"B"_s, true);
    Post published = post(u"r"_s, u"blog/content/posts/c.md"_s, u"C"_s, false);
    // built is post A with its page path. An index.html is then written under posts/a/ and
    // posts/c/ but not under posts/b/, so A is a live draft, B a plain draft and C published.
    Post built = first;
    built.pagePath = u"posts/a/"_s;
    second.pagePath = u"posts/b/"_s;
    published.pagePath = u"posts/c/"_s;
    const HugoSite site = siteOf(SiteSystem::hugo, {built, second, published});
    write(u"r"_s, u"blog/public/posts/a/index.html"_s, "<html>");
    write(u"r"_s, u"blog/public/posts/c/index.html"_s, "<html>");

    // The rows get their answer from this checker, reached through the controller they share. With
    // a check per row the count below would be 3.
    PostRowLiveDrafts& live = PostRowLiveDrafts::of(*controller);
    PostRow* a = rowOf(built, site);
    PostRow* b = rowOf(second, site);
    PostRow* c = rowOf(published, site);
    // The check runs off the interface thread, so the names may be compared only after it has come
    // back.
    EXPECT_TRUE(QTest::qWaitFor([&] { return live.isCurrent(site); }));
    EXPECT_EQ(live.checks(), 1);
    EXPECT_EQ(a->header()->accessibleName(), u"Live draft: A"_s);
    EXPECT_EQ(b->header()->accessibleName(), u"Draft: B"_s);
    EXPECT_EQ(c->header()->accessibleName(), u"Published: C"_s);

    // Swaps the built pages of A and B. The signal reports the changed build output and leads to
    // the second check, and the rows made earlier must then take on the new names.
    QFile::remove(library.base + u"/r/blog/public/posts/a/index.html"_s);
    write(u"r"_s, u"blog/public/posts/b/index.html"_s, "<html>");
    emit library.builtChangesChanged();
    EXPECT_TRUE(QTest::qWaitFor([&] { return live.isCurrent(site); }));
    EXPECT_EQ(live.checks(), 2);
    EXPECT_EQ(a->header()->accessibleName(), u"Draft: A"_s);
    EXPECT_EQ(b->header()->accessibleName(), u"Live draft: B"_s);
}

// The rows and the warning in both palettes, for a person to look at; only with QUORLEN_SHOTS
// naming a folder.
TEST_F(PostRows, RowShots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    // Without a folder the test is reported as skipped, not as passed.
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    // Together the posts show a long title with an open-task chip, section and date, a long note
    // beside the focus chip, a bare title and a published post.
    Post trip =
        post(u"r"_s, u"blog/content/posts/trip.md"_s, u"A Long Walk Along The Coast"_s, true);
    trip.section = u"posts"_s;
    trip.date = QDateTime(QDate(2024, 5, 1), QTime(9, 0), calendar.timeZone);
    Post noted = post(u"r"_s, u"blog/noted.md"_s, u"Notes on the trip"_s, true);
    noted.note = u"Needs the photos from the second day and a better ending"_s;
    Post live = post(u"r"_s, u"blog/live.md"_s, u"Built already"_s, true);
    Post done = post(u"r"_s, u"blog/done.md"_s, u"Published one"_s, false);
    done.section = u"posts"_s;
    done.date = QDateTime(QDate(2023, 11, 2), QTime(9, 0), calendar.timeZone);
    const HugoSite site = siteOf(SiteSystem::hugo, {trip, noted, live, done});
    openTasks(trip, 2);
    tasks.focus.insert(noted.file);
    for (const auto look : {Preferences::Appearance::light, Preferences::Appearance::dark}) {
        QuorlenApp::applyAppearance(look);
        // A fresh sheet per look means that its widgets are made after the look is set. It fills
        // its own background so that the picture has the palette's colour behind the rows.
        QWidget sheet;
        sheet.setAutoFillBackground(true);
        auto* rows = new QVBoxLayout(&sheet);
        for (const Post& each : {trip, noted, live, done})
            rows->addWidget(new PostRow(each, site, *controller, *state, &sheet));
        RefusalText text;
        text.message = u"Couldn't publish it: the file changed."_s;
        text.open = trip.file;
        // Set after the rows exist, so the line has to appear in a row already laid out. It is
        // cleared at the end of the pass so that the next sheet starts without it.
        controller->setRefusal(PostsController::PostRefusal{trip.file, text});
        // Made directly, with 2 open tasks and the focus, so it needs no question pending in the
        // controller.
        rows->addWidget(new PublishWarning(trip, *controller, 2, true, &sheet));
        sheet.resize(360, sheet.heightForWidth(360));
        sheet.show();
        QApplication::processEvents();
        const QString name = look == Preferences::Appearance::dark ? u"dark"_s : u"light"_s;
        // The folder must exist already: saving a picture does not create it, and the check then
        // fails.
        EXPECT_TRUE(sheet.grab().save(folder + u"/post-rows-"_s + name + u".png"_s));
        controller->setRefusal(std::nullopt);
    }
}

}  // namespace
}  // namespace quorlen
