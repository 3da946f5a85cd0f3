/*
 * Shows one post summary card in a real window and drives it with mouse and keyboard. The
 * fixture's library, task records and clock are filled first, then the card is built from a value
 * holding the post, its site, outline, address and fields. The tests read back the summary text,
 * the bar and the accessible texts, open the details, and follow the links into the lists where
 * the fixture records what was revealed or opened.
 */
#include "PostsFixture.h"

#include "Cards/LinkButton.h"
#include "Cards/PathLink.h"
#include "IndexSupport/TestItem.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Posts/PostSummaryCard.h"
#include "Projects/ProgressBar.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;
using support::TestItem;

class PostSummaryCards : public PostsTest {
protected:
    // Call this once per test, since the window takes only one layout. The window owns the card,
    // so the returned pointer lasts until the fixture goes. As a member of this derived class, the
    // window is destroyed before the inherited controller and clock that the card uses.
    PostSummaryCard* show(PostSummaryCard::Shown shown)
    {
        window.resize(360, 400);
        auto* column = new QVBoxLayout(&window);
        column->setAlignment(Qt::AlignTop);
        auto* card = new PostSummaryCard(
            std::move(shown), *controller,
            FriendlyDate(FriendlyDate::Style::dayMonthYear, std::nullopt, calendar,
                         QLocale(u"en_US"_s)),
            [this] { return clock.now(); }, &window);
        column->addWidget(card);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return card;
    }
    // Needs open details, because details() is null while the card is folded. Only labels with
    // this object name are gathered, so row values stay out of the list.
    static QStringList labels(const PostSummaryCard& card)
    {
        QStringList found;
        for (const QLabel* each : card.details()->findChildren<QLabel*>(u"postSummaryLabel"_s))
            found << each->text();
        return found;
    }
    QWidget window;
};

TEST_F(PostSummaryCards, TheFoldLineOpensTheDetailsAndTheLinksAct)
{
    Post trip = post(u"r"_s, u"blog/content/trip.md"_s, u"Trip"_s, true, clock.now());
    trip.note = u"the ending"_s;
    library.setItems({TestItem(u"r"_s, trip.file.path, u"pack"_s).line(4),
                      TestItem(u"r"_s, trip.file.path, u"book"_s).line(5)});
    // The two items still in the file and this one taken entry make three tasks with one done,
    // hence "1 of 3 done" and a bar at 1/3.
    tasks.taken.insert(TaskListKey{trip.file, u"train"_s, std::nullopt});
    HugoSite site;
    site.ref = RootPath{u"r"_s, u"blog"_s};
    site.posts = {trip};
    PostSummaryCard* card = show({trip,
                                  site,
                                  HugoContent::Outline{1200, {{u"Intro"_s, 2, 3}}},
                                  QUrl(u"https://example.org/trip/"_s),
                                  false,
                                  {{u"Tags"_s, u"travel, food"_s}}});

    EXPECT_EQ(card->summaryLabel()->text(), u"Draft · 1 of 3 done"_s);
    EXPECT_EQ(card->foldLine()->accessibleName(), card->summaryLabel()->text());
    EXPECT_EQ(card->foldLine()->accessibleDescription(), u"Shows the post's details"_s);
    ASSERT_TRUE(card->bar());
    EXPECT_DOUBLE_EQ(card->bar()->fraction(), 1.0 / 3.0);
    EXPECT_LE(card->bar()->width(), Metrics::scaled(60));
    EXPECT_FALSE(card->details());

    // A click opens the grid; Space on the fold line folds it again.
    QTest::mouseClick(card->foldLine(), Qt::LeftButton, {},
                      QPoint(card->foldLine()->width() - 4, card->foldLine()->height() / 2));
    // The click landed 4 pixels from the right edge, so the fold line has to react over its full
    // width and not just on its text.
    ASSERT_TRUE(card->details());
    EXPECT_TRUE(card->details()->isVisible());
    EXPECT_EQ(card->foldLine()->accessibleDescription(), u"Folds the post's details"_s);
    EXPECT_EQ(labels(*card), (QStringList{u"State"_s, u"Working on"_s, u"Tasks"_s, u"Words"_s,
                                          u"Tags"_s, u"Site"_s, u"File"_s}));
    EXPECT_GT(card->details()->geometry().top(), card->foldLine()->geometry().bottom());

    auto* file = card->details()->findChild<PathLink*>();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->accessibleName(), u"blog/content/trip.md. Show in Finder"_s);
    QTest::mouseClick(file, Qt::LeftButton, {}, QPoint(4, 4));
    // Stops the test here if nothing was revealed, since the next line indexes the list.
    ASSERT_EQ(revealed.size(), 1);
    EXPECT_TRUE(revealed[0].toLocalFile().endsWith(u"/r/blog/content/trip.md"_s));
    auto* site_ = card->details()->findChild<LinkButton*>();
    ASSERT_TRUE(site_);
    EXPECT_EQ(site_->toolTip(), u"Open https://example.org/trip/"_s);
    QTest::mouseClick(site_, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(opened, QStringList{u"front https://example.org/trip/"_s});

    card->foldLine()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card->foldLine(), Qt::Key_Space);
    // Folding makes details() null again, so file and site_, which were found inside it, must not
    // be used from here on.
    EXPECT_FALSE(card->details());
    EXPECT_FALSE(card->isOpen());
}

TEST_F(PostSummaryCards, APublishedPostWithoutDateOrTasksSaysPublishedAloneWithoutABar)
{
    const Post page = post(u"r"_s, u"blog/content/about.md"_s, u"About"_s, false);
    // With no outline, address, fields or tasks, each optional row drops out and only State and
    // File remain.
    PostSummaryCard* card = show({page, HugoSite{}, std::nullopt, std::nullopt, false, {}});
    EXPECT_EQ(card->summaryLabel()->text(), u"Published"_s);
    EXPECT_FALSE(card->bar());
    QTest::mouseClick(card->foldLine(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(card->details());
    EXPECT_EQ(labels(*card), (QStringList{u"State"_s, u"File"_s}));
}

}  // namespace
}  // namespace quorlen
