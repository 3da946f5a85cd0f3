/*
 * Drives the row that adds a task to a file, from opening it under a group to the text that ends
 * up on disk. A test starts adding through the controller's editors, waits until the row has read
 * its file's sections, then types and presses keys as a user would. Reading and writing finish
 * later than the call that starts them, so `settle` must come before a result is checked. The row
 * can be replaced while that happens, which is why the waits look it up again through its group's
 * header. The cases cover where a task goes, which section is remembered, and what the menu
 * offers.
 */
#include "GroupLinesFixture.h"

#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "TaskRows/AddTaskButton.h"
#include "TaskRows/GroupHeader.h"
#include "TaskRows/NewTaskRow.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Lists whole entry texts, with "—" for a divider; unlike `menuTitles`, it keeps what follows a
// tab.
QStringList titles(const QMenu& menu)
{
    QStringList made;
    for (const QAction* action : menu.actions())
        made << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return made;
}

class NewTaskRowTest : public GroupLinesTest {
protected:
    // Opens the add-task row of a group of the fixture list and waits for its file's sections.
    NewTaskRow* open(const QString& groupID, const std::function<void(const TaskList&)>& start)
    {
        // The lines must exist before `start` runs, since it is given a group from their own list.
        // Replacing `shownLines` also destroys the lines of an earlier call, so a row got from
        // that call must not be used again.
        shownLines = lines(fixture());
        start(shownLines->list());
        NewTaskRow* row = nullptr;
        // The header is looked up in each poll, so the row returned is the one standing at the
        // end. It is null if none appeared, and callers check that before use.
        settle([&] {
            GroupHeader* header = shownLines->header(groupID);
            row = header ? header->newTaskRow() : nullptr;
            return row && row->read();
        });
        return row;
    }

    // The text field inside the row's card, where key presses must be sent to count as typing.
    static GrowingField& field(NewTaskRow* row) { return row->field()->field(); }

    // Keeps the lines, and with them the row under test, alive after `open` returns.
    std::unique_ptr<TaskGroupLines> shownLines;
};

TEST_F(NewTaskRowTest, AMissingTodoFileIsCreatedWithTheTaskOnlyAfterAsking)
{
    NewTaskRow* row = open("r/web", [this](const TaskList& list) {
        controller->editors().startAdding(list.groups[1]);
    });
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->destination(), "TODO.md");
    EXPECT_EQ(row->note(), "Goes after the file's last open task.");
    EXPECT_FALSE(row->canSubmit());  // blank text

    QTest::keyClicks(&field(row), "Buy milk");
    QTest::keyClick(&field(row), Qt::Key_Return);
    EXPECT_EQ(row->note(), "Web has no TODO.md. Create it, with this task?");
    EXPECT_EQ(row->verb(), "Create TODO.md");
    EXPECT_EQ(row->card()->noteLabel()->text(), row->note());
    // Return asks again and writes nothing.
    QTest::keyClick(&field(row), Qt::Key_Return);
    EXPECT_TRUE(row->asking().has_value());
    // Typing withdraws the question.
    QTest::keyClick(&field(row), Qt::Key_Space);
    EXPECT_FALSE(row->asking().has_value());
    EXPECT_EQ(row->verb(), "Add Task");
    // Takes out the space typed above, so that the text is "Buy milk" again for the checks below.
    QTest::keyClick(&field(row), Qt::Key_Backspace);
    // Cancel while asking goes back to typing with the text kept.
    QTest::keyClick(&field(row), Qt::Key_Return);
    ASSERT_TRUE(row->asking().has_value());
    row->card()->cancelButton()->click();
    EXPECT_FALSE(row->asking().has_value());
    EXPECT_EQ(row->text(), "Buy milk");
    // Cancel took back the question only: the group is still being added to, and no file change
    // has been made so far.
    EXPECT_EQ(controller->editors().adding(), std::optional<QString>("r/web"));
    EXPECT_TRUE(performed().isEmpty());

    // Return brings the question up once more, and only the click on the button answers it. The
    // editors drop the group when the work is done, so waiting for that makes the last change
    // ready to check.
    QTest::keyClick(&field(row), Qt::Key_Return);
    row->card()->verbButton()->click();
    settle([this] { return !controller->editors().adding(); });
    EXPECT_EQ(lastSet(), QStringList{"create web/TODO.md: - [ ] Buy milk #todo\n"});
}

