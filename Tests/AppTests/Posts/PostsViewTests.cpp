/*
 * Tests of the Posts tab run against real widgets: the page with its site cards, menus,
 * suggestions and notes, and the shelf cards and document rows for written notes. A test fills the
 * fake library with sites, sometimes swaps in an edited snapshot, and then makes the page with
 * view(). Clicks and key presses go to the widgets, and the outcome is read from the panel state,
 * the controller or lists that record what was opened, hidden or chosen. After a change of scope,
 * filter or query the page has to be rebuilt with settle(), and cards are fetched again, because
 * those held from before belong to the earlier build. Time-dependent steps either wait on the
 * event loop or advance stepped timers by hand.
 */
#include "PostsFixture.h"

#include "../Panel/SteppedTimers.h"
#include "Cards/ChoiceRow.h"
#include "Cards/IconButton.h"
#include "Cards/SuggestionCard.h"
#include "Cards/YearRow.h"
#include "Model/JsonSettingsFormat.h"
#include "Panel/Clickable.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/PanelState.h"
#include "Panel/PlatformWording.h"
#include "Posts/DocRow.h"
#include "Posts/PostsView.h"
#include "Posts/PostsViewShelf.h"
#include "Posts/ShelfName.h"
#include "Posts/SiteCard.h"
#include "Posts/SiteDetails.h"
#include "Posts/SiteMenu.h"
#include "Posts/SiteName.h"
#include "Preview/PreviewRow.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"
#include "Shell/PostsTab.h"
#include "TaskRows/AddTaskButton.h"
#include "Today/EmptyNote.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// The Posts tab's page over the controller's fakes, with stand-in post rows and form, in a
// window 380 wide.
class PostsViewTest : public support::PostsTest {
protected:
    // The base fixture is set up first, since the steps here use its data folder and controller.
    // The state comes before the tab, which is wired to both, and the callbacks look up the tab
    // when they are called.
    void SetUp() override
    {
        PostsTest::SetUp();
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"panel.json"_s))),
            timers);
        state->setTab(PanelState::Tab::posts);
        tab = PostsTab::wired(*controller, *state);
        // The Posts tab answers for its own kind, and other kinds get no place. The scopeAt
        // callback below follows the same rule in the other direction, from a place to a title.
        state->placeOf = [this](PanelState::TabKind kind, const QString& title) {
            return kind == PanelState::TabKind::posts ? tab->placeOf(title) : std::nullopt;
        };
        state->scopeAt = [this](PanelState::TabKind kind, const RootPath& place) {
            return kind == PanelState::TabKind::posts ? tab->scopeAt(place) : std::nullopt;
        };
        state->showSiteSettings = [this](const RootPath& site) { settingsOf << site.path; };
        // The lambda reads the reduce field at the moment it is asked, so a test can switch motion
        // on halfway through.
        MotionEnvironment::set(&host, timers, [this] { return reduce; });
        host.resize(380, 700);
    }

    // Makes a new page from the current library and state, so sites and snapshots are set before
    // the call. The returned reference lasts until the next call, which replaces the page.
    PostsView& view()
    {
        PostsViewParts parts;
        // A plain label stands in for a post row. Its object name is what rows() searches for and
        // its text is the post's title, so tests can compare titles without the real row.
        parts.postRow = [](const Post& post, const HugoSite&, QWidget* parent) {
            auto* row = new QLabel(post.title, parent);
            row->setObjectName(u"postRow"_s);
            return row;
        };
        parts.newPostForm = [](const HugoSite& site, QWidget* parent) {
            auto* form = new QLabel(u"form for "_s + site.name, parent);
            form->setObjectName(u"newPostForm"_s);
            return form;
        };
        shown = std::make_unique<PostsView>(
            PostsView::Sources{*controller,
                               *state,
                               [] { return false; },
                               [] { return false; },
                               [this](const RootPath& folder) { dismissed << folder.path; },
                               parts,
                               {},
                               {},
                               {}},
            &host);
        shown->resize(host.size());
        host.show();
        return *shown;
    }

    // Waits for the page to be made again after a change.
    void settle() { shown->rebuildNow(); }

    // `published` posts, `perYear` of them in each year from 2024 back.
    static HugoSite site(const QString& name, int published, int drafts = 0,
                         std::optional<QUrl> base = {}, int perYear = 2)
    {
        // The site's path is its name in lower case under the root "r", so "Notes" lies at
        // "notes". Tests that compare paths rely on this.
        HugoSite made;
        made.ref = RootPath{u"r"_s, name.toLower()};
        made.name = name;
        made.baseURL = std::move(base);
        // Drafts go in ahead of the published posts, so posts[0] is "Draft 0" whenever there are
        // drafts. The test of built drafts depends on these indexes.
        for (int at = 0; at < drafts; ++at)
            made.posts.push_back(post(u"r"_s, made.ref.path + u"/d"_s + QString::number(at),
                                      u"Draft "_s + QString::number(at), true));
        for (int at = 0; at < published; ++at) {
            Post one = post(u"r"_s, made.ref.path + u"/p"_s + QString::number(at),
                            u"Post "_s + QString::number(at), false);
            // Integer division puts perYear posts into a year before stepping back: with 5 posts
            // at 2 a year the years are 2024, 2024, 2023, 2023, 2022. perYear must not be zero.
            // Noon on 1 June keeps the year the same in any local time zone.
            one.date = QDateTime(QDate(2024 - at / perYear, 6, 1), QTime(12, 0), QTimeZone::utc());
            made.posts.push_back(one);
        }
        return made;
    }

    static QStringList rows(const QWidget& card)
    {
        QStringList titles;
        for (const QLabel* row : card.findChildren<QLabel*>(u"postRow"_s)) titles << row->text();
        return titles;
    }

    // Shared by the panel state and the motion settings, and declared first so that it is
    // destroyed after the members that were given it.
    support::SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    std::unique_ptr<PostsTab> tab;
    QWidget host;
    // The page is also a child of host. Declared after host, it is destroyed first and leaves its
    // parent's child list; in the opposite order host would delete it and this pointer would
    // delete it again.
    std::unique_ptr<PostsView> shown;
    // Paths of the folders whose suggestion was turned down, in the order the page reported them.
    QStringList dismissed;
    QStringList settingsOf;
    bool reduce = true;
};

