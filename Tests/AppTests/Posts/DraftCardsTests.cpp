/*
 * Checks the cards that group drafts: which cards a list of groups gives, what their rows show,
 * how a row opens its draft and how long titles are laid out. A test makes its groups by hand or
 * takes them from the controller, and `show` puts real cards for them into a visible window.
 * Clicks and keys then go to the rows themselves, and their effect is read from the opened files,
 * the panel state and the controller.
 */
#include "PostsFixture.h"

#include "../Panel/SteppedTimers.h"
#include "Panel/PanelState.h"
#include "Posts/DraftCards.h"
#include "Posts/DraftRow.h"
#include "Rows/GroupCard.h"
#include "Rows/RowStamp.h"
#include "Shell/PostsTab.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;

class DraftCardsTest : public PostsTest {
protected:
    void SetUp() override
    {
        PostsTest::SetUp();
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"p.json"_s))),
            timers);
        window.resize(320, 500);
        column = new QVBoxLayout(&window);
        // Keeps the cards at their own height at the top; otherwise the spare height of the window
        // could stretch them and blur what the tests measure.
        column->setAlignment(Qt::AlignTop);
    }

    // Leaves `kind` at its default and fills the post and its site, where `noteDraft` sets the
    // kind and fills the doc. The site is named Blog whatever the path, so a card named otherwise
    // has its name from the group. Without a `modified` time the row gets no stamp.
    PostsController::Draft postDraft(const QString& path, const QString& title,
                                     std::optional<QDateTime> modified)
    {
        PostsController::Draft made;
        made.post = post(u"r"_s, path, title, true, modified);
        made.site.ref = RootPath{u"r"_s, u"blog"_s};
        made.site.name = u"Blog"_s;
        return made;
    }
    static PostsController::Draft noteDraft(const QString& path, const QString& title,
                                            const QDateTime& modified)
    {
        PostsController::Draft made;
        made.kind = PostsController::Draft::Kind::note;
        made.doc.file = RootPath{u"r"_s, path};
        made.doc.title = title;
        made.doc.isDraft = true;
        made.doc.modified = modified;
        return made;
    }
    // Each call adds another set of cards below those already in the window, which owns them. A
    // test that wants only the newest must delete the earlier ones.
    DraftCards* show(const std::vector<PostsController::DraftGroup>& groups, bool cold = false)
    {
        auto* cards = new DraftCards(
            groups, *controller, *state, cold, [this] { return clock.now(); }, &window);
        column->addWidget(cards);
        window.show();
        // Not an ASSERT, since that returns without a value and so cannot stand in a function that
        // returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return cards;
    }
    static QStringList cardNames(const DraftCards& cards)
    {
        QStringList names;
        for (const GroupCard* card : cards.cards())
            names << card->findChild<QLabel*>(u"draftGroupName"_s)->text();
        return names;
    }
    // Lists the rows in the order of the object tree, not by where they stand on screen.
    static QStringList rowTitles(const GroupCard& card)
    {
        QStringList titles;
        for (const DraftRow* row : card.findChildren<DraftRow*>()) titles << row->draft().title();
        return titles;
    }

    support::SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    // Declared after `timers` and `state`, so it is destroyed first and takes its cards, which
    // were given the state, with it.
    QWidget window;
    QVBoxLayout* column = nullptr;
};

