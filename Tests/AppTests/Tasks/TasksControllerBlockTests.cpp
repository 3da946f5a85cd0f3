/*
 * Checks how whole blocks (a project, the p0s, a section, a file, a file's failed tests) become
 * the focus and stop being it, and how a row's path is shown inside its project. Projects, p0s,
 * files and tests are kept in the app: they change kept() and add an app-side undo entry, with no
 * write. Sections and single tasks carry the focus in their file, so they go through the engine
 * and can be refused. Rows a test needs are set before start(), which opens the library and then
 * makes the controller.
 */
#include "ListFixture.h"
#include "TaskFixture.h"

#include "Tasks/FocusSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quorlen;
using namespace quorlen::support;

namespace {

class BlockTest : public ListTest {
protected:
    BlockTest() { clock.set(at(10, 0)); }

    TasksController& start()
    {
        open();
        return make();
    }

    // Writes below folder "a" of the test data, which is the root the rows name. The folders are
    // made first because opening a file for writing doesn't create them.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir(data.path()).mkpath(QFileInfo("a/" + path).path());
        QFile file(data.filePath("a/" + path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that can't be opened gives empty bytes, so a missing file shows up as a failed
    // comparison.
    QByteArray readFile(const QString& path) const
    {
        QFile file(data.filePath("a/" + path));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    // Waits for an exact number of titles. Refused actions are in that list too and have to be
    // counted; if the list grows past the number, the wait can't be met.
    void writesSettle(qsizetype count)
    {
        settle([&] { return performed().size() == count; });
        drain();
    }

    static SectionFocus::Heading heading(const QString& title, qsizetype line, bool focus = false)
    {
        return SectionFocus::Heading{line, 2, title, focus, line + 3};
    }

    const IndexedItem lead = line("a", "web/TODO.md", 0, "fix the login form #p1", "web");
    const RootPath plan{"a", "web/PLAN.md"};
};

// A block joins the kept focus at once unless another row leads, in which case the user is asked
// first and nothing is kept until the answer.
TEST_F(BlockTest, ABlockAsksOnlyWhileAnotherFocusLeads)
{
    TasksController& tasks = start();
    const auto block = TasksController::Block::project(RootPath{"a", "web"});
    tasks.focusQueue().focus(line("a", "web/TODO.md", 1, "add a footer", "web"), lead);
    ASSERT_TRUE(tasks.focusQueue().confirmingFocus());

    // The question about the block takes the place of the one still open for a single task.
    tasks.focusQueue().focusBlock(block, "group-web", lead);
    EXPECT_FALSE(tasks.focusQueue().confirmingFocus());
    EXPECT_EQ(tasks.focusQueue().confirmingBlock(),
              (TasksFocus::BlockQuestion{"group-web", block, lead}));
    EXPECT_TRUE(tasks.focusQueue().kept().projects.isEmpty());

    // Return confirms it behind the current focus.
    TaskList list;
    EXPECT_TRUE(tasks.selecting().press(ListKey::open, list));
    EXPECT_FALSE(tasks.focusQueue().confirmingBlock());
    EXPECT_TRUE(tasks.focusQueue().kept().projects.contains(RootPath{"a", "web"}));
    FocusPrompts prompts;
    // The expected queue comes from a separate FocusPrompts given the same placement: the block
    // behind the current lead.
    prompts.place(block.key(), TaskList::key(lead), "2025-03-10");
    EXPECT_EQ(tasks.focusQueue().prompts().queue(), prompts.queue());

    // Without a current focus, or with the block itself as the focus, it is made at once.
    IndexedItem itself = lead;
    itself.item.anchor.text = "#focus";
    itself.item.path = "";
    itself.item.anchor.heading.reset();
    const auto p0s = TasksController::Block::p0s();
    // Built from the key of the p0s so that the row is the block itself, which the assertion
    // confirms. Leading with itself, the block is kept without a question.
    IndexedItem p0Row;
    p0Row.root = TaskList::p0Key().file.root;
    p0Row.item.path = TaskList::p0Key().file.path;
    p0Row.item.anchor.text = TaskList::p0Key().text;
    p0Row.item.anchor.heading = TaskList::p0Key().heading;
    ASSERT_EQ(TaskList::key(p0Row), p0s.key());
    tasks.focusQueue().focusBlock(p0s, "p0card", p0Row);
    EXPECT_TRUE(tasks.focusQueue().kept().p0s);
    // The kept focus is also saved in the preferences, as text.
    EXPECT_TRUE(defaults->value("focusKept").toString().contains("\"p0s\":true"));
}

TEST_F(BlockTest, AKeptBlockFocusedAgainChangesNothingAndUndoesTheEarlierOne)
{
    TasksController& tasks = start();
    // With no current focus nothing is asked. Two new blocks give two undo entries.
    tasks.focusQueue().focusBlock(TasksController::Block::project(RootPath{"a", "web"}), "g",
                                  std::nullopt);
    tasks.focusQueue().focusBlock(TasksController::Block::p0s(), "p0card", std::nullopt);
    const KeptFocus both = tasks.focusQueue().kept();
    EXPECT_EQ(library->appSideCount(), 2);

    // Focusing a kept block again must not add an entry. If it did, the undo below would take back
    // an empty step and the p0s would still be kept.
    tasks.focusQueue().focusBlock(TasksController::Block::p0s(), "p0card", std::nullopt);
    tasks.focusQueue().focusBlock(TasksController::Block::project(RootPath{"a", "web"}), "g",
                                  std::nullopt);
    EXPECT_EQ(library->appSideCount(), 2);
    EXPECT_EQ(tasks.focusQueue().kept(), both);

    await(library->undoLast());
    EXPECT_FALSE(tasks.focusQueue().kept().p0s);
    EXPECT_TRUE(tasks.focusQueue().kept().projects.contains(RootPath{"a", "web"}));
}

// Here the focus is a tag on the heading's line, so each step is a write that needs the file to be
// as expected.
TEST_F(BlockTest, ASectionIsFocusedAndEndedInItsFile)
{
    TasksController& tasks = start();
    writeFile("web/PLAN.md", "# Plan\n\n## Beta\n- [ ] ship it\n");
    const auto beta = TasksController::Block::section(plan, heading("Beta", 2));
    tasks.focusQueue().focusBlock(beta, "section", std::nullopt);
    writesSettle(1);
    EXPECT_EQ(readFile("web/PLAN.md"), "# Plan\n\n## Beta #focus\n- [ ] ship it\n");
    EXPECT_EQ(engine->changeSets.back().size(), 1u);
    EXPECT_EQ(engine->changeSets.back()[0].file, plan);

    // Again: refused on the block's row, and the file stays.
    tasks.focusQueue().focusBlock(beta, "section", std::nullopt);
    settle([&] { return tasks.writer().refusal().has_value(); });
    EXPECT_EQ(tasks.writer().refusal()->key, beta.key());
    EXPECT_EQ(tasks.writer().refusal()->text.message, "This item can't be changed that way.");
    EXPECT_EQ(readFile("web/PLAN.md"), "# Plan\n\n## Beta #focus\n- [ ] ship it\n");

    // After the write the heading carries the tag, so the row describes it as focused.
    IndexedItem row;
    row.root = "a";
    row.item.path = plan.path;
    row.fileFocus = FileFocusFacts();
    row.fileFocus->heading = heading("Beta", 2, true);
    tasks.focusQueue().unfocus(row);
    // Three titles: the first focus, the refused second one and this removal.
    writesSettle(3);
    // The successful removal cleared the old refusal. Without that, the next wait would be met at
    // once by the stale one.
    EXPECT_FALSE(tasks.writer().refusal());
    EXPECT_EQ(readFile("web/PLAN.md"), "# Plan\n\n## Beta\n- [ ] ship it\n");
    tasks.focusQueue().unfocus(row);
    settle([&] { return tasks.writer().refusal().has_value(); });
    EXPECT_EQ(tasks.writer().refusal()->text.message, "This item can't be changed that way.");
    EXPECT_EQ(performed(), QStringList({"Focus", "Focus", "Remove Focus", "Remove Focus"}));
}

// All rows here are focus rows, and the facts they carry decide which part of the kept focus ends.
TEST_F(BlockTest, UnfocusHandsEachKindToItsOwner)
{
    TasksController& tasks = start();
    tasks.focusQueue().focusBlock(TasksController::Block::project(RootPath{"a", "web"}), "g",
                                  std::nullopt);
    tasks.focusQueue().focusBlock(TasksController::Block::p0s(), "p0card", std::nullopt);
    tasks.focusQueue().focusBlock(TasksController::Block::file(RootPath{"a", "inbox.md"}), "f",
                                  std::nullopt);
    tasks.focusQueue().focusTests(FailedTests{RootPath{"a", "web/TESTING.md"}, {"logs in"}});
    ASSERT_EQ(tasks.focusQueue().kept().tests.size(), 1u);
    // Makes a focus row with empty facts and lets the caller fill in the one that matters.
    const auto row = [](const QString& path, const std::function<void(FileFocusFacts&)>& set,
                        std::optional<RootPath> project = std::nullopt) {
        IndexedItem made;
        made.root = "a";
        made.item.path = path;
        made.project = std::move(project);
        made.fileFocus = FileFocusFacts();
        set(*made.fileFocus);
        return made;
    };

    tasks.focusQueue().unfocus(
        row("web/TESTING.md", [](FileFocusFacts& f) { f.tests = QStringList{"x"}; }));
    EXPECT_TRUE(tasks.focusQueue().kept().tests.empty());
    tasks.focusQueue().unfocus(row("", [](FileFocusFacts& f) { f.p0s = true; }));
    EXPECT_FALSE(tasks.focusQueue().kept().p0s);
    // A file count together with a project means the project's focus.
    tasks.focusQueue().unfocus(row(
        "web/TODO.md", [](FileFocusFacts& f) { f.files = 2; }, RootPath{"a", "web"}));
    EXPECT_TRUE(tasks.focusQueue().kept().projects.isEmpty());
    // With no facts set, the row stands for the file at its path.
    tasks.focusQueue().unfocus(row("inbox.md", [](FileFocusFacts&) {}));
    EXPECT_TRUE(tasks.focusQueue().kept().files.isEmpty());
    drain();
    EXPECT_TRUE(performed().isEmpty());  // every one of these lives only in the app

    // A plain focused task has its tag taken off its line.
    tasks.focusQueue().unfocus(lead);
    writesSettle(1);
    EXPECT_EQ(performed(), QStringList{"Remove Focus"});
    ASSERT_EQ(engine->changeSets.back().size(), 1u);
    EXPECT_EQ(engine->changeSets.back()[0], FileChange::item(lead.item, "a", Mutation::unfocus()));
}

TEST_F(BlockTest, FailedTestsBecomeAFocusOncePerFileInReverseOrder)
{
    const RootPath first{"a", "web/TESTING.md"};
    const RootPath second{"a", "notes/TESTING.md"};
    // The text and the tags are made from the same string, so a failed test carries its #fail in
    // both.
    const auto test = [](const RootPath& file, qsizetype at, const QString& name, bool failed) {
        IndexedItem made = line(file.root, file.path, at, name);
        const QString text = name + (failed ? " #fail" : "");
        made.item.text = "- [ ] " + text;
        made.item.tags = TagExtractor::tags(text);
        return made;
    };
    items = {test(first, 0, "logs in", true), test(first, 1, "logs out", false),
             test(second, 0, "saves", true)};
    TasksController& tasks = start();
    ASSERT_EQ(tasks.focusQueue().failedTests(first), (FailedTests{first, {"logs in"}}))
        << "the fixture's failed test";

    // Given first, second, first: the kept list starts with the second file, holds each file once,
    // and leaves out "logs out", which hasn't failed.
    tasks.focusQueue().focusFailed({items[0], items[2], items[1]});
    ASSERT_EQ(tasks.focusQueue().kept().tests.size(), 2u);
    EXPECT_EQ(tasks.focusQueue().kept().tests[0].file, second);
    EXPECT_EQ(tasks.focusQueue().kept().tests[1].file, first);
    // The failures of this file are already the focus, so there is nothing left to offer.
    EXPECT_FALSE(tasks.focusQueue().failedTests(first));

    // A second failure makes both the focus again, replacing the file's entry.
    items[1] = test(first, 1, "logs out", true);
    // The controller sees the changed row only after a refresh.
    refresh();
    ASSERT_EQ(tasks.focusQueue().failedTests(first), (FailedTests{first, {"logs in", "logs out"}}));
    tasks.focusQueue().focusTests(*tasks.focusQueue().failedTests(first));
    ASSERT_EQ(tasks.focusQueue().kept().tests.size(), 2u);
    // The entry is replaced where it stands, at index 1, so the order of the files stays the same.
    EXPECT_EQ(tasks.focusQueue().kept().tests[1], (FailedTests{first, {"logs in", "logs out"}}));

    // Ending a file without an entry records nothing.
    const auto entries = library->appSideCount();
    tasks.focusQueue().unfocusTests(RootPath{"a", "tool/TESTING.md"});
    EXPECT_EQ(library->appSideCount(), entries);
    tasks.focusQueue().unfocusTests(first);
    EXPECT_EQ(tasks.focusQueue().kept().tests.size(), 1u);
    EXPECT_EQ(library->appSideCount(), entries + 1);
}

// Before the library is open both questions get an empty answer. Afterwards a plain task counts as
// a block of one, itself.
TEST_F(BlockTest, TheFailedListAndTheTasksOfABlock)
{
    TasksController& tasks = make();
    EXPECT_FALSE(tasks.focusQueue().failedBlock(std::nullopt, clock.now()));
    EXPECT_TRUE(tasks.focusQueue().blockTasks(lead).empty());
    open();
    EXPECT_FALSE(tasks.focusQueue().failedBlock(std::nullopt, clock.now()));  // nothing failed
    EXPECT_EQ(tasks.focusQueue().blockTasks(lead), std::vector<IndexedItem>{lead});
}

TEST(FocusSource, NamesThePathInsideItsProject)
{
    struct Case {
        std::optional<QString> project;
        QString shown;
    };
    // The project is cut off only as a whole leading folder: "docs" leaves "notes/a.md", but "doc"
    // is just the start of a name and cuts nothing. An empty or absent project, or one equal to
    // the full path, leaves the path whole, so the result is never empty.
    const Case cases[] = {
        {"docs", "notes/a.md"},
        {"doc", "docs/notes/a.md"},
        {"", "docs/notes/a.md"},
        {std::nullopt, "docs/notes/a.md"},
        {"docs/notes/a.md", "docs/notes/a.md"},
    };
    for (const Case& one : cases) {
        const IndexedItem item = line("a", "docs/notes/a.md", 0, "read", one.project);
        EXPECT_EQ(FocusSource::path(item), one.shown) << one.project.value_or("none").toStdString();
    }
}

}  // namespace