// Starts from the list of all sites, where a card is cut short, and follows the More button to the
// page of one site.
TEST_F(PostsViewTest, MoreShowsTheSiteAloneByYearWithItsDetails)
{
    library.setSites({site(u"Notes"_s, 5, 1), site(u"Tiny"_s, 3)});
    PostsView& page = view();
    ASSERT_EQ(page.shows(), PostsView::Shows::all);
    auto cards = page.siteCards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->sectionTitles(), (QStringList{u"Drafts"_s, u"Published"_s}));
    // The draft is shown along with three of the five published posts, which leaves two behind the
    // More button. Tiny has exactly three posts, so nothing is left over and it gets no button.
    EXPECT_EQ(rows(*cards[0]), (QStringList{u"Draft 0"_s, u"Post 0"_s, u"Post 1"_s, u"Post 2"_s}));
    EXPECT_EQ(cards[1]->moreButton(), nullptr);
    QuietButton* more = cards[0]->moreButton();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->toolTip(), u"Show all of Notes's posts"_s);
    EXPECT_EQ(page.yearRow(), nullptr);

    QTest::mouseClick(more, Qt::LeftButton);
    EXPECT_EQ(state->scope(PanelState::Tab::posts), u"Notes"_s);
    // The click changes the scope in the state; the rebuild then turns that into a page with one
    // card, so the cards are read again below.
    settle();
    ASSERT_EQ(page.shows(), PostsView::Shows::site);
    cards = page.siteCards();
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0]->everything());
    EXPECT_EQ(cards[0]->moreButton(), nullptr);
    EXPECT_NE(cards[0]->details(), nullptr);
    // On its own page the Published section gives way to years. Five posts at two a year reach
    // back to 2022, and with the one draft that makes the six rows checked next.
    EXPECT_EQ(cards[0]->sectionTitles(),
              (QStringList{u"Drafts"_s, u"2024"_s, u"2023"_s, u"2022"_s}));
    EXPECT_EQ(rows(*cards[0]).size(), 6);
    ASSERT_NE(page.yearRow(), nullptr);
    EXPECT_EQ(page.yearRow()->shown().size() > 0, true);
}

// The same name widget has three behaviours: in the list it picks the site, on the site's own page
// it opens the live address, and without an address it is plain text.
TEST_F(PostsViewTest, TheSiteNameScopesInTheListAndOpensTheLiveSiteAlone)
{
    library.setSites(
        {site(u"Notes"_s, 2, 0, QUrl(u"https://notes.example/"_s)), site(u"Plain"_s, 2)});
    view();
    SiteName* name = shown->siteCards()[0]->name();
    EXPECT_EQ(name->toolTip(), u"Show every post"_s);
    EXPECT_EQ(name->accessibleRole(), QAccessible::Button);
    EXPECT_EQ(name->spokenName(), u"Notes"_s);
    QTest::mouseMove(name, name->rect().center());
    // Hovering is handled through the event loop, so the underline is waited for instead of being
    // checked straight after the move.
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->underlined(); }, 1000));
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(state->scope(PanelState::Tab::posts), u"Notes"_s);

    settle();
    name = shown->siteCards()[0]->name();
    EXPECT_EQ(name->toolTip(), u"Open https://notes.example/"_s);
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{u"front https://notes.example/"_s});

    // Plain has no base address. Its name loses the tooltip and the button role, and the click
    // must leave both the opened list, still one entry long, and the scope as they were.
    state->setScope(u"Plain"_s);
    settle();
    name = shown->siteCards()[0]->name();
    EXPECT_TRUE(name->toolTip().isEmpty());
    EXPECT_EQ(name->accessibleRole(), QAccessible::StaticText);
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(state->scope(PanelState::Tab::posts), u"Plain"_s);
}

