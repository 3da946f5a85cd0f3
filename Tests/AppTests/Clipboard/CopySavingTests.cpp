/*
 * Checks how a copy turns into file changes, first through the change builders alone, then through
 * the controller that sends them. The builders need no files: applied() runs an edit's function on
 * a string. In the controller tests, Saving answers each write with an unfinished future and
 * records it, so a test decides when and how the write ends. take() passes text through the
 * clipboard and returns the newest entry, and answer() finishes the latest write and runs the
 * event loop so that the controller hears of it.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/CopySaving.h"
#include "FakeClipboard.h"
#include "Panel/SteppedTimers.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Contains no "## " of its own, so counting that string below counts section headings only.
const QString kMap = QStringLiteral("\u2423\u2318 Agents \u00B7 lead\nshop\n- docs: Writes help.");

// The text an edit makes of `before`, or the refusal's sentence.
QString applied(const FileChange& change, const QString& before)
{
    // A Create carries its whole text, so `before` plays no part in it. An Edit may refuse, and
    // the prefix keeps a refusal from passing for file text.
    if (const auto* create = std::get_if<FileChange::Create>(&change.kind)) return create->text;
    auto result = std::get<FileChange::Edit>(change.kind).function(before);
    return result ? *result : QStringLiteral("refused: ") + result.error().sentence();
}

}  // namespace

TEST(CopySavingTest, SavedSectionsAndAddedItems)
{
    const RootPath file{"r", "shop/REFERENCE.md"};
    EXPECT_EQ(CopySaving::referenceFile({"r", "shop"}, "REFERENCE.md"), file);
    // A root's own folder has an empty path, and joining must not leave a leading slash.
    EXPECT_EQ(CopySaving::referenceFile({"r", ""}, "REFS.md"), (RootPath{"r", "REFS.md"}));

    // A missing file is made under the references heading.
    const auto created = CopySaving::saveChange(file, false, "Map", kMap, true);
    // The false passed above says that the file doesn't exist yet, which makes this a Create
    // rather than an Edit.
    EXPECT_TRUE(std::holds_alternative<FileChange::Create>(created.kind));
    EXPECT_TRUE(applied(created, {}).startsWith("# References\n\n## Map\n"));

    // An agent map saved twice keeps one section; other copies append.
    const auto once = applied(created, {});
    const auto twice = applied(CopySaving::saveChange(file, true, "Map", kMap, true), once);
    // "# References" doesn't contain "## ", so one match means one section.
    EXPECT_EQ(twice.count("## "), 1);
    const auto other = applied(CopySaving::saveChange(file, true, "Note", "hello", false), once);
    EXPECT_EQ(other.count("## "), 2);
    // Appending leaves all earlier bytes alone, so the old text is a prefix of the new.
    EXPECT_TRUE(other.startsWith(once));

    // `line` must be found as a whole line in the result, and the number of tags may grow by just
    // one.
    struct Case {
        QString text;
        bool idea;
        QString before;
        QString line;
    };
    // In order: runs of spaces collapse to one; a list without checkboxes gets a plain bullet; an
    // idea gets #idea; a tag already typed isn't added again.
    const std::vector<Case> cases = {
        {"buy  milk", false, "- [ ] old\n", "- [ ] buy milk #todo"},
        {"buy milk", false, "- old #todo\n", "- buy milk #todo"},
        {"try it", true, "- [ ] old\n", "- [ ] try it #idea"},
        {"fix #todo", false, "- [ ] old\n", "- [ ] fix #todo"},
    };
    for (const auto& c : cases) {
        const auto change = CopySaving::addChange(c.text, c.idea, {"r", "TODO.md"});
        ASSERT_TRUE(change);
        const auto after = applied(*change, c.before);
        EXPECT_TRUE(after.contains(c.line + "\n")) << after.toStdString();
        EXPECT_EQ(after.count("#todo") + after.count("#idea"), c.before.count("#todo") + 1)
            << after.toStdString();
    }
    // Text of nothing but white space makes no change at all, so there is no empty item.
    EXPECT_FALSE(CopySaving::addChange(" \n ", false, {"r", "TODO.md"}));

    EXPECT_EQ(CopySaving::planFile(RootPath{"r", ""}), (RootPath{"r", "PLAN.md"}));
    EXPECT_EQ(CopySaving::planFile(RootPath{"r", "shop"}), (RootPath{"r", "shop/PLAN.md"}));
    // Without a project there is no folder to put a plan in, so no path comes back.
    EXPECT_FALSE(CopySaving::planFile(std::nullopt));
}

// "Add as Item" puts the line first in the file: after front matter and a leading title, as the
// first item of the list standing there, else on its own apart from the text around it.
TEST(CopySavingTest, AnAddedItemGoesAtTheTopOfTheFile)
{
    struct Case {
        const char* name;
        QString before;
        QString after;
    };
    // The added text is "first\nsecond": its line break becomes a space, since an item is a single
    // line.
    const QString line = "- [ ] first second #todo";
    // A blank line separates the item from a heading or prose next to it, but not from a list,
    // which it joins. Finished items count as a list too. The last case expects the added line to
    // end in \r\n like the rest of the file.
    const std::vector<Case> cases = {
        {"an empty file", "", line + "\n"},
        {"a heading alone", "# Tasks\n", "# Tasks\n\n" + line + "\n"},
        {"items under a heading", "# Ship\n\n- [ ] ship #p0\n- [ ] write the notes\n",
         "# Ship\n\n" + line + "\n- [ ] ship #p0\n- [ ] write the notes\n"},
        {"items alone", "- [ ] one\n- [ ] two\n", line + "\n- [ ] one\n- [ ] two\n"},
        {"done items first", "- [x] done\n- [ ] open\n", line + "\n- [x] done\n- [ ] open\n"},
        {"a section first", "## Now\n- [ ] a\n", line + "\n\n## Now\n- [ ] a\n"},
        {"front matter and prose", "---\ntitle: T\n---\nSome words.\n",
         "---\ntitle: T\n---\n" + line + "\n\nSome words.\n"},
        {"line ends kept", "# T\r\n- [ ] a\r\n", "# T\r\n" + line + "\r\n- [ ] a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The placement is checked alone and then through the full edit, which must give the same
        // text.
        EXPECT_EQ(CopySaving::atTop(line, c.before), c.after);
        const auto change = CopySaving::addChange("first\nsecond", false, {"r", "TODO.md"});
        ASSERT_TRUE(change);
        EXPECT_EQ(applied(*change, c.before), c.after);
    }
}

// The last file comes first and once, the project's files next, then at most eight task files,
// newest first, undated ones last in their order.
TEST(CopySavingTest, TargetFilesInOrderEachOnce)
{
    // The plan is passed three times below, as the last file, as a project file and as a task
    // file, but may appear once.
    const RootPath plan{"r", "shop/PLAN.md"};
    const RootPath todo{"r", "shop/TODO.md"};
    std::vector<CopySaving::TaskFile> tasks;
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // Put first in the list on purpose: without a date it sorts after the dated files and falls
    // beyond the limit.
    tasks.push_back({{"r", "undated.md"}, std::nullopt});
    // A higher number means a newer file, from f0 at the base date to f9 nine days later.
    for (int i = 0; i < 10; ++i)
        tasks.push_back({{"r", QString("f%1.md").arg(i)}, base.addDays(i)});
    // The same file again with an older date must neither move f9 nor list it twice.
    tasks.push_back({{"r", "f9.md"}, base});
    tasks.push_back({plan, base.addDays(20)});
    const auto files = CopySaving::targetFiles(plan, {plan, todo}, tasks);
    // The eight newest task files are the plan, dated 20 days on, and f9 down to f3. The plan is
    // already listed, so it uses up one of the eight places and only seven are added.
    std::vector<RootPath> expected = {plan, todo};
    for (int i = 9; i > 2; --i) expected.push_back({"r", QString("f%1.md").arg(i)});
    EXPECT_EQ(files, expected);
}

namespace {

// A controller whose writes go nowhere until the test answers them. Its callbacks hold `this`, so
// an instance has to stay where it was made.
struct Saving {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    SteppedTimers timers;
    QSettings defaults{dir.filePath("defaults.ini"), QSettings::IniFormat};
    // Declared after the clipboard, clock, timers and settings it was given, so it is destroyed
    // before them.
    std::unique_ptr<ClipboardController> controller;
    std::vector<std::pair<QString, std::vector<FileChange>>> writes;
    // Grows in step with `writes`: the answer at an index belongs to the write at that index.
    std::vector<std::shared_ptr<QPromise<std::expected<qint64, WriteRefusal>>>> answers;

    Saving()
    {
        controller = std::make_unique<ClipboardController>(
            clipboard, clock, ClipImageStore(dir.filePath("Clipboard Images")));
        controller->setTimers(timers);
        controller->setDefaults(&defaults);
        controller->home = dir.path();
        // Any root id leads to the temporary folder, so tests can use a made-up id such as "r".
        controller->rootFolder = [this](const QString&) { return dir.path(); };
        controller->performing = [this](const QString& title,
                                        const std::vector<FileChange>& changes) {
            writes.emplace_back(title, changes);
            auto answer = std::make_shared<QPromise<std::expected<qint64, WriteRefusal>>>();
            // Started but not finished, the promise keeps the write out until answer() is called.
            answer->start();
            answers.push_back(answer);
            return answer->future();
        };
        controller->start();
    }
    // The reference points into the controller's entries, which the next copy changes, so tests
    // copy the entry before they go on.
    const ClipboardController::Entry& take(const QString& text)
    {
        clipboard.copy({{ClipTypes::plain, text.toUtf8()}});
        controller->tick();
        return controller->entries().front();
    }
    // Ends the latest write only, and needs at least one to have been made. The event loop is run
    // so that work queued by the finished future gets its turn.
    void answer(std::expected<qint64, WriteRefusal> result)
    {
        answers.back()->addResult(result);
        answers.back()->finish();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

}  // namespace

// A quick second click writes nothing while the first write is out; a success closes the form,
// a refusal keeps it open with the sentence on the tile; the target is remembered first.
TEST(CopySavingTest, OneWriteAtATimePerCopy)
{
    Saving s;
    const auto entry = s.take("buy milk");
    s.controller->startSave(entry);
    s.controller->save("Milk", entry, {"r", ""});
    s.controller->save("Milk", entry, {"r", ""});
    // The first write hasn't been answered, so the second click finds the copy busy and returns
    // without calling performing.
    ASSERT_EQ(s.writes.size(), 1u);
    EXPECT_EQ(s.writes[0].first, "Save as Reference");
    EXPECT_EQ(s.writes[0].second.at(0).file, (RootPath{"r", "REFERENCE.md"}));
    s.answer(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.controller->saving(); }));

    s.controller->startCapture(entry);
    EXPECT_FALSE(s.controller->saving());
    s.controller->add("buy milk", true, {"r", "TODO.md"}, entry);
    s.controller->add("buy milk", true, {"r", "TODO.md"}, entry);
    ASSERT_EQ(s.writes.size(), 2u);
    EXPECT_EQ(s.writes[1].first, "Add Idea");
    // Already set while the write is out, so the refusal that follows doesn't decide whether the
    // file is remembered.
    EXPECT_EQ(s.controller->lastFile(), (RootPath{"r", "TODO.md"}));
    s.answer(std::unexpected(
        WriteRefusal::notApplicable({"r", "TODO.md"}, QStringLiteral("Couldn't place it."))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.controller->refusal().has_value(); }));
    // The id shows which copy's form is open, and it must still be this one after the refusal.
    EXPECT_EQ(s.controller->capturing(), entry.id);
    EXPECT_EQ(s.controller->refusal()->second.message, "Couldn't place it.");
    // A refusal also ends the write, so the user can try again from the open form.
    EXPECT_FALSE(s.controller->writing(entry.id));
}

// A plan decision waits for its write and shows once it succeeded; a quick second click writes
// nothing; a copy under no project is refused with the sentence and stays undecided.
TEST(CopySavingTest, TriageDecisionsWriteOnceAndNeedAProject)
{
    Saving s;
    const QString list = QStringLiteral("\u2423\u2318 Triage \u00B7 review\n1. Cache the index\n");
    // currentProject isn't set yet, so this copy gets no project.
    const auto loose = s.take(list);
    ASSERT_TRUE(loose.triage);
    s.controller->sort(0, TriageChoice::later, loose);
    ASSERT_TRUE(s.controller->refusal());
    EXPECT_EQ(s.controller->refusal()->second.message,
              "This copy isn't filed under a project, so there's no plan to write to.");
    EXPECT_TRUE(s.writes.empty());

    // Set before the next copy is taken, because the entry carries the project it was filed under.
    s.controller->currentProject = [] { return std::optional(RootPath{"r", ""}); };
    // The second item makes this text differ from the first copy.
    const auto entry = s.take(list + "2. Drop the cache\n");
    ASSERT_TRUE(entry.project);
    s.controller->sort(0, TriageChoice::plan, entry);
    s.controller->sort(0, TriageChoice::plan, entry);
    ASSERT_EQ(s.writes.size(), 1u);
    EXPECT_EQ(s.writes[0].first, "Triage Plan");
    EXPECT_EQ(s.writes[0].second.at(0).file, (RootPath{"r", "PLAN.md"}));
    // The choice isn't shown while the write is out, since a refusal would leave the plan without
    // it.
    EXPECT_TRUE(s.controller->entries().front().decided.empty());
    s.answer(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !s.controller->entries().front().decided.empty(); }));
    // The 0 is the same item number that was passed to sort().
    EXPECT_EQ(s.controller->entries().front().decided.at(0), TriageChoice::plan);
}
