#include "Shell/DockPanelFixture.h"

#include "Clipboard/ClipboardController.h"
#include "Panel/PanelState.h"
#include "Panel/PanelWindow.h"
#include "Snapshot/IndexSnapshot.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace quorlen;
using quorlen::support::DockPanelTest;
using quorlen::support::FakeEngine;

// The panel's Ctrl+C copies the open tile only while the panel shows the Clipboard tab with a
// tile open and no text field holds a selection.
TEST_F(DockPanelTest, copyOpenTileCopiesOnlyAnOpenTileOfTheShownClipboardTab)
{
    ClipboardController& clipboard = panel->clipboard();
    QGuiApplication::clipboard()->setText(QStringLiteral("ship the release"));
    clipboard.start();
    clipboard.tick();
    ASSERT_FALSE(clipboard.entries().empty());
    const QUuid id = clipboard.entries().front().id;
    auto* field = new QLineEdit(QStringLiteral("a selected word"), &panel->window());
    const auto offered = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasHtml();
    };

    EXPECT_FALSE(panel->copyOpenTile());  // hidden
    panel->window().show();
    panel->state().setTab(PanelState::Tab::today);
    clipboard.setExpanded(id);
    EXPECT_FALSE(panel->copyOpenTile());  // another tab
    panel->state().setTab(PanelState::Tab::clipboard);
    clipboard.setExpanded(std::nullopt);
    EXPECT_FALSE(panel->copyOpenTile());  // no tile open
    clipboard.setExpanded(id);
    field->show();
    field->selectAll();
    QApplication::setActiveWindow(&panel->window());
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_FALSE(panel->copyOpenTile());  // the field's selection
    EXPECT_FALSE(offered());
    field->deselect();
    EXPECT_TRUE(panel->copyOpenTile());
    EXPECT_TRUE(offered());
    EXPECT_EQ(clipboard.copied(), id);
}

namespace {

// The panel over a snapshot that also holds a Hugo site at the top of "notes" with one draft.
class DockPanelSiteTest : public DockPanelTest {
protected:
    void adjust(FakeEngine& engine) override
    {
        engine.fill = [](IndexSnapshot& snapshot) {
            HugoSite site;
            site.ref = RootPath{"R1", ""};
            site.name = "Notes";
            Post draft;
            draft.file = RootPath{"R1", "content/posts/trip.md"};
            draft.title = "Trip";
            draft.isDraft = true;
            site.posts = {draft};
            snapshot.setSites({site});
        };
    }
};

}  // namespace

// The image folder set for the site in Settings › Sites is where Save to Post puts the image,
// and an open form is told to show its plan again.
TEST_F(DockPanelSiteTest, theSitesSetImageFolderChangesWhereSaveToPostPutsTheImage)
{
    ClipboardController& clipboard = panel->clipboard();
    const auto choices = clipboard.postChoices(std::nullopt, {});
    ASSERT_EQ(choices.size(), 1u);
    ClipImage image;
    image.type = "png";
    image.pixels = QSize(200, 100);
    const auto imagePath = [&] {
        const auto plan = clipboard.plan(choices.front(), image, "a", "", false);
        return plan ? plan->image.path : QString();
    };
    EXPECT_EQ(imagePath(), "static/images/trip/a.png");
    EXPECT_FALSE(clipboard.imageRule(*choices.front().site).setting);

    int told = 0;
    QObject::connect(&clipboard, &ClipboardController::imageRulesChanged, [&] { ++told; });
    preferences->setImageFolders({{RootPath{"R1", ""}, "/img"}});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(imagePath(), "static/img/a.png");
    EXPECT_TRUE(clipboard.imageRule(*choices.front().site).setting);
    const auto plan = clipboard.plan(choices.front(), image, "a", "", false);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->markdown, "![](/img/a.png)");
}
