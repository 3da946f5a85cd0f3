/*
 * Sets up what tests of a drawn task list share: files on disk, a controller and panel state, and
 * a list built by hand. The constructor prepares the first three; lines then draws either the list
 * from fixture or one the test made, with plain labels from pieces standing for two of its parts.
 * What the widget reports back collects in grown and failedLines.
 */
#pragma once

#include "../Panel/SteppedTimers.h"
#include "../Tasks/ActionFixture.h"

#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "TaskRows/TaskGroupLines.h"

#include <QLabel>

#include <memory>

namespace quorlen::support {

// The fixture list: the project "app" with a PLAN.md of four phases (three finished) and two
// sections of one TESTING.md with failures, and the project "Web" with a section of BUGS.md and
// no TODO.md. The watched folder "r" is real; the controller's snapshot holds the items.
class GroupLinesTest : public ActionTest {
protected:
    GroupLinesTest()
    {
        put("app/PLAN.md",
            "# Plan\n\n## Setup\n- [x] a\n- [x] b\n## Build\n- [x] c\n\n"
            "## Ship\n- [x] d\n- [x] e\n## Polish\n- [ ] f\n- [x] g\n- [ ] h\n");
        put("app/TESTING.md", "# Tests\n- [x] T1 Login\n- [ ] T2 Logout #fail\n");
        put("web/BUGS.md", "# Bugs\n\n## Now\n- [ ] crash\n\n## Later\n- [ ] slow\n");
        put("app/TODO.md", "- [ ] x\n\n## Soon\n- [ ] y\n");
        items = {
            task("app/TESTING.md", 1, "- [x] T1 Login", {}, {}, ItemKind::todo, ItemStatus::done),
            task("app/TESTING.md", 2, "- [ ] T2 Logout #fail", {"fail"})};
        for (IndexedItem& item : items) item.item.form = ItemForm::checkbox;
        open();
        make();
        // The settings live in a file under the test's own data folder.
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))),
            timers);
    }

    static TaskList::Section plan()
    {
        TaskList::Section made = section(
            "Plan", "app/PLAN.md", {task("app/PLAN.md", 12, "f"), task("app/PLAN.md", 14, "h")});
        // Each phase gives its heading's line, its finished tasks and its total, so Polish has one
        // of three done. The 3 set below as current and open phase is an index into this vector
        // and means Polish.
        made.extras().phases = std::vector<Plan::Phase>{
            {"Setup", 2, 2, 2}, {"Build", 5, 1, 1}, {"Ship", 8, 2, 2}, {"Polish", 11, 1, 3}};
        made.extras().currentPhase = 3;
        made.extras().openPhases = {3};
        return made;
    }

    static TaskList::Section tests(const QString& title)
    {
        // Only the title differs from call to call, so sections made here share one file, and a
        // test round on that file concerns them all.
        TaskList::Section made =
            section(title, "app/TESTING.md",
                    {task("app/TESTING.md", 2, "- [ ] T2 Logout #fail", {"fail"})});
        made.extras().tally = TestTally{1, 1, 0};
        return made;
    }

    static TaskList fixture()
    {
        TaskList list;
        list.groups.push_back(group("app", {plan(), tests("Tests"), tests("More tests")}));
        TaskList::Group web = group(
            "web", {section("Now", "web/BUGS.md",
                            {task("web/BUGS.md", 3, "crash"), task("web/BUGS.md", 6, "slow")})});
        web.title = "Web";
        list.groups.push_back(std::move(web));
        return list;
    }

    TaskGroupPieces pieces()
    {
        TaskGroupPieces made;
        // Captures the fixture, so a widget holding these pieces must be gone before the fixture
        // is. The drawn widget is a local of the test body, which ends first.
        made.failedTestsLine = [this](const FailedTests& failed) {
            failedLines << failed.file.path;
            auto* line = new QLabel("failed: " + failed.tests.join(", "));
            line->setObjectName("failedTestsLine");
            return line;
        };
        made.progressBar = [](double fraction, int) {
            auto* bar = new QLabel(QString::number(fraction));
            bar->setObjectName("progressBar");
            return bar;
        };
        return made;
    }

    std::unique_ptr<TaskGroupLines> lines(TaskList list, qsizetype limit = 80,
                                          TaskList::Scope scope = TaskList::Scope::all())
    {
        shown = std::make_shared<const TaskList>(std::move(list));
        auto made = std::make_unique<TaskGroupLines>(
            state.get(), *controller, shown, scope, std::nullopt, limit,
            [this](qsizetype asked) { grown.push_back(asked); }, pieces());
        made->resize(420, 800);
        made->show();
        // Whether each group's new-task file is there is asked off the interface thread.
        answered();
        return made;
    }

    // Declared ahead of state, so it is destroyed after the panel state that was built with it.
    SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    std::shared_ptr<const TaskList> shown;
    std::vector<qsizetype> grown;
    QStringList failedLines;
};

}  // namespace quorlen::support