TEST_F(NewTaskRowTest, APhaseGoesToItsSameNamedSectionOfThePlan)
{
    NewTaskRow* row = open("r/app", [this](const TaskList& list) {
        controller->editors().addHere(list.groups[0], list.groups[0].sections[0], QString("Build"));
    });
    ASSERT_NE(row, nullptr);
    // Opened at the plan's section, the task goes to the plan, not to the group's TODO.md.
    EXPECT_EQ(row->chosen(), (RootPath{"r", "app/PLAN.md"}));
    // The plan's four sections are all offered, although the row was opened at Build.
    EXPECT_EQ(row->sections(), (QStringList{"Setup", "Build", "Ship", "Polish"}));
    EXPECT_EQ(row->placement(), NewTask::Placement::section("Build"));
    EXPECT_EQ(row->destination(), "PLAN.md › Build");
    EXPECT_EQ(row->note(), "Goes after Build's last open task.");

    QTest::keyClicks(&field(row), "wire it");
    QTest::keyClick(&field(row), Qt::Key_Return);
    // Plain Return closes the row after adding, unlike Return with Control in the next test.
    settle([this] { return !controller->editors().adding(); });
    EXPECT_EQ(lastSet(), QStringList{"edit app/PLAN.md"});
    // Tagged, under the Build heading, before the next phase.
    const QByteArray plan = read("app/PLAN.md");
    // `indexOf` gives -1 for missing text. A missing task then fails the first comparison and a
    // missing Ship heading fails the second, so neither can pass by accident.
    const qsizetype at = plan.indexOf("- [ ] wire it #todo\n");
    EXPECT_GT(at, plan.indexOf("## Build"));
    EXPECT_LT(at, plan.indexOf("## Ship"));
}

TEST_F(NewTaskRowTest, AHeadingPlacementWritesUntaggedAndAnotherTaskReturnsToTheTarget)
{
    put("web/BUGS.md", "# Bugs\n\n## Now #soon\n- [ ] crash\n\n## Later\n- [ ] slow\n");
    TaskList list = fixture();
    // A reference into the local list, so these edits must be made before `lines(list)` builds the
    // widgets from it.
    TaskList::Section& now = list.groups[1].sections[0];
    now.title = "Now #soon";
    now.heading = task("web/BUGS.md", 2, "## Now #soon");
    shownLines = lines(list);
    // The group and section are taken from the list the lines hold, not from the local one.
    controller->editors().addHere(shownLines->list().groups[1],
                                  shownLines->list().groups[1].sections[0], std::nullopt);
    NewTaskRow* row = nullptr;
    settle([&] {
        GroupHeader* header = shownLines->header("r/web");
        row = header ? header->newTaskRow() : nullptr;
        return row && row->read();
    });
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->chosen(), (RootPath{"r", "web/BUGS.md"}));
    EXPECT_EQ(row->placement(), NewTask::Placement::heading(2, "## Now #soon"));
    // The heading's label leaves its tags out.
    EXPECT_EQ(row->destination(), "BUGS.md › Now");
    EXPECT_EQ(row->note(), "Goes after Now's last open task.");

    QTest::keyClicks(&field(row), "fix it");
    // Return with Control adds the task and keeps the row open for another. The wait ends only
    // when a row has read its file and has no picked place, which tells the fresh row from the one
    // just submitted.
    QTest::keyClick(&field(row), Qt::Key_Return, Qt::ControlModifier);
    settle([&] {
        GroupHeader* header = shownLines->header("r/web");
        row = header ? header->newTaskRow() : nullptr;
        return row && row->read() && !row->picked();
    });
    EXPECT_TRUE(read("web/BUGS.md").contains("## Now #soon\n- [ ] crash\n- [ ] fix it\n"))
        << read("web/BUGS.md").toStdString();
    // A heading placement is not remembered; the row stays open, empty, at the target's file.
    EXPECT_FALSE(defaults->contains("newTaskSections"));
    EXPECT_EQ(controller->editors().adding(), std::optional<QString>("r/web"));
    EXPECT_EQ(row->text(), "");
    EXPECT_EQ(row->chosen(), (RootPath{"r", "web/TODO.md"}));
}

