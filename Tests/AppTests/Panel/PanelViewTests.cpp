/*
 * Checks which page a panel view shows for a given state of the library and of the panel, and what
 * becomes of the pages it leaves. `view()` builds the view with callbacks that read the fixture's
 * flags afresh at each call, so a test changes a flag and then tells the view through
 * `statusChanged` or `statusArrived`. The first has taken effect when it returns; the second
 * leaves its work to posted events, which the tests deliver by hand. Changes of tab, pick and
 * filter go through the panel state, and the view follows them by itself.
 */
#include "Panel/CatchingUpLine.h"
#include "Panel/FilterBar.h"
#include "Panel/LaunchWait.h"
#include "Panel/PanelHeader.h"
#include "Panel/PanelStateFixture.h"
#include "Panel/PanelView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace quorlen;
using namespace Qt::StringLiterals;
using quorlen::support::PanelStateTest;

namespace {

class FixedClock final : public Clock {
public:
    // Stands still at the very moment `view()` gives the wait status, so however slowly a test
    // runs, no time passes between the two.
    QDateTime now() const override { return QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()); }
};

class PanelViewTest : public PanelStateTest {
protected:
    // Call it once per test: a second call replaces `m_view`, and a reference kept from the first
    // would dangle.
    PanelView& view()
    {
        PanelPages pages;
        pages.tasks = [this](QWidget* parent) {
            // A button serves as the page so that tests can find it by its type and count the
            // clicks that get through to it.
            auto* page = new QPushButton(u"tasks page"_s, parent);
            QObject::connect(page, &QPushButton::clicked, [this] { ++clicks; });
            return page;
        };
        PanelView::Status status;
        status.catchingUp = [this] { return catchingUp; };
        status.hasSnapshot = [this] { return hasSnapshot; };
        status.granted = [] { return 3; };
        status.wait = {QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc()), [] { return 3; },
                       [] { return nullptr; }};
        m_view = std::make_unique<PanelView>(make(), status, pages, clock, m_timers, true);
        m_view->resize(480, 600);
        m_view->show();
        return *m_view;
    }

    bool catchingUp = false;
    bool hasSnapshot = true;
    int clicks = 0;
    FixedClock clock;
    // Declared last, so it is destroyed before the flags its callbacks read.
    std::unique_ptr<PanelView> m_view;
};

