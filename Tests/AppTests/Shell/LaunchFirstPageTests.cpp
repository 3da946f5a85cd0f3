#include "DockPanelFixture.h"

#include "Panel/PanelWindow.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/TasksController.h"

#include <QApplication>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// A launch over an index with the last launch's state: the engine answers the saved snapshot
// and holds its start, so the folders are never read again while the test looks.
class LaunchFirstPageTest : public DockPanelTest {
protected:
    void adjust(FakeEngine& made) override
    {
        made.launched = {1, true};
        made.holdStart = true;
    }

    QStringList shownRows() const
    {
        QStringList texts;
        for (const TaskRow* row : panel->window().findChildren<TaskRow*>())
            if (row->isVisibleTo(&panel->window())) texts << row->item().item.anchor.text;
        texts.sort();
        return texts;
    }
};

}  // namespace

TEST_F(LaunchFirstPageTest, TheSavedSnapshotsRowsShowBeforeTheFoldersAreReadAgain)
{
    library->addWarm(panel->tasks().scopes().warm());
    panel->show();
    settle([&] { return !shownRows().isEmpty(); });
    EXPECT_EQ(shownRows(), (QStringList{"buy milk", "ship it", "test it"}));
    EXPECT_TRUE(library->catchingUp()) << "the start is still held";
    ASSERT_NE(engine->heldStart, nullptr);
    EXPECT_EQ(library->refreshes(), 1) << "only the saved state's snapshot is in";

    // The full read comes in: a warmed snapshot replaces the saved one under the same rows.
    engine->releaseStart();
    settle([&] { return !library->catchingUp() && library->warmed() == 1; });
    settle([&] { return shownRows().size() == 3; });
    EXPECT_EQ(shownRows(), (QStringList{"buy milk", "ship it", "test it"}));
}

namespace {

// The same launch with the first page the last launch kept: it was kept before "test it" was
// written and while the first task still read "ship it now", and the whole index's snapshot
// waits until the test lets it come.
class LaunchKeptPageTest : public LaunchFirstPageTest {
protected:
    void adjust(FakeEngine& made) override
    {
        LaunchFirstPageTest::adjust(made);
        made.holdSnapshots = true;
        made.firstPageItems = std::vector<IndexedItem>{
            TestItem("R1", "app/TODO.md", "ship it now").line(2).project(app),
            TestItem("R1", "loose.md", "buy milk").line(0)};
    }
};

}  // namespace

TEST_F(LaunchKeptPageTest, AStaleFirstPageIsReplacedByTheWholeIndexWithoutMarkingRows)
{
    library->addWarm(panel->tasks().scopes().warm());
    panel->show();
    settle([&] { return !shownRows().isEmpty(); });
    EXPECT_EQ(shownRows(), (QStringList{"buy milk", "ship it now"}));
    EXPECT_TRUE(library->showsFirstPage());

    engine->release();
    settle([&] { return shownRows().size() == 3; });
    EXPECT_EQ(shownRows(), (QStringList{"buy milk", "ship it", "test it"}));
    EXPECT_FALSE(library->showsFirstPage());
    // The same refresh as the page: nothing is marked as come in, nothing fades out.
    EXPECT_EQ(library->refreshes(), 1);
    for (const IndexedItem& item : library->snapshot()->items())
        EXPECT_FALSE(panel->tasks().shownState().arrived(item)) << item.item.text.toStdString();
    EXPECT_EQ(panel->tasks().shownState().leaveSteps(), 0);
}