// Flattens a menu into text for comparison: a separator becomes "-" and a disabled action is put
// in square brackets, so one list checks order, grouping and enabled state together.
QStringList entries(const QMenu& menu)
{
    QStringList shown;
    for (const QAction* action : menu.actions())
        shown << (action->isSeparator() ? u"-"_s
                  : action->isEnabled() ? action->text()
                                        : u'[' + action->text() + u']');
    return shown;
}

TEST_F(PostsViewTest, TheSiteMenuForEachKindOfSite)
{
    HugoSite blog = site(u"Blog"_s, 1, 0, QUrl(u"https://blog.example/"_s));
    HugoSite fixed = site(u"Fixed"_s, 1);
    fixed.system = SiteSystem::markdown;
    HugoSite away = site(u"Away"_s, 1);
    // This root differs from the "r" of the other sites. The menu expected for this site below has
    // no entries to open or reveal the folder, just the two about its place in the tab.
    away.ref.root = u"gone"_s;
    away.chosenBlog = true;
    library.setSites({blog, fixed, away});
    // The snapshot is copied, changed and put back as the current one. This has to follow
    // setSites, because the copy takes over the sites set there.
    auto snapshot = std::make_shared<IndexSnapshot>(*library.current);
    snapshot->setConfigBlogs({fixed.ref});
    library.current = snapshot;
    view();
    const auto cards = shown->siteCards();
    ASSERT_EQ(cards.size(), 3u);
    const QString folder = PlatformWording::showInFolder();
    // The cards do not follow the order given to setSites: Away comes first, then Blog, then
    // Fixed, hence the indexes 1, 2 and 0 in these checks.
    EXPECT_EQ(entries(*cards[1]->name()->menu()),
              (QStringList{u"Open in Zed"_s, u"Open With"_s, folder, u"Open blog.example"_s, u"-"_s,
                           u"Hide Posts"_s}));
    // The site named in the config has a disabled last entry that says where the choice comes
    // from, whereas Away, marked as chosen, can be undone with "Stop Treating as Blog".
    EXPECT_EQ(entries(*cards[2]->name()->menu()),
              (QStringList{u"Open"_s, u"Open With"_s, folder, u"-"_s, u"Hide Posts"_s,
                           u"[A Blog in .quorlen.toml]"_s}));
    EXPECT_EQ(entries(*cards[0]->name()->menu()),
              (QStringList{u"Hide Posts"_s, u"Stop Treating as Blog"_s}));

    // Hiding the site the tab shows goes back to all sites first; hiding another keeps the scope.
    state->setScope(u"Blog"_s);
    settle();
    auto menu = shown->siteCards()[0]->name()->menu();
    menu->actions().last()->trigger();
    EXPECT_EQ(state->scope(PanelState::Tab::posts), u"All sites"_s);
    EXPECT_FALSE(controller->isShown(blog));
    state->setScope(u"Fixed"_s);
    // The menu is made straight from the site, without a card. Its last entry is "Stop Treating as
    // Blog", so triggering it records a choice of false for Away, and the scope stays on Fixed.
    auto other = SiteMenu::make(away, *controller, *state);
    other->actions().last()->trigger();
    EXPECT_EQ(state->scope(PanelState::Tab::posts), u"Fixed"_s);
    ASSERT_EQ(library.blogChoices.size(), 1u);
    EXPECT_EQ(library.blogChoices[0].first, away.ref);
    EXPECT_FALSE(library.blogChoices[0].second);
}

