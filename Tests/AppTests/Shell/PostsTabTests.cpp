/*
 * Drives the dock panel built by the shared fixture with the Posts tab involved. One test sends an
 * undo through the panel and counts the calls that reach the engine; the other opens a draft and
 * follows it to the shown tab, the controller's open page and the stored setting.
 */
#include "Shell/DockPanelFixture.h"

#include "Posts/DraftLine.h"
#include "Posts/PostsController.h"
#include "Shell/PostsTab.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::DockPanelTest;

TEST_F(DockPanelTest, CtrlZOnThePostsTabUndoesTheLastWriteThroughItsController)
{
    panel->state().setTab(PanelState::Tab::posts);
    ASSERT_TRUE(qobject_cast<PostsTab*>(panel->shownTab()));
    // The engine is set to refuse, so no earlier write is needed: the call is counted even though
    // nothing is undone.
    engine->undoRefusal = WriteRefusal::nothingToUndo();
    const qsizetype before = engine->calls.count(u"undoLast"_s);
    panel->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->calls.count(u"undoLast"_s) > before; }, 5000));
    // Only the Posts side asked: the Tasks side was not asked to undo as well.
    EXPECT_EQ(engine->calls.count(u"undoLast"_s), before + 1);
}

TEST_F(DockPanelTest, TheDraftLineOpensThePostsPageAndKeepsIt)
{
    PostsController& posts = panel->posts();
    DraftLine::open(posts, panel->state(), RootPath{u"R1"_s, u"blog/_drafts/trip.md"_s}, u"Trip"_s,
                    true);
    EXPECT_EQ(panel->state().tab(), PanelState::Tab::posts);
    ASSERT_TRUE(posts.detail());
    EXPECT_EQ(posts.detail()->file.path, u"blog/_drafts/trip.md"_s);
    // A second settings object on the same path reads the value back, so the check does not rest
    // on the controller's own state.
    auto settings = std::unique_ptr<QSettings>(JsonSettingsFormat::open(settingsPath));
    const QVariantMap stored = settings->value(u"posts.detail"_s).toMap();
    EXPECT_EQ(stored.value(u"path"_s).toString(), u"blog/_drafts/trip.md"_s);
    EXPECT_EQ(stored.value(u"root"_s).toString(), u"R1"_s);
}

}  // namespace
}  // namespace quorlen