TEST_F(DraftCardsTest, ASiteAndAShelfNamedAlikeShareOneCardAndNothingShowsNoCard)
{
    const QDateTime now = clock.now();
    // The two groups named Notes are kept apart by Blog, so joining only neighbours would not
    // pass. The shared card takes the place of the first, with its rows in the order of the
    // groups.
    const std::vector<PostsController::DraftGroup> groups{
        {u"Notes"_s, {postDraft(u"notes/a.md"_s, u"Site draft"_s, now.addSecs(-3600))}},
        {u"Blog"_s, {postDraft(u"blog/b.md"_s, u"Undated"_s, std::nullopt)}},
        {u"Notes"_s, {noteDraft(u"notes/c.md"_s, u"Shelf draft"_s, now.addDays(-3))}},
    };
    DraftCards* cards = show(groups);
    EXPECT_EQ(cardNames(*cards), (QStringList{u"Notes"_s, u"Blog"_s}));
    EXPECT_EQ(rowTitles(*cards->cards()[0]), (QStringList{u"Site draft"_s, u"Shelf draft"_s}));
    EXPECT_EQ(rowTitles(*cards->cards()[1]), QStringList{u"Undated"_s});
    // The first card stands above the second, 12 points apart.
    EXPECT_LT(cards->cards()[0]->geometry().bottom(), cards->cards()[1]->geometry().top());

    struct Row {
        QString title;
        std::optional<QString> stamp;
    };
    // Ages are in whole days: a draft changed 3600 seconds ago shows 0 d, one changed three days
    // ago 3 d, and one without a date has no stamp at all.
    const Row rows[] = {
        {u"Site draft"_s, u"0 d"_s}, {u"Shelf draft"_s, u"3 d"_s}, {u"Undated"_s, std::nullopt}};
    const std::vector<DraftRow*> made = cards->rows();
    ASSERT_EQ(made.size(), 3u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        const auto found = std::ranges::find_if(
            made, [&](const DraftRow* each) { return each->draft().title() == row.title; });
        ASSERT_NE(found, made.end());
        EXPECT_EQ((*found)->toolTip(), u"Open "_s + row.title);
        EXPECT_EQ((*found)->accessibleName(), u"Draft: "_s + row.title);
        EXPECT_EQ((*found)->accessibleRole(), QAccessible::Button);
        EXPECT_EQ((*found)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        // Checks both ways, a stamp missing and one too many, and stops here before a null stamp
        // could be used below.
        ASSERT_EQ((*found)->stamp() != nullptr, row.stamp.has_value());
        if (row.stamp) {
            EXPECT_EQ((*found)->stamp()->stamp().kind, TaskListStamp::Kind::age);
            EXPECT_EQ((*found)->stamp()->shownText(), *row.stamp);
            // The stamp's geometry is relative to its row, while the row's is relative to its
            // parent, so the row's corner is added before the two are compared.
            EXPECT_TRUE((*found)->geometry().contains((*found)->stamp()->geometry().center() +
                                                      (*found)->geometry().topLeft()));
        }
    }

    // Shown among the stale blocks, the stamp says since when the draft is stale.
    DraftCards* cold = show({groups[2]}, true);
    ASSERT_EQ(cold->rows().size(), 1u);
    // The same draft had an age stamp above; only the `cold` argument differs.
    EXPECT_EQ(cold->rows()[0]->stamp()->stamp().kind, TaskListStamp::Kind::stale);

    DraftCards* empty = show({});
    EXPECT_TRUE(empty->cards().empty());
    EXPECT_TRUE(empty->pairs().empty());
    EXPECT_TRUE(empty->findChildren<GroupCard*>().empty());
}

TEST_F(DraftCardsTest, AClickOrAKeyOpensTheDraft)
{
    const QDateTime now = clock.now();
    const Post trip = post(u"r"_s, u"blog/trip.md"_s, u"Trip"_s, true, now);
    HugoSite blog;
    blog.ref = RootPath{u"r"_s, u"blog"_s};
    blog.name = u"Blog"_s;
    blog.posts = {trip};
    // The post case takes its group from the controller, so the draft has to be in the library and
    // not just in a group made by hand.
    library.setSites({blog});
    const auto tab = PostsTab::wired(*controller, *state);

    struct Case {
        const char* name;
        bool note;
        std::optional<Qt::Key> key;  // none: a click
    };
    const Case cases[] = {
        {"note by click", true, std::nullopt},     {"post by click", false, std::nullopt},
        {"note by Return", true, Qt::Key_Return},  {"post by Space", false, Qt::Key_Space},
        {"post by Return", false, Qt::Key_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openedFiles.clear();
        // Each case starts on Today with the posts tab left at All sites. Opening a post then has
        // to change the tab, and `back` has a scope to return to. The scope is set while the posts
        // tab is the current one, before the move to Today.
        state->setTab(PanelState::Tab::posts);
        state->setScope(u"All sites"_s);
        state->setTab(PanelState::Tab::today);
        // A post case leaves its detail open, which would let the next one pass without opening
        // anything.
        controller->setDetail(std::nullopt);
        std::vector<PostsController::DraftGroup> groups =
            c.note ? std::vector<PostsController::DraftGroup>{{u"Notes"_s,
                                                               {noteDraft(u"notes/plan.md"_s,
                                                                          u"Plan"_s, now)}}}
                   : controller->allDrafts(std::nullopt, std::nullopt);
        DraftCards* cards = show(groups);
        ASSERT_EQ(cards->rows().size(), 1u);
        DraftRow* row = cards->rows()[0];
        if (c.key) {
            row->setFocus(Qt::TabFocusReason);
            // Focus may arrive only after the window system has made the window active, so it is
            // waited for before the key is sent.
            ASSERT_TRUE(QTest::qWaitFor([&] { return row->hasFocus(); }));
            QTest::keyClick(row, *c.key);
        } else {
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, 8));
        }
        if (c.note) {
            // A note is handed over as a file and leaves the panel on Today; a post opens no file
            // and shows as the detail of the posts tab.
            EXPECT_EQ(openedFiles, QStringList{u"notes/plan.md"_s});
            EXPECT_EQ(state->tab(), PanelState::Tab::today);
        } else {
            EXPECT_TRUE(openedFiles.isEmpty());
            EXPECT_EQ(state->tab(), PanelState::Tab::posts);
            EXPECT_EQ(state->scope(PanelState::Tab::posts), u"Trip"_s);
            ASSERT_TRUE(controller->detail());
            EXPECT_EQ(controller->detail()->file, trip.file);
            EXPECT_EQ(controller->back(u"Trip"_s), u"All sites"_s);
        }
        // Removes the cards at once, so that the next case has only its own in the window.
        delete cards;
    }
}

TEST_F(DraftCardsTest, ALongTitleTakesTwoLinesAtMostAndTheRowGrowsWithIt)
{
    const QDateTime now = clock.now();
    // 35 characters taken 8 times make 280, far more than two lines of a window 320 wide can hold,
    // so the limit of two is really reached.
    const QString longTitle = QString(u"a rather long title about the trip "_s).repeated(8);
    DraftCards* cards = show({{u"Blog"_s,
                               {postDraft(u"blog/a.md"_s, u"Short"_s, now),
                                postDraft(u"blog/b.md"_s, longTitle, now)}}});
    ASSERT_EQ(cards->rows().size(), 2u);
    const DraftRow* shortRow = cards->rows()[0];
    const DraftRow* longRow = cards->rows()[1];
    EXPECT_EQ(shortRow->titleLines(), 1);
    EXPECT_EQ(longRow->titleLines(), 2);
    EXPECT_GT(longRow->height(), shortRow->height());
    EXPECT_LT(longRow->height(), 3 * shortRow->height());
    // The rows stack with nothing between them, the stamp clear of the title.
    EXPECT_EQ(shortRow->geometry().bottom() + 1, longRow->geometry().top());
    // Compared with the width, not the right edge of the row's geometry, because the stamp is
    // placed in the row's own coordinates.
    EXPECT_LT(longRow->stamp()->geometry().right(), longRow->width());
}

}  // namespace
}  // namespace quorlen