// Suggestions wait below the posts and give way to any query, even one of spaces, while the
// "Nothing matches." note depends on whether a card is left.
TEST_F(PostsViewTest, ASearchThatShowsNoCardSaysSoAndHidesSuggestions)
{
    HugoSite hidden = site(u"Hidden"_s, 1);
    library.setSites({site(u"Notes"_s, 2), hidden});
    auto snapshot = std::make_shared<IndexSnapshot>(*library.current);
    snapshot->setBlogSuggestions({BlogSuggestion{RootPath{u"r"_s, u"diary"_s}, 12, 7, false}});
    library.current = snapshot;
    // Hiding the site turns it into an offer: the page then has two suggestion cards, the blog
    // suggestion first and the hidden site second.
    controller->hide(hidden);
    view();
    EXPECT_EQ(shown->note(), std::nullopt);
    ASSERT_EQ(shown->suggestionCards().size(), 2u);
    EXPECT_EQ(shown->suggestionCards()[1]->objectName(), u"hiddenSiteCard"_s);

    struct Case {
        QString query;
        std::optional<QString> note;
        size_t cards, suggestions;
    };
    // The rows run in turn on one page, so the last one also proves that both suggestions return
    // once the query is empty. "zebra" matches no title, yet the site's card stays and no note
    // appears.
    const Case cases[] = {
        {u"zebra"_s, std::nullopt, 1, 0},
        {u"  "_s, std::nullopt, 1, 0},
        {u"post 1"_s, std::nullopt, 1, 0},
        {QString(), std::nullopt, 1, 2},
    };
    for (const Case& c : cases) {
        state->setQuery(c.query);
        settle();
        EXPECT_EQ(shown->note(), c.note) << c.query.toStdString();
        EXPECT_EQ(shown->siteCards().size(), c.cards) << c.query.toStdString();
        EXPECT_EQ(shown->suggestionCards().size(), c.suggestions) << c.query.toStdString();
    }

    // With no card left for the search, it says so though suggestions and hidden sites wait.
    state->setPostsShow(PanelState::PostsShow::docs);
    state->setQuery(u"zebra"_s);
    settle();
    EXPECT_EQ(shown->note(), u"Nothing matches."_s);
    EXPECT_TRUE(shown->suggestionCards().empty());
    state->setQuery(QString());
    settle();
    EXPECT_EQ(shown->note(), std::nullopt);
    // The filter goes back to both before the suggestion cards are used again below.
    state->setPostsShow(PanelState::PostsShow::both);
    settle();

    // The answers of a blog suggestion.
    SuggestionCard* blog = shown->suggestionCards()[0];
    QTest::mouseClick(blog, Qt::LeftButton);
    ASSERT_TRUE(blog->open());
    // The button list is taken once before the loop, so the clicks do not depend on what the row
    // holds afterwards. Between them the answers report one dismissal and one choice of true for
    // "diary".
    for (QAbstractButton* choice : blog->choiceRow()->findChildren<QAbstractButton*>())
        QTest::mouseClick(choice, Qt::LeftButton);
    EXPECT_EQ(dismissed, QStringList{u"diary"_s});
    ASSERT_EQ(library.blogChoices.size(), 1u);
    EXPECT_EQ(library.blogChoices[0].first.path, u"diary"_s);
    EXPECT_TRUE(library.blogChoices[0].second);
}

// Opening the form goes through the controller: the button marks the site as the one being
// composed for, and the next build places the form in its card.
TEST_F(PostsViewTest, TheNewPostButtonOpensTheFormAtTheTopOfTheDrafts)
{
    library.setSites({site(u"Notes"_s, 1)});
    view();
    AddTaskButton* add = shown->siteCards()[0]->newPostButton();
    EXPECT_EQ(add->help(), u"New Post in Notes"_s);
    add->setFocus();
    QTest::keyClick(add, Qt::Key_Space);
    EXPECT_EQ(controller->composing(), library.current->sites()[0].ref);
    settle();
    SiteCard* card = shown->siteCards()[0];
    // The site has no drafts, so the Drafts section is there just to hold the form.
    EXPECT_EQ(card->sectionTitles(), (QStringList{u"Drafts"_s, u"Published"_s}));
    EXPECT_TRUE(card->newPostButton()->isOpen());
    ASSERT_NE(card->findChild<QLabel*>(u"newPostForm"_s), nullptr);
    EXPECT_EQ(card->findChild<QLabel*>(u"newPostForm"_s)->text(), u"form for Notes"_s);
}

