/*
 * Drives TasksController::write and TasksController::ignore through a library over a made-up
 * snapshot and checks what leaves the controller. The write tests compare the change sets recorded
 * by the fixture's engine: the mutation comes first, followed by an edit for each focus that the
 * mutation ends. Refusals are queued in the engine before a write, to see what the controller
 * shows, takes back or offers again. The ignore tests let a real settings file be written in a
 * temporary folder, then read it with Python's TOML parser, the app's own IgnoreRules and git.
 * Writes finish asynchronously, so each test settles on a condition before it looks at results.
 */
#include "ControllerFixture.h"
#include "TaskFixture.h"

#include "Ignore/IgnoreRules.h"

#include <QDir>
#include <QProcess>

namespace quorlen {
namespace {

using support::settle;
using support::task;

const RootPath todo{"r", "TODO.md"};

FileChange edit(const RootPath& file)
{
    return FileChange(file, FileChange::Edit{});
}

SectionFocus::Heading heading(qsizetype line, qsizetype end, bool focus = true)
{
    return SectionFocus::Heading{line, 2, "Work", focus, end};
}

class WriteTest : public support::ControllerTest {
protected:
    using Headings = QHash<RootPath, IndexSnapshot::FileHeadings>;

    // Starts the library over a snapshot holding the items, the headings and TODO.md as a
    // focus file when asked; every later refresh moves the clock on, so that what a write's
    // success records stands after the write in time.
    TasksController& start(std::vector<IndexedItem> items, Headings headings = {},
                           bool focusFile = false)
    {
        // The folder "r" is a real one, so that the edits of a write find their file.
        RootInfo root;
        root.id = "r";
        root.url = QUrl::fromLocalFile(folder.path());
        roots = {root};
        QFile file(folder.filePath("TODO.md"));
        if (file.open(QIODevice::WriteOnly)) file.write("# Work\n");
        // The lambda keeps its own copies of the items and headings because it runs again at later
        // refreshes, after start() has returned.
        fill = [this, items, headings, focusFile](IndexSnapshot& snapshot) {
            snapshot.setItems(items);
            snapshot.setHeadings(headings);
            if (focusFile) snapshot.setFocusFiles({{todo, 0}});
            if (moving) clock.advance(1);
        };
        startLibrary();
        // Set after startLibrary(), so a snapshot filled during the start leaves the clock where
        // it was.
        moving = true;
        return make();
    }

    // Gives an empty set when nothing was sent, so a comparison fails with a readable message
    // instead of calling back() on an empty container.
    std::vector<FileChange> lastSet() const
    {
        return engine->changeSets.empty() ? std::vector<FileChange>() : engine->changeSets.back();
    }

