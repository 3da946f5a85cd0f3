#include "Shell/DockPanelFixture.h"

#include "../Model/DiskRecord.h"
#include "WorkPool.h"

#include "Panel/PanelState.h"
#include "Panel/PanelWindow.h"
#include "Tasks/TasksController.h"
#include "Today/FocusFileWriter.h"

#include <QTest>
#include <QThreadPool>
#include <QWindow>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Records from before the panel is made: its first focus write can land while it is made.
class DiskSeamTest : public DockPanelTest {
protected:
    void adjust(FakeEngine&) override { recording = std::make_unique<DiskRecord>(); }

    std::unique_ptr<DiskRecord> recording;
};

}  // namespace

// What a person does most on Today, a round and a triage: the files each needs are read,
// listed, statted and written off the interface thread.
TEST_F(DiskSeamTest, theInterfaceThreadTouchesNoFileForARedrawACompletionAnUndoARoundOrATriage)
{
    write("notes/app/TESTING.md", "# Tests\n\n- [x] T1. Launch works\n- [!] T2. Sync fails\n");
    write("notes/CHANGELOG.md", "# Changelog\n\n## 1.2.0\n\n- First\n");
    write("notes/app/PLAN.md", "# Plan\n\n## Ideas\n");
    const QString focusFile = library->paths().focusFile();
    DiskRecord& record = *recording;
    TasksController& tasks = panel->tasks();
    panel->state().setTab(PanelState::Tab::today);
    panel->show();
    settle([&] { return QFile::exists(focusFile) && panel->focusFile().idle(); });

    // One Today redraw, on the library's next snapshot.
    const qint64 before = library->refreshes();
    engine->announce("R1");
    settle([&] { return library->refreshes() > before; });
    drain();

    // Space completes the selected row and Ctrl+Z takes it back.
    QWindow* handle = panel->window().windowHandle();
    ASSERT_TRUE(handle);
    panel->window().activateWindow();
    QTest::keyClick(handle, Qt::Key_Down);
    settle([&] { return tasks.selecting().selected().has_value(); });
    QTest::keyClick(handle, Qt::Key_Space);
    settle([&] { return engine->changeSets.size() == 1; });
    QTest::keyClick(handle, Qt::Key_Z, Qt::ControlModifier);
    settle([&] { return engine->calls.contains("undoLast"); });

    tasks.editors().openRound({"R1", "app/TESTING.md"});
    settle([&] { return tasks.editors().round().has_value(); });
    EXPECT_EQ(tasks.editors().round()->version, "1.2.0");

    IndexedItem idea =
        TestItem("R1", "app/IDEAS.md", "offline mode").line(0).project(app).kind(ItemKind::idea);
    idea.item.section = QStringLiteral("Ideas");
    tasks.triage().sortTriage(idea, TriageChoice::plan);
    settle([&] { return engine->changeSets.size() == 2; });

    WorkPool::instance()->waitForDone();
    settle([&] { return panel->focusFile().idle(); });
    drain();
    EXPECT_TRUE(record.onInterface().empty()) << described(record.onInterface());
    // The seam saw each of them.
    EXPECT_TRUE(record.madeOff(Disk::Access::stat, "notes/app/TODO.md"))
        << described(record.seen());
    EXPECT_TRUE(record.madeOff(Disk::Access::write, "focus.json"));
    EXPECT_EQ(record.count(Disk::Access::write, "writes.jsonl"), 3);  // Space, Ctrl+Z, triage
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "notes/app/TESTING.md"));
    EXPECT_TRUE(record.madeOff(Disk::Access::list, "notes/app"));
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "notes/CHANGELOG.md"));
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "notes/app/PLAN.md"));
}