// The details block belongs to the page of a single site, so the scope is set before the page is
// made. Folding empties its rows, but the gear in it still works.
TEST_F(PostsViewTest, SiteDetailsFoldAndLeadToTheSiteSettings)
{
    HugoSite notes = site(u"Notes"_s, 1, 0, QUrl(u"http://notes.example:8080/blog/"_s));
    notes.configFile = u"hugo.toml"_s;
    notes.contentDir = u"/content/"_s;
    library.setSites({notes});
    state->setScope(u"Notes"_s);
    view();
    SiteDetails* details = shown->siteCards()[0]->details();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->rowLabels(),
              (QStringList{u"Folder"_s, u"Config"_s, u"Live"_s, u"Preview"_s}));
    ASSERT_NE(details->previewRow(), nullptr);
    EXPECT_EQ(details->previewRow()->texts(), QStringList{u"Not running"_s});
    QTest::mouseClick(details->header(), Qt::LeftButton);
    EXPECT_FALSE(details->isOpen());
    EXPECT_TRUE(details->rowLabels().isEmpty());
    QTest::mouseClick(details->gear(), Qt::LeftButton);
    EXPECT_EQ(settingsOf, QStringList{u"notes"_s});

    // The fold outlives the card: back to all sites and to the site again.
    state->setScope(u"All sites"_s);
    settle();
    EXPECT_EQ(shown->siteCards()[0]->details(), nullptr);
    state->setScope(u"Notes"_s);
    settle();
    EXPECT_FALSE(shown->siteCards()[0]->details()->isOpen());

    // A request to show the server details opens it.
    state->showServerDetails(u"Notes"_s, notes.ref);
    settle();
    // The card is fetched anew on each try, because a rebuild during the wait would leave an
    // earlier pointer dangling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown->siteCards()[0]->details()->isOpen(); }, 2000));
    EXPECT_FALSE(state->serverDetailsAsk().has_value());
}

// 2000 posts at 500 a year cover 2024 to 2021, which is enough to tell rows made on demand from a
// card that makes them all at once.
TEST_F(PostsViewTest, ALongSiteMakesItsRowsAsTheyComeNear)
{
    library.setSites({site(u"Long"_s, 2000, 0, std::nullopt, 500)});
    state->setScope(u"Long"_s);
    PostsView& page = view();
    SiteCard* card = page.siteCards()[0];
    // What shows and a page more is made, not the whole site.
    const int first = card->realisedRows();
    EXPECT_GE(first, SiteCard::firstRows);
    EXPECT_LE(first, SiteCard::firstRows + SiteCard::moreRows);
    EXPECT_EQ(rows(*card).size(), first);
    QScrollBar* bar = page.scroll()->verticalScrollBar();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The bar is pushed to its end on every try, since the maximum grows as more rows are
            // made and the layout catches up.
            bar->setValue(bar->maximum());
            return card->realisedRows() > first;
        },
        2000));
    EXPECT_LT(card->realisedRows(), 2000);
    ASSERT_NE(page.yearRow(), nullptr);

    // Jumping to the oldest year makes the rows up to it and scrolls it to the top.
    page.jump(u"2021"_s);
    ItemSection* last = card->findChild<ItemSection*>(u"year-2021"_s);
    ASSERT_NE(last, nullptr);
    // The posts of 2021 start at index 1500, so reaching that section means at least 1501 rows
    // have been made.
    EXPECT_GT(card->realisedRows(), 1500);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The section's top, measured in the scrolled content, is the same number as the bar's
            // value when the section sits at the top of the view.
            return page.scroll()->verticalScrollBar()->value() ==
                   last->mapTo(page.scroll()->widget(), QPoint(0, 0)).y();
        },
        2000));

    // With motion the list springs there.
    reduce = false;
    ItemSection* newest = card->findChild<ItemSection*>(u"year-2024"_s);
    ASSERT_NE(newest, nullptr);
    const int top = newest->mapTo(page.scroll()->widget(), QPoint(0, 0)).y();
    const int before = page.scroll()->verticalScrollBar()->value();
    page.jump(u"2024"_s);
    // Right after the jump the position has not changed, because the spring moves with the stepped
    // timers and no time has passed yet.
    EXPECT_EQ(page.scroll()->verticalScrollBar()->value(), before);
    timers.advance(std::chrono::milliseconds(100));
    const int midway = page.scroll()->verticalScrollBar()->value();
    // Going from 2021 back up to 2024 lowers the value, so partway it lies below the start and
    // above the target. After 600 milliseconds in all it rests exactly on the target.
    EXPECT_LT(midway, before);
    EXPECT_GT(midway, top);
    timers.advance(std::chrono::milliseconds(500));
    EXPECT_EQ(page.scroll()->verticalScrollBar()->value(), top);

    // In the list of all sites the same site makes three rows.
    state->setScope(u"All sites"_s);
    settle();
    EXPECT_EQ(rows(*page.siteCards()[0]).size(), 3);
}