TEST_F(PanelViewTest, withoutASnapshotTheWaitViewShowsVeiledAndWithoutTheLine)
{
    catchingUp = true;
    hasSnapshot = false;
    PanelView& v = view();
    EXPECT_NE(qobject_cast<LaunchWait*>(v.page()), nullptr);
    EXPECT_NE(v.veil(), nullptr);
    EXPECT_FALSE(v.catchingUpLine()->isVisible());

    hasSnapshot = true;
    // One call swaps the wait page for the real one and shows the line. `catchingUp` still holds,
    // so the new page stays veiled and disabled.
    v.statusChanged();
    EXPECT_EQ(qobject_cast<LaunchWait*>(v.page()), nullptr);
    EXPECT_TRUE(v.catchingUpLine()->isVisible());
    EXPECT_FALSE(v.page()->isEnabled());

    // A click on the veiled page reaches nothing.
    QTest::mouseClick(v.veil(), Qt::LeftButton, {}, v.page()->geometry().center());
    EXPECT_EQ(clicks, 0);

    catchingUp = false;
    v.statusChanged();
    EXPECT_EQ(v.veil(), nullptr);
    EXPECT_FALSE(v.catchingUpLine()->isVisible());
    QTest::mouseClick(v.page(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// What the library says changes the page over two turns: the new page is made hidden in the
// first, while the old one still shows, and takes its place in the next.
TEST_F(PanelViewTest, aPageTheLibraryCallsForIsMadeInOneTurnAndShownInTheNext)
{
    catchingUp = true;
    hasSnapshot = false;
    PanelView& v = view();
    QWidget* wait = v.page();
    ASSERT_NE(qobject_cast<LaunchWait*>(wait), nullptr);

    hasSnapshot = true;
    // Two arrivals before any event is delivered still lead to one new page, as the count of
    // buttons below shows.
    v.statusArrived();
    v.statusArrived();
    EXPECT_EQ(v.page(), wait);
    EXPECT_EQ(v.findChild<QPushButton*>(), nullptr);

    // Stands for one turn: events posted during the delivery wait for the next call, so the new
    // page can be seen made but still hidden.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(v.page(), wait);
    EXPECT_TRUE(wait->isVisible());
    auto* made = v.findChild<QPushButton*>();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->isVisible());
    EXPECT_FALSE(v.catchingUpLine()->isVisible());

    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(v.page(), made);
    EXPECT_TRUE(made->isVisible());
    EXPECT_TRUE(v.catchingUpLine()->isVisible());
    EXPECT_EQ(v.findChildren<QPushButton*>().size(), 1);

    // A change that calls for the page shown makes none.
    v.statusArrived();
    // Two turns, as many as a change of page takes, so a page made needlessly would show up by
    // now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(v.page(), made);
    EXPECT_EQ(v.findChildren<QPushButton*>().size(), 1);
}

TEST_F(PanelViewTest, theFilterBarFollowsBarShownAndFiltersKeepThePage)
{
    PanelView& v = view();
    State& s = *m_state;
    s.setTab(Tab::tasks);
    QWidget* page = v.page();
    s.show(QSet<Filter>{Filter::ideas});
    EXPECT_EQ(v.page(), page);
    EXPECT_TRUE(v.filterBar()->isVisible());
    s.hideBar();
    EXPECT_FALSE(v.filterBar()->isVisible());
    s.setTab(Tab::today);
    EXPECT_NE(v.page(), page);
}

TEST_F(PanelViewTest, theListTabsKeepTheirPagesWhileAnotherTabShows)
{
    PanelView& v = view();
    State& s = *m_state;
    // Naming the event type makes Qt carry out pending `deleteLater` calls though no event loop
    // runs. The pages are held in `QPointer`, which turns null once its page is deleted.
    const auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    s.setTab(Tab::tasks);
    const QPointer<QWidget> tasks = v.page();
    s.setTab(Tab::today);
    const QPointer<QWidget> today = v.page();
    settle();
    ASSERT_TRUE(tasks && today);
    EXPECT_NE(today, tasks);
    EXPECT_TRUE(tasks->isHidden());

    // Back on a tab, its page is the one it left, shown again; the one left hides.
    s.setTab(Tab::tasks);
    EXPECT_EQ(v.page(), tasks);
    EXPECT_TRUE(tasks->isVisible());
    EXPECT_TRUE(today->isHidden());
    s.setTab(Tab::posts);
    const QPointer<QWidget> posts = v.page();
    s.setTab(Tab::today);
    settle();
    EXPECT_EQ(v.page(), today);
    // Other tabs' pages are made anew each time.
    EXPECT_FALSE(posts);

    // A page kept for another scope of the tab is let go of: the tab makes the new scope's.
    s.setTab(Tab::tasks);
    s.pick(project);
    const QPointer<QWidget> picked = v.page();
    settle();
    EXPECT_FALSE(tasks);
    // The pick outlasts the change of tab, so the page kept for it still fits and comes back.
    s.setTab(Tab::today);
    s.setTab(Tab::tasks);
    EXPECT_EQ(v.page(), picked);
    s.pick(std::nullopt);
    settle();
    EXPECT_FALSE(picked);
}

TEST_F(PanelViewTest, aPickTheTabDoesNotListShowsTheEmptyNote)
{
    PanelView& v = view();
    State& s = *m_state;
    s.setTab(Tab::tasks);
    // The pick is made on one tab and carried to another that has nothing for it.
    s.pick(project);
    s.setTab(Tab::clipboard);
    ASSERT_TRUE(s.pickMissing());
    auto* note = v.page()->findChild<QLabel*>(u"emptyNote"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), u"No copies from App."_s);
}

TEST_F(PanelViewTest, thePageIsNamedByTabScopeAndFocusDetail)
{
    State& s = make();
    s.setTab(Tab::today);
    // The last part is empty while no focus detail is open, but its separator stays.
    EXPECT_EQ(PanelView::pageIdentity(s), u"today|Today|"_s);
    s.openFocusDetail(u"Ship"_s);
    EXPECT_EQ(PanelView::pageIdentity(s), u"today|Today|Ship"_s);
}

}  // namespace
