#include "Shell/DockPanelFixture.h"

#include "Clipboard/ClipboardController.h"
#include "Panel/PanelState.h"
#include "Panel/PanelWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace quorlen;
using quorlen::support::DockPanelTest;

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