// A draft counts as live when its built page exists, not merely because it has a page path.
TEST_F(PostsViewTest, ABuiltDraftIsALiveDraftAndTheNameOpensTheMenuFromTheKeyboard)
{
    HugoSite notes = site(u"Notes"_s, 1, 2);
    notes.posts[0].pagePath = u"/posts/d0/"_s;
    notes.posts[1].pagePath = u"/posts/d1/"_s;
    // Both drafts have a page path, but a built file is written for the first one alone:
    // "/posts/d0/" becomes posts/d0/index.html under the site's public folder. Draft 1 therefore
    // stays under Drafts.
    write(u"r"_s, u"notes/public/posts/d0/index.html"_s, "<p>built</p>");
    library.setSites({notes});
    view();
    SiteCard* card = shown->siteCards()[0];
    EXPECT_EQ(card->sectionTitles(), (QStringList{u"Live drafts"_s, u"Drafts"_s, u"Published"_s}));
    EXPECT_EQ(rows(*card), (QStringList{u"Draft 0"_s, u"Draft 1"_s, u"Post 0"_s}));
    state->setPostsShow(PanelState::PostsShow::live);
    settle();
    EXPECT_EQ(shown->siteCards()[0]->sectionTitles(), QStringList{u"Live drafts"_s});

    SiteName* name = shown->siteCards()[0]->name();
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(entries(*menu).contains(u"Hide Posts"_s));
    // An open popup takes the mouse and keyboard, so it is closed before the test ends.
    menu->close();
}

// Without a snapshot the page has a note in place of cards, and which note it is depends on
// whether there are folders to read.
TEST_F(PostsViewTest, NotesBeforeAnythingIsRead)
{
    library.current = nullptr;
    view();
    EXPECT_EQ(shown->note(), u"Reading your folders…"_s);
    EXPECT_TRUE(shown->siteCards().empty());

    // This local flag hides the fixture's list of the same name for the rest of the test.
    bool opened = false;
    state->showSettings = [&opened] { opened = true; };
    // The first callback now answers true, and the page asks for a folder instead of saying that
    // it is reading, though the library still has no snapshot.
    auto none = std::make_unique<PostsView>(
        PostsView::Sources{
            *controller, *state, [] { return true; }, [] { return false; }, {}, {}, {}, {}, {}},
        &host);
    EXPECT_EQ(none->note(), u"Add a folder to see its posts."_s);
    auto* note = none->findChild<EmptyNote*>();
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->actionButton(), nullptr);
    EXPECT_EQ(note->actionButton()->text(), u"Open Settings…"_s);
    // The host is already visible, and a child added to a visible parent stays hidden until it is
    // shown itself. The click needs a visible button.
    none->show();
    QTest::mouseClick(note->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(opened);
}

// Sites and blog suggestions inside the folder of the site shown become offers on its page,
// whether or not they were hidden.
TEST_F(PostsViewTest, ASiteAloneOffersTheSitesAndBlogsInsideItsFolder)
{
    HugoSite outer = site(u"Outer"_s, 2);
    HugoSite notes = site(u"Notes"_s, 1);
    notes.ref.path = u"outer/notes"_s;
    notes.system = SiteSystem::markdown;
    notes.nestedIn = outer.ref;
    HugoSite demo = site(u"Demo"_s, 3);
    demo.ref.path = u"outer/themes/demo"_s;
    demo.nestedIn = outer.ref;
    library.setSites({outer, notes, demo});
    auto snapshot = std::make_shared<IndexSnapshot>(*library.current);
    // "outer/diary" lies inside the site's folder and "elsewhere" does not, so one of the two
    // suggestions is offered. With the two nested sites that makes three cards.
    snapshot->setBlogSuggestions({BlogSuggestion{RootPath{u"r"_s, u"outer/diary"_s}, 3, 3, false},
                                  BlogSuggestion{RootPath{u"r"_s, u"elsewhere"_s}, 3, 3, false}});
    library.current = snapshot;
    controller->hide(notes);
    state->setScope(u"Outer"_s);
    view();
    QStringList texts;
    for (SuggestionCard* card : shown->suggestionCards()) texts << card->textLabel()->text();
    ASSERT_EQ(texts.size(), 3);
    // In the controller's site order, each named by its path inside the site's folder.
    EXPECT_TRUE(texts[0].contains(u"themes/demo"_s)) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith(u" is a Hugo site inside outer"_s));
    EXPECT_TRUE(texts[1].contains(u"notes"_s)) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith(u" is a blog inside outer"_s));
    EXPECT_TRUE(texts[2].contains(u"diary"_s)) << texts[2].toStdString();
    // Index 1 is the hidden Notes blog. Its opened card explains why it is not showing, with the
    // count of its one post.
    SuggestionCard* first = shown->suggestionCards()[1];
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(first->open());
    const QStringList labels = [&] {
        QStringList all;
        for (const QLabel* label : first->findChildren<QLabel*>()) all << label->text();
        return all;
    }();
    EXPECT_TRUE(
        labels.contains(u"You made it a blog and hid its 1 post. They can show here again."_s))
        << labels.join(u" | "_s).toStdString();
    // A search leaves the offers out.
    state->setQuery(u"post"_s);
    settle();
    EXPECT_TRUE(shown->suggestionCards().empty());
}