TEST_F(NewTaskRowTest, TheRememberedSectionIsUsedOnlyWhileTheFileHasIt)
{
    // One remembered section that the file has and one that it lacks. The second must fall back to
    // the top of the file instead of naming a section that is not there.
    struct Case {
        QString remembered;
        NewTask::Placement placement;
        QString destination;
        QString note;
    };
    const Case cases[] = {
        {"Soon", NewTask::Placement::section("Soon"), "TODO.md › Soon",
         "Goes after Soon's last open task."},
        {"Gone", NewTask::Placement::top(), "TODO.md › Top of file",
         "Goes after the open tasks above the first section."},
    };
    for (const Case& c : cases) {
        // Sections are remembered by file, under root and path. The value is set before the row
        // opens, because the placement is worked out from it then.
        defaults->setValue("newTaskSections", QVariantMap{{"r/app/TODO.md", c.remembered}});
        NewTaskRow* row = open("r/app", [this](const TaskList& list) {
            controller->editors().toggleAdding(list.groups[0]);
        });
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->placement(), c.placement) << c.remembered.toStdString();
        EXPECT_EQ(row->destination(), c.destination);
        EXPECT_EQ(row->note(), c.note);
        // Ends the adding, so that the toggle in the next round opens a row again.
        controller->editors().closeAdding();
    }
}

TEST_F(NewTaskRowTest, TheChoiceMenuListsPlacesThenFiles)
{
    NewTaskRow* app = open("r/app", [this](const TaskList& list) {
        controller->editors().startAdding(list.groups[0]);
    });
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->canChoose());
    // Places come first, then a divider, then the group's files.
    EXPECT_EQ(titles(*app->choiceMenu()),
              (QStringList{"Soon", "—", "TODO.md", "PLAN.md", "TESTING.md"}));
    // Choosing another file reads its sections and starts the placement again.
    const auto menu = app->choiceMenu();
    menu->actions()[3]->trigger();
    settle([&] { return app->read(); });
    EXPECT_EQ(app->chosen(), (RootPath{"r", "app/PLAN.md"}));
    EXPECT_EQ(app->placement(), NewTask::Placement::top());
    controller->editors().closeAdding();

    NewTaskRow* web = open("r/web", [this](const TaskList& list) {
        controller->editors().startAdding(list.groups[1]);
    });
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(titles(*web->choiceMenu()), (QStringList{"TODO.md", "BUGS.md"}));
}

TEST_F(NewTaskRowTest, TheAddButtonOpensTheRowAndNamesItsGroup)
{
    shownLines = lines(fixture());
    GroupHeader* web = shownLines->header("r/web");
    ASSERT_NE(web->addButton(), nullptr);
    EXPECT_EQ(web->addButton()->help(), "New Task in Web");
    // A help text passed in replaces the one made from the name.
    EXPECT_EQ(AddTaskButton("Build", false, QString("Add here"), {}).help(), "Add here");
    QTest::mouseClick(web->addButton(), Qt::LeftButton);
    settle(
        [&] { return shownLines->header("r/web") && shownLines->header("r/web")->newTaskRow(); });
    // The header is fetched again, as the one clicked may have been replaced when the row opened.
    EXPECT_TRUE(shownLines->header("r/web")->addButton()->isOpen());
    // Escape in the field closes the row.
    NewTaskRow* row = shownLines->header("r/web")->newTaskRow();
    QTest::keyClick(&field(row), Qt::Key_Escape);
    EXPECT_FALSE(controller->editors().adding().has_value());
}

}  // namespace
