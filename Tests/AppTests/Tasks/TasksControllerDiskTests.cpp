#include "ActionFixture.h"

#include "../Model/DiskRecord.h"

#include "Model/Library.h"
#include "Mutations/TriagePlan.h"

#include <QSignalSpy>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QByteArray kTests = "# Tests\n\n- [x] T1. Launch works\n- [!] T2. Sync keeps both edits\n";

// A project "app" in folder "r" with a test file, a changelog and a plan; the controller's own
// reads, listings and stats are recorded, and can be held on their way.
class DiskTest : public ActionTest {
protected:
    DiskTest()
    {
        projects = {project("r", "app", "App", {Project::Signal::git})};
        put("app/TESTING.md", kTests);
        put("tool/TESTING.md", kTests);
        put("app/ISSUES.md", "# Issues\n");
        put("CHANGELOG.md", "# Changelog\n\n## 2.1.0\n\n- Things\n");
        put("app/PLAN.md", "# Plan\n\n## Phase 1\n\n- [x] Parser\n- [x] Importer\n");
    }

    TaskList::Section plan() const
    {
        TaskList::Section made;
        made.file = {"r", "app/PLAN.md"};
        made.extras().phases = std::vector<Plan::Phase>{{"Phase 1", 2, 2, 2}};
        return made;
    }

    // Ends the test with nothing held and every answer in; the interface thread touched no file.
    void TearDown() override
    {
        record.release();
        answered();
        EXPECT_TRUE(record.onInterface().empty()) << described(record.onInterface());
    }

    DiskRecord record;
};

IndexedItem idea(const QString& text)
{
    IndexedItem made = line("r", "app/IDEAS.md", 0, text, QStringLiteral("app"), ItemKind::idea);
    made.item.section = QStringLiteral("Ideas");
    return made;
}

}  // namespace

TEST_F(DiskTest, ARoundIsReadOffTheInterfaceThreadUpToTheFoldersChangelog)
{
    open();
    TasksController& tasks = make();
    tasks.editors().openRound({"r", "app/TESTING.md"});
    settle([&] { return tasks.editors().round().has_value(); });
    ASSERT_TRUE(tasks.editors().round());
    EXPECT_EQ(tasks.editors().round()->version, "2.1.0");
    EXPECT_TRUE(tasks.editors().round()->fromChangelog);
    EXPECT_EQ(tasks.editors().round()->bugs, (RootPath{"r", "app/ISSUES.md"}));
    EXPECT_EQ(tasks.editors().round()->picked, QSet<QString>{"T2"});
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "r/app/TESTING.md"));
    EXPECT_TRUE(record.madeOff(Disk::Access::list, "r/app"));
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "r/app/ISSUES.md"));
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "r/app/CHANGELOG.md"));
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "r/CHANGELOG.md"));
}

// A read that answers after the editor moved on never opens it: not after it was closed, not
// over a later open, and a phase squash not after the pointer left the list.
TEST_F(DiskTest, AnAnswerAfterTheEditorMovedOnIsDropped)
{
    open();
    TasksController& tasks = make();
    int beeps = 0;
    QObject::connect(&tasks.requests(), &TasksRequests::beepRequested, [&] { ++beeps; });

    record.hold("TESTING.md");
    tasks.editors().openRound({"r", "app/TESTING.md"});
    ASSERT_TRUE(record.waitHeld());
    tasks.editors().setRound(std::nullopt);  // closed while the file is read
    record.release();
    answered();
    EXPECT_FALSE(tasks.editors().round());

    record.hold("app/TESTING.md");
    tasks.editors().openRound({"r", "app/TESTING.md"});
    ASSERT_TRUE(record.waitHeld());
    tasks.editors().openRound({"r", "tool/TESTING.md"});
    settle([&] { return tasks.editors().round().has_value(); });
    record.release();
    answered();
    ASSERT_TRUE(tasks.editors().round());
    EXPECT_EQ(tasks.editors().round()->file, (RootPath{"r", "tool/TESTING.md"}));

    record.hold("PLAN.md");
    tasks.editors().openPhaseSquash(0, plan());
    ASSERT_TRUE(record.waitHeld());
    tasks.leave();
    record.release();
    answered();
    EXPECT_FALSE(tasks.editors().squashing());

    // Unhindered, the squash opens with its preview.
    tasks.editors().openPhaseSquash(0, plan());
    settle([&] { return tasks.editors().squashing().has_value(); });
    EXPECT_EQ(tasks.editors().squashing()->replaces, 2);
    EXPECT_EQ(beeps, 0);
}

TEST_F(DiskTest, AnOlderSortOfTheSameIdeaIsDroppedWhileItsPlanIsRead)
{
    open();
    TasksController& tasks = make();
    record.hold("PLAN.md");
    tasks.triage().sortTriage(idea("offline mode"), TriageChoice::plan);
    ASSERT_TRUE(record.waitHeld());
    EXPECT_TRUE(performed().isEmpty());
    tasks.triage().sortTriage(idea("offline mode"), TriageChoice::drop);  // needs no plan
    written(1);
    record.release();
    answered();
    EXPECT_EQ(performed(), QStringList{"Triage Drop"});
    EXPECT_TRUE(record.madeOff(Disk::Access::read, "r/app/PLAN.md"));
}

TEST_F(DiskTest, ANewTaskFileIsStattedOffTheInterfaceThreadAndAWriteOutranksAnOlderAnswer)
{
    put("loose/TODO.md", "- [ ] x\n");
    open();
    // The stat is held until the first answer has been looked at, so a quick pool cannot
    // answer before the question is asked.
    record.hold("loose/TODO.md");
    TasksController& tasks = make();
    TaskList::Group folder;
    folder.folder = RootPath{"r", "loose"};
    QSignalSpy editors(&tasks, &TasksController::editorsChanged);
    // Not in the index: no add target until the disk says the file is there.
    EXPECT_EQ(tasks.editors().newTaskTarget(folder), std::nullopt);
    ASSERT_TRUE(record.waitHeld());
    record.release();
    settle([&] { return editors.count() == 1; });
    EXPECT_EQ(tasks.editors().newTaskTarget(folder), (NewTaskTarget{{"r", "loose/TODO.md"}, true}));
    EXPECT_TRUE(record.madeOff(Disk::Access::stat, "r/loose/TODO.md"));

    // A stat on its way when the add creates the file answers from before it.
    TaskList::Group app;
    app.project = RootPath{"r", "app"};
    record.hold("app/TODO.md");
    EXPECT_EQ(tasks.editors().newTaskTarget(app), (NewTaskTarget{{"r", "app/TODO.md"}, false}));
    ASSERT_TRUE(record.waitHeld());
    EXPECT_FALSE(await(tasks.editors().addTask("- [ ] one", {"r", "app/TODO.md"}, std::nullopt,
                                               std::nullopt, true)));
    EXPECT_EQ(tasks.editors().newTaskTarget(app), (NewTaskTarget{{"r", "app/TODO.md"}, true}));
    ASSERT_TRUE(QFile::remove(data.filePath("r/app/TODO.md")));
    record.release();
    answered();
    EXPECT_EQ(tasks.editors().newTaskTarget(app), (NewTaskTarget{{"r", "app/TODO.md"}, true}));
}