// A written note or draft in the project's app/notes folder, named after its title. Its modified
// date at noon on 1 June decides the year it is listed under.
WrittenDoc written(const QString& title, bool draft, int year)
{
    WrittenDoc made;
    made.file = RootPath{u"r"_s, u"app/notes/"_s + title + u".md"_s};
    made.title = title;
    made.isDraft = draft;
    made.modified = QDateTime(QDate(year, 6, 1), QTime(12, 0), QTimeZone::utc());
    return made;
}

// The shelf card through real clicks: "More" and the name pick the project, a row opens its
// file, and on the project's own page the name is a plain heading over the years.
TEST_F(PostsViewTest, AShelfCardPicksItsProjectFromMoreOrItsNameAndARowOpensItsFile)
{
    const RootPath project{u"r"_s, u"app"_s};
    // Ties the name "App" to the project's folder, the place that the picks below are expected to
    // yield.
    tasks.named = {{u"App"_s, TaskList::Scope::of(project)}};
    const PostsController::Shelf shelf{
        project,
        u"App"_s,
        {written(u"Plan"_s, true, 2024), written(u"A"_s, false, 2024), written(u"B"_s, false, 2024),
         written(u"C"_s, false, 2023), written(u"D"_s, false, 2023)}};
    // Clicks near the left edge at half height instead of in the centre, which in a wide widget
    // could lie beyond its text.
    const auto click = [](QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    };
    host.show();
    {
        state->setScope(u"All sites"_s);
        auto* listed = new PostsViewShelf(shelf, *controller, *state, false, &host);
        // The host has no layout, so the card is given a size by hand before it is clicked.
        listed->resize(360, listed->sizeHint().height());
        listed->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        EXPECT_EQ(listed->sectionTitles(), (QStringList{u"Drafts"_s, u"Notes"_s}));
        QStringList spoken;
        for (const DocRow* row : listed->rows()) spoken << row->accessibleName();
        // The draft and the first three notes are listed. The fourth note, D, is left for the More
        // button.
        EXPECT_EQ(spoken,
                  (QStringList{u"Draft: Plan"_s, u"Note: A"_s, u"Note: B"_s, u"Note: C"_s}));
        QuietButton* more = listed->moreButton();
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->toolTip(), u"Show all of App"_s);
        EXPECT_NE(more->focusPolicy(), Qt::NoFocus);
        click(more);
        EXPECT_EQ(state->pick(), project);

        // Going back to all sites clears the pick, so the next check can pass only through the
        // click on the name.
        state->setScope(u"All sites"_s);
        ASSERT_EQ(state->pick(), std::nullopt);
        ShelfName* name = listed->name();
        EXPECT_EQ(name->toolTip(), u"Show every one"_s);
        EXPECT_EQ(name->accessibleRole(), QAccessible::Button);
        click(name);
        EXPECT_EQ(state->pick(), project);

        // Row 0 is the draft, so row 1 is note A.
        click(listed->rows()[1]);
        EXPECT_EQ(openedFiles, QStringList{u"app/notes/A.md"_s});
        // Deleted by hand so that the next card has the host to itself; otherwise the host would
        // keep this one until its own end.
        delete listed;
    }
    {
        auto* alone = new PostsViewShelf(shelf, *controller, *state, true, &host);
        alone->resize(360, alone->sizeHint().height());
        alone->show();
        EXPECT_EQ(alone->sectionTitles(), (QStringList{u"Drafts"_s, u"2024"_s, u"2023"_s}));
        EXPECT_NE(alone->findChild<QWidget*>(u"year-2023"_s), nullptr);
        EXPECT_EQ(alone->moreButton(), nullptr);
        // The project's own page has no limit: the draft, two notes from 2024 and two from 2023
        // make five rows.
        EXPECT_EQ(alone->rows().size(), 5u);
        ShelfName* name = alone->name();
        EXPECT_TRUE(name->toolTip().isEmpty());
        EXPECT_EQ(name->accessibleRole(), QAccessible::StaticText);
        EXPECT_EQ(name->focusPolicy(), Qt::NoFocus);
        // With the pick cleared first, a click on the plain heading must leave it empty.
        state->setScope(u"All sites"_s);
        click(name);
        EXPECT_EQ(state->pick(), std::nullopt);
        // Its menu is the project's, from the keyboard as well.
        name->setFocusPolicy(Qt::StrongFocus);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        }));
        EXPECT_EQ(menu->title(), u"App"_s);
        menu->close();
        delete alone;
    }
    state->setQuery(u"zebra"_s);
    PostsViewShelf searched(shelf, *controller, *state, false);
    ASSERT_NE(searched.note(), nullptr);
    EXPECT_EQ(searched.note()->text(), u"No matching notes."_s);
}