    bool moving = false;
    QTemporaryDir folder;
};

TEST_F(WriteTest, CompletingInsideAFocusedHeadingFinishesThatHeadingOnly)
{
    struct Case {
        QString file;
        qsizetype line;
        IndexSnapshot::FileHeadings headings;
        bool finishes;
    };
    const std::vector<Case> cases{
        {"inside.md", 4, {heading(2, 6)}, true},
        {"heading-line.md", 2, {heading(2, 6)}, false},
        {"end-line.md", 6, {heading(2, 6)}, false},
        {"unfocused.md", 4, {heading(2, 6, false)}, false},
        {"two.md", 4, {heading(1, 9), heading(2, 6)}, true},
    };
    Headings headings;
    for (const Case& c : cases) headings.insert(RootPath{"r", c.file}, c.headings);
    TasksController& tasks = start({}, headings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const IndexedItem item = task(c.file, c.line, "ship it");
        // Sets pile up in the engine across the cases, so each case waits for exactly one more
        // than it found.
        const size_t before = engine->changeSets.size();
        tasks.write("Complete", item, Mutation::complete());
        settle([&] { return engine->changeSets.size() == before + 1; });
        // The comparison is ordered: the mutation has to come before the edit that finishes the
        // heading.
        std::vector<FileChange> expected{FileChange::item(item.item, "r", Mutation::complete())};
        if (c.finishes) expected.push_back(edit(RootPath{"r", c.file}));
        EXPECT_EQ(lastSet(), expected);
    }
}

TEST_F(WriteTest, OnlyClosingMutationsEndAFocus)
{
    const IndexedItem item = task("TODO.md", 4, "ship it");
    TasksController& tasks = start({item}, {{todo, {heading(2, 6)}}}, true);
    struct Case {
        const char* name;
        Mutation mutation;
        size_t changes;
    };
    // A count of 3 is the mutation plus two finishing edits, and 1 is the mutation alone. Both
    // pass and fail close a test, while notRun leaves it open.
    const std::vector<Case> cases{
        {"complete", Mutation::complete(), 3},
        {"complete in a post", Mutation::completeInPost(), 3},
        {"pass", Mutation::setTest(TestState::pass), 3},
        {"fail", Mutation::setTest(TestState::fail), 3},
        {"not run", Mutation::setTest(TestState::notRun), 1},
        {"reopen", Mutation::reopen(), 1},
        {"snooze", Mutation::snooze(std::nullopt), 1},
        {"priority", Mutation::setPriority(Priority::p1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only asks what would be finished and sends no write, so the same item serves every case.
        // The added 1 stands for the mutation itself.
        EXPECT_EQ(tasks.focusQueue().finishingFocus(item, c.mutation).size() + 1, c.changes);
        // The file has its focus from the snapshot and was not put among the kept files by
        // focusFile(), so even a closing mutation ends no kept file.
        EXPECT_FALSE(tasks.focusQueue().endsKeptFile(item, c.mutation));
    }
}

TEST_F(WriteTest, ClosingTheLastTaskOfAKeptFileDropsItAndUndoBringsItBack)
{
    const IndexedItem item = task("TODO.md", 4, "ship it");
    const IndexedItem done =
        task("TODO.md", 5, "shipped", {}, {}, ItemKind::todo, ItemStatus::done);
    TasksController& tasks = start({item, done}, {{todo, {heading(2, 6)}}});
    // Puts the file among the kept ones, which is what makes endsKeptFile() true below; the
    // snapshot was started without a focus file.
    tasks.focusQueue().focusFile(todo);
    ASSERT_TRUE(tasks.focusQueue().kept().files.contains(todo));
    ASSERT_TRUE(tasks.focusQueue().isFocusFile(todo));
    ASSERT_TRUE(tasks.focusQueue().endsKeptFile(item, Mutation::complete()));
    const qsizetype entries = library->appSideCount();

    bool written = false;
    // The last argument runs once the write has succeeded. Waiting for it, rather than for the
    // change set, means the kept files are read after the outcome is in.
    tasks.write("Complete", item, Mutation::complete(), {}, [&] { written = true; });
    settle([&] { return written; });
    EXPECT_EQ(lastSet(),
              (std::vector<FileChange>{FileChange::item(item.item, "r", Mutation::complete()),
                                       edit(todo), edit(todo)}));
    EXPECT_FALSE(tasks.focusQueue().kept().files.contains(todo));
    // Dropping the kept file adds one entry on the app's side, which is how the undo below can
    // bring it back.
    EXPECT_EQ(library->appSideCount(), entries + 1);

    EXPECT_EQ(support::await(library->undoLast()), std::nullopt);
    EXPECT_TRUE(tasks.focusQueue().kept().files.contains(todo));
    // One undo covers both halves: the kept file returns and the engine is told to undo as well.
    EXPECT_TRUE(engine->calls.contains("undoLast"));
}

TEST_F(WriteTest, AnotherOpenTaskKeepsTheFileFocus)
{
    const IndexedItem item = task("TODO.md", 4, "ship it");
    const IndexedItem other = task("TODO.md", 5, "and this");
    TasksController& tasks = start({item, other});
    tasks.focusQueue().focusFile(todo);
    EXPECT_FALSE(tasks.focusQueue().endsKeptFile(item, Mutation::complete()));
    EXPECT_FALSE(tasks.focusQueue().endsKeptFile(item, Mutation::setTest(TestState::notRun)));
}

TEST_F(WriteTest, AnAmbiguousRefusalOffersOneRetryOnAPickedLine)
{
    const IndexedItem item = task("TODO.md", 4, "ship it");
    TasksController& tasks = start({item});
    // Two refusals are queued, one for the first write and one for the retry, so that the second
    // answer is ambiguous too.
    engine->refusals = {WriteRefusal::ambiguous(todo, {Candidate{4, {}}, Candidate{9, {}}}),
                        WriteRefusal::ambiguous(todo, {Candidate{4, {}}, Candidate{9, {}}})};
    tasks.write("Complete", item, Mutation::complete());
    settle([&] { return tasks.writer().refusal().has_value(); });
    EXPECT_EQ(tasks.writer().refusal()->key, TaskList::key(item));
    EXPECT_EQ(tasks.writer().refusal()->text.candidates.size(), 2u);
    ASSERT_TRUE(tasks.writer().retryOnLine());

    tasks.writer().retryOnLine()(9);
    // The refusal alone could still be the first one, and the count alone says just that the retry
    // was sent; together they show that the retry was answered.
    settle([&] { return engine->changeSets.size() == 2 && tasks.writer().refusal().has_value(); });
    ASSERT_EQ(engine->changeSets.size(), 2u);
    const std::vector<FileChange>& retried = engine->changeSets[1];
    // The line's own check first, then the mutation on that line, sent once.
    ASSERT_EQ(retried.size(), 2u);
    EXPECT_EQ(retried[0], edit(todo));
    EXPECT_EQ(retried[1], FileChange(todo, FileChange::ItemOnLine{9, Mutation::complete()}));
    EXPECT_EQ(performed(), (QStringList{"Complete", "Complete"}));
    // The retry was refused for the same reason, but no further retry is offered, so picking lines
    // cannot go round in circles.
    EXPECT_FALSE(tasks.writer().retryOnLine());
}

TEST_F(WriteTest, ARefusalWithoutTextStillTakesBackWhatTheRowShowed)
{
    const IndexedItem item = task("TODO.md", 4, "ship it");
    TasksController& tasks = start({item});
    engine->refusals = {WriteRefusal::notApplicable(todo, "Nothing to change.")};
    // An open picker is closed by write() itself, as the check right after the call shows, before
    // the engine's answer has been waited for.
    tasks.focusQueue().setPicking(QString("today"));
    bool tookBack = false;
    // The fourth argument runs on refusal and lets the row undo what it showed early. It must run
    // even though this refusal leaves nothing in refusal().
    tasks.write("Reopen", item, Mutation::reopen(), [&] { tookBack = true; });
    EXPECT_FALSE(tasks.focusQueue().picking());
    settle([&] { return tookBack; });
    EXPECT_FALSE(tasks.writer().refusal());
    EXPECT_FALSE(tasks.writer().retryOnLine());
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

// Runs a program with an argument list in `dir`, away from the user's own settings; its exit
// code and output.
std::pair<int, QString> run(const QString& program, const QStringList& arguments,
                            const QString& dir)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", dir);
    // HOME alone does not keep out git's system-wide configuration, where a setting such as
    // core.excludesFile could change what check-ignore answers.
    environment.insert("GIT_CONFIG_NOSYSTEM", "1");
    environment.insert("GIT_CONFIG_GLOBAL", "/dev/null");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir);
    process.start(program, arguments);
    // Covers a program that could not start as well as one still running after 20 seconds; -1
    // differs from the exit codes 0 and 1 the tests compare with.
    if (!process.waitForFinished(20000)) return {-1, {}};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The "ignore" list of a settings file as Python's TOML reader sees it, one entry a line.
QStringList tomlIgnores(const QString& path, const QString& dir)
{
    // The list travels as JSON, so a newline or tab inside an entry arrives escaped and cannot be
    // mistaken for a break between entries.
    const auto [code, out] =
        run("python3",
            {"-c",
             "import sys, tomllib, json\n"
             "print(json.dumps(tomllib.load(open(sys.argv[1], 'rb'))['ignore']))",
             path},
            dir);
    // A file that Python cannot parse gives this one odd entry, which fails the caller's
    // comparison instead of passing for an empty list.
    if (code != 0) return {"unreadable"};
    QStringList entries;
    const auto json = JsonValue::parse(out.trimmed().toUtf8());
    if (json && json->array())
        for (const JsonValue& entry : *json->array()) entries << entry.toString().value_or("?");
    return entries;
}

class IgnoreTest : public WriteTest {};

TEST_F(IgnoreTest, ANewSettingsFileListsTheFoldersThePythonReaderSees)
{
    TasksController& tasks = start({});
    QDir(folder.path()).mkpath("apps/web");
    tasks.ignore(TestFolderSuggestion{RootPath{"r", "apps/web"}, 3, {"tests", "examples"}});
    const QString file = folder.filePath("apps/web/.quorlen.toml");
    settle([&] { return QFile::exists(file); });
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Each folder gets a trailing slash, so "tests" becomes "tests/", a pattern that matches
    // folders and not files of that name.
    EXPECT_EQ(written.readAll(), "ignore = [\n  \"tests/\",\n  \"examples/\",\n]\n");
    EXPECT_EQ(tomlIgnores(file, folder.path()), (QStringList{"tests/", "examples/"}));
    EXPECT_EQ(performed(), QStringList{"Ignore Test Folders"});

    // The same folders again change nothing and show nothing.
    tasks.ignore(TestFolderSuggestion{RootPath{"r", "apps/web"}, 3, {"tests", "examples"}});
    // An unchanged file gives nothing to wait for on disk, so the second performed action marks
    // the end.
    settle([&] { return performed().size() == 2; });
    EXPECT_FALSE(tasks.testFoldersRefusal());
}

TEST_F(IgnoreTest, AFolderWithSpecialCharactersIsIgnoredByItsOwnName)
{
    TasksController& tasks = start({});
    // In an ignore file a leading # starts a comment, a leading ! negates and * is a wildcard; the
    // newline and tab need escaping in a TOML string.
    const QStringList names{"#x", "!x", "a*b", "new\nline", "tab\there"};
    tasks.ignore(TestFolderSuggestion{RootPath{"r", ""}, 5, names});
    const QString file = folder.filePath(".quorlen.toml");
    settle([&] { return QFile::exists(file); });
    const QStringList read = tomlIgnores(file, folder.path());
    // Must stop the test on a mismatch, since the loop reads both lists by the same index.
    ASSERT_EQ(read.size(), names.size());

    // Each entry, read back, ignores its folder and no neighbour a wildcard would reach.
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // One entry at a time, so that no other entry can be the reason a name is ignored.
        const IgnoreRules rules({}, {read[i]});
        EXPECT_TRUE(rules.ignores(names[i], true));
        // An unescaped a*b would match axb, ab and a**b, and x would be hit if the leading # or !
        // were lost.
        for (const QString other : {"x", "axb", "ab", "a**b"})
            EXPECT_FALSE(rules.ignores(other, true));
        EXPECT_FALSE(rules.ignores(names[i], false));
    }

    // Git reads the entries that fit on one line of an ignore file the same way.
    const QString repo = folder.filePath("repo");
    QDir().mkpath(repo);
    ASSERT_EQ(run("git", {"init", "-q"}, repo).first, 0);
    QFile gitignore(repo + "/.gitignore");
    ASSERT_TRUE(gitignore.open(QIODevice::WriteOnly));
    gitignore.write((read.mid(0, 3).join('\n') + '\n').toUtf8());
    // Closing flushes the buffered text, which git has to find on disk when it runs.
    gitignore.close();
    for (const QString name : {"#x", "!x", "a*b", "x", "axb"}) QDir(repo).mkpath(name + "/in");
    for (const QString name : {"#x", "!x", "a*b"})
        EXPECT_EQ(run("git", {"check-ignore", "-q", name + "/in"}, repo).first, 0)
            << name.toStdString();
    // check-ignore exits with 1 for a path that is not ignored and with another code on an error,
    // so a broken run cannot pass for "not ignored".
    for (const QString name : {"x", "axb"})
        EXPECT_EQ(run("git", {"check-ignore", "-q", name + "/in"}, repo).first, 1)
            << name.toStdString();
}

}  // namespace
}  // namespace quorlen
