/*
 * Runs task actions on real files in a git repository and lets git tell what they wrote. start
 * commits the given files before the engine opens the folder, so a later diff holds only what the
 * action changed. A test then acts through the controller, waits for the result, compares
 * changes() with the expected lines, undoes the action and checks that the first bytes are back.
 * The waits matter: many actions return before their files are written, and a diff taken too early
 * would miss them.
 */
#include "Rows/SquashNotices.h"
#include "Tasks/EngineFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// A watched folder under git with the real engine, library and a Tasks controller over them.
// Each test makes one action and reads what it wrote with git, then undoes it.
class ActionEngineTest : public EngineControllerTest {
protected:
    void SetUp() override
    {
        // Looked up before the base SetUp, so that a machine without git skips the test before any
        // engine is set up.
        program = QStandardPaths::findExecutable("git");
        if (program.isEmpty()) GTEST_SKIP() << "git is not installed, so no repository is made";
        EngineControllerTest::SetUp();
        // This environment starts empty and replaces the inherited one, so git sees only what is
        // inserted here. The user's and the system's git settings stay out, and a commit has a
        // name to use. PATH has to be copied over by hand.
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.path());
        environment.insert("GIT_CONFIG_NOSYSTEM", "1");
        environment.insert("GIT_CONFIG_GLOBAL", home.filePath("gitconfig"));
        environment.insert("GIT_AUTHOR_NAME", "Test");
        environment.insert("GIT_AUTHOR_EMAIL", "test@example.com");
        environment.insert("GIT_COMMITTER_NAME", "Test");
        environment.insert("GIT_COMMITTER_EMAIL", "test@example.com");
        environment.insert("PATH", qEnvironmentVariable("PATH"));
    }

    // Writes the files, commits them, and starts everything over the folder.
    void start(const std::map<QString, QByteArray>& files)
    {
        // Kept so that expectRestored can compare the files with these bytes after the undo.
        initial = files;
        for (const auto& [path, bytes] : files) put(path, bytes);
        ASSERT_EQ(git({"init", "-q", "-b", "main"}), "");
        git({"add", "."});
        git({"commit", "-q", "-m", "start"});

        // The engine counts as ready once the folder is known and at least one item has been read,
        // so the files of a test must hold at least one item.
        startEngine(
            [&] { return library->roots().size() == 1 && !library->snapshot()->items().empty(); });
        // A fatal failure inside startEngine returns only from startEngine itself, so it has to be
        // checked here before the controller is used.
        if (HasFatalFailure()) return;
        controller->setNotices(&notices);
    }

    void put(const QString& path, const QByteArray& bytes)
    {
        QFile file(folder + "/" + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& path) const
    {
        // A missing file reads as empty, the same as an empty one; where that difference matters,
        // expectRestored also asks git status.
        QFile file(folder + "/" + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The command's output; a failed command fails the test.
    QString git(const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setProgram(program);
        process.setArguments(arguments);
        process.start();
        if (!process.waitForFinished(60000)) ADD_FAILURE() << "git did not finish";
        // These failures are not fatal, because gtest's fatal assertions cannot be used in a
        // function that returns a value. The caller goes on with whatever output there was.
        if (process.exitCode() != 0)
            ADD_FAILURE() << "git " << arguments.join(' ').toStdString() << ": "
                          << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The lines `git diff` adds and removes, each with its sign, then each new file's lines.
    QStringList changes() const
    {
        QStringList lines;
        // With -U0 git prints no context lines. The file headers begin with "+++" or "---" and are
        // dropped, while a removed "- [ ] one" prints as "-- [ ] one" and is kept.
        for (const QString& line : git({"diff", "--no-color", "-U0"}).split('\n'))
            if ((line.startsWith('+') || line.startsWith('-')) && !line.startsWith("+++") &&
                !line.startsWith("---"))
                lines << line;
        // git diff does not show untracked files, so they are listed apart. A final newline gives
        // one more, empty entry, such as "new PLAN.md: ".
        for (const QString& path :
             git({"ls-files", "--others", "--exclude-standard"}).split('\n', Qt::SkipEmptyParts))
            for (const QString& line : QString::fromUtf8(read(path)).split('\n'))
                lines << "new " + path + ": " + line;
        return lines;
    }

    // Every file holds its first bytes again and no file was left behind.
    void expectRestored() const
    {
        for (const auto& [path, bytes] : initial)
            EXPECT_EQ(read(path), bytes) << path.toStdString();
        // Catches a file that the action created and the undo left behind, which the loop over the
        // first files cannot see.
        EXPECT_EQ(git({"status", "--porcelain"}), "");
    }

    qsizetype logged() const
    {
        QFile log(library->paths().writeLog());
        // A log that cannot be opened counts as zero lines, so a wait on this count simply goes
        // on.
        return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
    }

    // Waits until the controller's write is logged, read back and answered.
    void written()
    {
        // Both counts run from the start of the test and are never reset, so this waits only for
        // the first write; after a second action it could return at once.
        settle([&] { return logged() >= 1; });
        settle([&] { return library->writesAnswered() >= 1; });
        drain();
    }

    IndexedItem item(const QString& text) const
    {
        // Returns a copy from the snapshot of this moment, so a test that waits for an item to
        // change has to call this again each time.
        for (const IndexedItem& one : library->snapshot()->items())
            if (one.item.anchor.text == text) return one;
        ADD_FAILURE() << "no item " << text.toStdString();
        return {};
    }

    void undo()
    {
        clock.advance(60);
        // An empty result means the undo went through; otherwise the kind of refusal is printed as
        // a number.
        const auto refused = await(library->undoLast());
        EXPECT_FALSE(refused.has_value()) << (refused ? int(refused->kind) : 0);
        drain();
    }

    QTemporaryDir home;
    std::map<QString, QByteArray> initial;
    QString program;
    QProcessEnvironment environment;
    SquashNotices notices{clock};
};

}  // namespace

TEST_F(ActionEngineTest, TriagePlansAnIdeaIntoANewPlanAndUndoTakesBothBack)
{
    start({{"notes.md", "# Notes\n\n## Inbox #triage\n\n- offline mode\n"}});
    controller->triage().sortTriage(item("offline mode"), TriageChoice::plan);
    written();
    // One action writes two files: the idea's line gets a pointer to "Inbox", and PLAN.md is made
    // with that section and the task. A single undo must take back both.
    EXPECT_EQ(changes(),
              (QStringList{"-- offline mode", QString::fromUtf8("+- offline mode → Inbox"),
                           "new PLAN.md: # Plan", "new PLAN.md: ", "new PLAN.md: ## Inbox",
                           "new PLAN.md: ", "new PLAN.md: - [ ] offline mode", "new PLAN.md: "}));
    undo();
    expectRestored();
}

TEST_F(ActionEngineTest, TickAllCompletesTheFilesTasksAndEndsItsFocus)
{
    start({{"TODO.md", "#focus\n\n- [ ] one\n- [ ] two\n- [x] three\n"}});
    // Built by hand to stand for the file as a whole, so it has a path and focus facts but no line
    // or text of its own. The question counts 2, since "three" is already done.
    IndexedItem row;
    row.root = root;
    row.item.path = "TODO.md";
    row.fileFocus = FileFocusFacts{};
    EXPECT_EQ(controller->focusQueue().tickAllQuestion(row),
              "Tick 2 open tasks and end the focus?");
    controller->focusQueue().tickAll(row);
    written();
    // The blank line after "#focus" goes with it, and "three" does not appear because it is
    // unchanged.
    EXPECT_EQ(changes(), (QStringList{"-#focus", "-", "-- [ ] one", "-- [ ] two", "+- [x] one",
                                      "+- [x] two"}));
    undo();
    expectRestored();
}

TEST_F(ActionEngineTest, ANewRoundLogsItsFailureInTheIssuesFile)
{
    start({{"TESTING.md",
            "# Tests\n\n- [x] T1. Launch works\n- [!] T2. Sync keeps both edits\n"
            "  Result: second edit lost\n"},
           {"ISSUES.md", "# Issues\n"},
           {"TODO.md", "# Todo\n"}});
    controller->editors().openRound({root, "TESTING.md"});
    settle([&] { return controller->editors().round().has_value(); });
    // Stops the test before the empty optional is read, in case the round did not open.
    ASSERT_TRUE(controller->editors().round());
    RoundDraft draft = *controller->editors().round();
    // The spaces around the version are there to be trimmed: the new line in the file ends in
    // "2.0".
    draft.version = " 2.0 ";
    controller->editors().setRound(draft);
    controller->editors().confirmRound();
    settle([&] { return !controller->editors().round(); });
    written();
    // ISSUES.md comes first, as git sorts by path. The failed T2 becomes an open task there, with
    // its result in the text. In TESTING.md the passed T1 is unticked, and T2 keeps its mark while
    // its result is emptied.
    EXPECT_EQ(changes(),
              (QStringList{
                  "+", "+- [ ] **T2 failed: Sync keeps both edits.** second edit lost",
                  "-- [x] T1. Launch works",
                  QString::fromUtf8("+- 2025-03-10 · 1 passed, 1 failed (T2) · new round for 2.0"),
                  "+", "+- [ ] T1. Launch works", "-  Result: second edit lost", "+  Result:"}));
    EXPECT_EQ(read("TODO.md"), "# Todo\n");
    undo();
    expectRestored();
}

TEST_F(ActionEngineTest, AnAddedTaskGoesUnderItsSection)
{
    start({{"TODO.md", "# Todo\n\n## Now\n\n- [ ] one\n\n## Later\n\n- [ ] two\n"}});
    // addTask is awaited and an empty result means it was not refused, so written() is not needed.
    // The new line goes right after "one", ahead of the blank line before "Later".
    EXPECT_FALSE(await(controller->editors().addTask("- [ ] three", {root, "TODO.md"},
                                                     NewTask::Placement::section("Now"),
                                                     QString("Now"), false)));
    EXPECT_EQ(changes(), QStringList{"+- [ ] three"});
    EXPECT_EQ(read("TODO.md"),
              "# Todo\n\n## Now\n\n- [ ] one\n- [ ] three\n\n## Later\n\n- [ ] two\n");
    undo();
    expectRestored();
}

TEST_F(ActionEngineTest, APhaseSquashReplacesItsDoneLinesAndUndoRetiresItsNotice)
{
    start({{"PLAN.md",
            "# Plan\n\n## Phase 1\n\n- [x] Parser\n- [x] Importer\n- [x] Docs\n\n"
            "## Phase 2\n\n- [ ] Export\n"}});
    TaskList::Section plan;
    plan.file = {root, "PLAN.md"};
    plan.extras().phases = std::vector<Plan::Phase>{{"Phase 1", 2, 3, 3}, {"Phase 2", 8, 0, 1}};
    controller->editors().openPhaseSquash(0, plan);
    settle([&] { return controller->editors().squashing().has_value(); });
    ASSERT_TRUE(controller->editors().squashing());
    controller->editors().confirmPhaseSquash();
    settle([&] { return !controller->editors().squashing(); });
    written();
    EXPECT_EQ(changes(), (QStringList{"-- [x] Parser", "-- [x] Importer", "-- [x] Docs",
                                      "+- [x] Done (squashed): Parser; Importer; Docs"}));
    ASSERT_EQ(notices.notices().count(SquashNotices::Kind::phase), 1u);
    undo();
    expectRestored();
    // The notice has to go with the undo, or it would still report a squash that is no longer in
    // the file.
    EXPECT_EQ(notices.notices().count(SquashNotices::Kind::phase), 0u);
}

TEST_F(ActionEngineTest, TickAllOfAKeptFileTakesItOutOfTheKeptFocusAndUndoPutsBothBack)
{
    start({{"TODO.md", "- [ ] one\n- [ ] two\n"}});
    const RootPath list{root, "TODO.md"};
    // The file has no "#focus" line; its focus is kept by the app. So the diff below shows only
    // the ticks, and the kept set has to be checked on its own.
    controller->focusQueue().focusFile(list);
    ASSERT_TRUE(controller->focusQueue().kept().files.contains(list));
    IndexedItem row;
    row.root = root;
    row.item.path = "TODO.md";
    row.fileFocus = FileFocusFacts{};
    controller->focusQueue().tickAll(row);
    settle([&] { return !controller->focusQueue().kept().files.contains(list); });
    EXPECT_EQ(changes(), (QStringList{"-- [ ] one", "-- [ ] two", "+- [x] one", "+- [x] two"}));
    undo();
    expectRestored();
    EXPECT_TRUE(controller->focusQueue().kept().files.contains(list));
}

TEST_F(ActionEngineTest, SquashesMarkTheIndexOnlyAndUndoTakesThemBack)
{
    start({{"TODO.md", "- [x] one\n- [x] two\n- [ ] three\n"}});
    controller->squash({item("one"), item("two")});
    // Waits for the app's side of the squash to be recorded in the notice, and then for the
    // snapshot to show the mark; the two need not arrive together.
    settle([&] {
        const auto& parts = notices.notices();
        return parts.count(SquashNotices::Kind::tasks) &&
               parts.at(SquashNotices::Kind::tasks).parts.at(0).appSide.has_value();
    });
    settle([&] { return item("one").squashed; });
    // The mark lives outside the files, so git must see no change at all.
    EXPECT_EQ(changes(), QStringList{});

    class Copies final : public TodaySquash::Copies {
    public:
        QSet<QUuid> squashOld(const std::optional<RootPath>&) override { return {}; }
        void undo(const QSet<QUuid>&) override {}
    } copies;
    controller->squashToday({}, copies, std::nullopt, std::nullopt);
    EXPECT_EQ(notices.notices().count(SquashNotices::Kind::today), 0u);

    undo();
    settle([&] { return !item("one").squashed; });
    EXPECT_EQ(notices.notices().count(SquashNotices::Kind::tasks), 0u);
    expectRestored();
}