// A note's own text stands in for its dates, on two lines at most; a doc found behind tells
// when it was last reviewed.
TEST_F(PostsViewTest, ADocRowShowsItsNoteOnTwoLinesAtMostOrItsDatesAndItsReview)
{
    const PostsController::Shelf shelf{RootPath{u"r"_s, u"app"_s}, u"App"_s, {}};
    WrittenDoc note = written(u"Trip"_s, false, 2024);
    // Sixty repeats of five characters give 300, far more than two lines hold in a row 300 wide,
    // so a count of 2 shows the limit at work.
    note.note = u"Wind "_s.repeated(60);
    WrittenDoc doc = written(u"Setup"_s, false, 2023);
    doc.kind = WrittenDoc::Kind::doc;
    doc.behind = QDateTime(QDate(2023, 2, 1), QTime(12, 0), QTimeZone::utc());
    DocRow noted(note, shelf, *controller, true, {}, &host);
    DocRow dated(doc, shelf, *controller, false, {}, &host);
    // No layout sizes these rows, so each gets the height it asks for at this width. That makes
    // the comparison of heights below meaningful.
    for (DocRow* row : {&noted, &dated}) row->resize(300, row->heightForWidth(300));
    EXPECT_EQ(noted.noteLines(), 2);
    EXPECT_GT(noted.height(), dated.height());
    EXPECT_FALSE(dated.dateText().isEmpty());
    ASSERT_TRUE(dated.behindText());
    EXPECT_TRUE(dated.behindText()->startsWith(u"may be out of date · reviewed "_s));
    EXPECT_TRUE(dated.behindText()->contains(u"2023"_s)) << dated.behindText()->toStdString();
    EXPECT_EQ(dated.accessibleName(), u"Doc: Setup, may be out of date"_s);
    EXPECT_EQ(dated.toolTip(), u"Open Setup"_s);
}

// A row's menu opens, reveals and copies its file, and offers a note's folder as a blog.
TEST_F(PostsViewTest, ADocRowsMenuRevealsCopiesAndOffersItsFolderAsABlog)
{
    const PostsController::Shelf shelf{RootPath{u"r"_s, u"app"_s}, u"App"_s, {}};
    WrittenDoc note = written(u"Trip"_s, false, 2024);
    // The file lies two folders below the project. The offer names "journal", the folder directly
    // under the project, and not "2024", where the file is; the recorded choice is app/journal to
    // match.
    note.file.path = u"app/journal/2024/trip.md"_s;
    const auto menu = DocRow::menu(note, shelf.name, shelf.ref, *controller);
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(entries, (QStringList{u"Open"_s, u"Open With"_s, PlatformWording::showInFolder(),
                                    u"-"_s, u"Copy"_s, u"-"_s, u"Treat “journal” as Blog"_s}));
    // Triggers the entry with exactly this text. If there is none nothing happens, and the check
    // after the call fails.
    const auto choose = [&](const QString& title) {
        for (QAction* action : menu->actions())
            if (action->text() == title) action->trigger();
    };
    choose(u"Open"_s);
    EXPECT_EQ(openedFiles, QStringList{note.file.path});
    choose(PlatformWording::showInFolder());
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_TRUE(revealed[0].toLocalFile().endsWith(u"/r/app/journal/2024/trip.md"_s));
    choose(u"Copy"_s);
    EXPECT_FALSE(copied.isEmpty());
    choose(u"Treat “journal” as Blog"_s);
    ASSERT_EQ(library.blogChoices.size(), 1u);
    EXPECT_EQ(library.blogChoices[0].first, (RootPath{u"r"_s, u"app/journal"_s}));
    EXPECT_TRUE(library.blogChoices[0].second);

    // A doc has no blog offer, and a file without an address has no reveal.
    WrittenDoc doc = note;
    // The doc keeps the note's path, so the blog offer goes because of its kind. The changed root
    // takes away both "Open With" and the reveal entry, leaving Open and Copy.
    doc.kind = WrittenDoc::Kind::doc;
    doc.file.root = u"gone"_s;
    entries.clear();
    const auto plain = DocRow::menu(doc, shelf.name, shelf.ref, *controller);
    for (const QAction* action : plain->actions())
        entries << (action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(entries, (QStringList{u"Open"_s, u"-"_s, u"Copy"_s}));
}

}  // namespace
}  // namespace quorlen
