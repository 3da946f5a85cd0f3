/*
 * Checks how a test plan in Markdown is read, restarted for a new version and turned into bug
 * entries. A summary reads the tests with their states and takes the version they ran on from the
 * newest readable log line. Starting a round writes that summary as a log line and then resets the
 * passed boxes, so each round's log names the version of the round before. Failed tests are
 * written as entries into a bug or to-do file, unless an open entry is already there. Most of the
 * cases work from one small plan.
 */
#include "Mutations/RefusalOutcome.h"
#include "Mutations/RoundLog.h"
#include "Mutations/TestRound.h"

#include "Markdown/MarkdownDocument.h"
#include "Model/Item.h"
#include "Tags/TagExtractor.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using RoundTest = TestRound::Test;

namespace {

const QString kPlan =
    text({"# Tests", "", "- [x] T1. Launch works", "- [!] T2. Sync keeps both edits",
          "  Result: second edit lost", "- [ ] T3. Export #p1"});

// Only the fields that naming a test needs are set; kind and status keep their defaults.
Item itemOn(const QString& line)
{
    return Item{.path = "TESTING.md",
                .text = line,
                .source = ItemSource::taskFile(TaskShape::checkboxList),
                .form = ItemForm::checkbox,
                .tags = TagExtractor::tags(line),
                .anchor = Anchor{"TESTING.md", line, std::nullopt, 0}};
}

const RoundTest kT2{"T2", "Sync keeps both edits", TestState::fail, "second edit lost", 3};

}  // namespace

TEST(TestRound, Summary)
{
    const TestRound::Summary summary = TestRound::summary(kPlan, "TESTING.md");
    EXPECT_EQ(summary.tests,
              (std::vector<RoundTest>{{"T1", "Launch works", TestState::pass, std::nullopt, 2},
                                      kT2,
                                      {"T3", "Export", TestState::notRun, std::nullopt, 5}}));
    // The plan has no log line yet, so the version it ran on is unknown.
    EXPECT_EQ(summary.ran, std::nullopt);
    EXPECT_EQ(summary.passed(), 1);
    EXPECT_EQ(summary.failed(), std::vector<RoundTest>{kT2});
    EXPECT_EQ(summary.notRun(), 1);
    // The file name decides whether boxes are tests. The same text under another name has none.
    EXPECT_TRUE(TestRound::summary(kPlan, "NOTES.md").tests.empty());
}

TEST(TestRound, NewRounds)
{
    // The log line counts the states as they were before the reset. Afterwards only the passed T1
    // is open again; T2 keeps its "[!]" and its result, so a failure stays visible until it is
    // tested again.
    const QString first = text(
        {"# Tests", "", "- 2026-03-04 · 1 passed, 1 failed (T2), 1 not run · new round for 1.3", "",
         "- [ ] T1. Launch works", "- [!] T2. Sync keeps both edits", "  Result: second edit lost",
         "- [ ] T3. Export #p1"});
    EXPECT_EQ(outcome(TestRound::newRound(kPlan, "TESTING.md", u"1.3", u"2026-03-04", false)),
              first);

    // The last argument empties the result notes but keeps their "Result:" label, ready for the
    // next run. T2 stays marked as failed.
    QString cleared = first;
    cleared.replace("  Result: second edit lost", "  Result:");
    EXPECT_EQ(outcome(TestRound::newRound(kPlan, "TESTING.md", u"1.3", u"2026-03-04", true)),
              cleared);

    EXPECT_EQ(TestRound::summary(first, "TESTING.md").ran, QString("1.3"));
    // This round reads 1.3 from the log line written before. T1 was reset and not run since, so it
    // now counts as not run: 0 passed, 1 failed, 2 not run. The newer line goes on top, with no
    // blank line between the two.
    EXPECT_EQ(outcome(TestRound::newRound(first, "TESTING.md", u"1.4", u"2026-03-05", false)),
              text({"# Tests", "",
                    "- 2026-03-05 · 1.3: 0 passed, 1 failed (T2), 2 not run · new round for 1.4",
                    "- 2026-03-04 · 1 passed, 1 failed (T2), 1 not run · new round for 1.3", "",
                    "- [ ] T1. Launch works", "- [!] T2. Sync keeps both edits",
                    "  Result: second edit lost", "- [ ] T3. Export #p1"}));

    // Without a title the log line becomes the first line, and the blank lines at the start are
    // dropped.
    EXPECT_EQ(outcome(TestRound::newRound(text({"", "  ", "- [x] T1"}), "TESTS.md", u"2",
                                          u"2026-03-04", false)),
              text({"- 2026-03-04 · 1 passed · new round for 2", "", "- [ ] T1"}));
    EXPECT_EQ(outcome(TestRound::newRound(text({"# Tests", "Notes"}), "TESTING.md", u"2",
                                          u"2026-03-04", false)),
              QStringLiteral("refused: ") + TestRound::kNoTests.toString());
    // Not being a test file is refused with the same sentence as having no tests.
    EXPECT_EQ(outcome(TestRound::newRound(kPlan, "PLAN.md", u"2", u"2026-03-04", false)),
              QString("refused: There are no tests in it."));

    // CRLF, a byte-order mark and a missing final line break survive; only changed lines differ.
    const QString crlf =
        QStringView(u"\uFEFF# Tests\r\n\r\n- [x] T1 a\r\n  Result: ok\n- [ ] T2 b").toString();
    EXPECT_EQ(
        outcome(TestRound::newRound(crlf, "TEST.md", u"3", u"2026-03-04", true)),
        QStringView(
            u"\uFEFF# Tests\r\n\r\n- 2026-03-04 · 1 passed, 1 not run · new round for 3\r\n\r\n"
            u"- [ ] T1 a\r\n  Result:\n- [ ] T2 b")
            .toString());
}

TEST(TestRound, RoundLogLines)
{
    TestRound::Summary summary;
    summary.ran = "1.2.0";
    // These passed tests have no id, which is fine because only failed tests are listed by id.
    for (int i = 0; i < 5; ++i)
        summary.tests.push_back({std::nullopt, "p", TestState::pass, std::nullopt, i});
    summary.tests.push_back({"T3", "a", TestState::fail, std::nullopt, 5});
    summary.tests.push_back({"T7", "b", TestState::fail, std::nullopt, 6});
    summary.tests.push_back({std::nullopt, "c", TestState::notRun, std::nullopt, 7});
    EXPECT_EQ(
        RoundLog::line(u"2026-03-04", summary, u"1.3.0"),
        QString(
            "- 2026-03-04 · 1.2.0: 5 passed, 2 failed (T3, T7), 1 not run · new round for 1.3.0"));
    // The passed count is written even at zero, while the other counts are left out when they are
    // zero. A failed test without an id still counts, but with no id to show the brackets are
    // dropped too.
    const TestRound::Summary noIds{{{std::nullopt, "x", TestState::fail, std::nullopt, 0}},
                                   std::nullopt};
    EXPECT_EQ(RoundLog::line(u"2026-03-04", noIds, u"2"),
              QString("- 2026-03-04 · 0 passed, 1 failed · new round for 2"));

    // A line can belong to the log without giving a version: "big one" is two words, so it matches
    // but yields none. Being a log line needs a dash at the very start, a date with two-digit
    // month and day, and the closing "new round for" part.
    const struct {
        QString line;
        bool matches;
        std::optional<QString> version;
    } cases[] = {
        {"- 2026-03-04 · 1 passed · new round for 1.3", true, "1.3"},
        {"- 2026-03-04 · 1 passed · new round for 1.3  ", true, "1.3"},
        {"- 2026-03-04 · 1 passed · new round for big one", true, std::nullopt},
        {"- 2026-03-04 · 1 passed · new round for ", true, std::nullopt},
        {"  - 2026-03-04 · 1 passed · new round for 1.3", false, std::nullopt},
        {"- 2026-3-4 · 1 passed · new round for 1.3", false, std::nullopt},
        {"- 2026-03-04 · 1 passed", false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundLog::matches(c.line), c.matches) << c.line.toStdString();
        EXPECT_EQ(RoundLog::version(c.line), c.version) << c.line.toStdString();
    }

    // A log line without a readable version keeps the block but gives no `ran`.
    const QString file = text({"# T", "- 2026-03-05 · 1 passed · new round for big one",
                               "- 2026-03-04 · 1 passed · new round for 1.3", "- [ ] T1"});
    EXPECT_EQ(TestRound::summary(file, "TESTING.md").ran, QString("1.3"));

    // Of the three blank lines under the title one stays above the log line and one below; the
    // spare one goes.
    const QStringList lines{"# T", "", "", ""};
    EXPECT_EQ(RoundLog::inserting("- log", lines, MarkdownDocument::fromLines(lines)),
              (QStringList{"# T", "", "- log", ""}));
}

TEST(TestRound, IdNameAndResult)
{
    // The name is the first sentence without its tags, so "Check both Macs." is left out. An id
    // needs digits after the T, which is why "Test login" has none. An item that is only an id
    // uses it as its name as well, so the name is never empty here.
    const struct {
        QString line;
        std::optional<QString> id;
        QString name;
    } cases[] = {
        {"- [ ] T12. Sync works. Check both Macs.", "T12", "Sync works"},
        {"- [ ] Export to PDF.", std::nullopt, "Export to PDF"},
        {"- [ ] T4", "T4", "T4"},
        {"- [ ] Test login", std::nullopt, "Test login"},
        {"- [ ] **T5** Bold #p1", "T5", "Bold"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestRound::idAndName(itemOn(c.line)), std::make_pair(c.id, c.name))
            << c.line.toStdString();
        EXPECT_EQ(TestRound::label(itemOn(c.line)), c.id.value_or(c.name));
    }

    // The search runs from a test to the next item, past notes and blank lines, and stops at the
    // first "Result:". T2 must not pick up the "x" that belongs to T3. For T4 that first result is
    // empty, which gives none, even though "late" follows.
    const MarkdownDocument document = MarkdownDocument::fromLines(
        {"- [ ] T1", "  a note", "", "\tResult:  seen it  ", "- [ ] T2", "- [ ] T3", "  Result: x",
         "- [ ] T4", "  Result:", "  Result: late", "- [ ] T5", "   Result: lower",
         "  result: no"});
    EXPECT_EQ(TestRound::result(0, document), QString("seen it"));
    EXPECT_EQ(TestRound::result(4, document), std::nullopt);
    EXPECT_EQ(TestRound::result(5, document), QString("x"));
    EXPECT_EQ(TestRound::result(7, document), std::nullopt);
    EXPECT_EQ(TestRound::result(10, document), QString("lower"));
}

TEST(TestRound, Entries)
{
    // The last argument chooses between a box and a plain bullet.
    EXPECT_EQ(
        TestRound::entry(
            {"T3", "Sync keeps both edits", TestState::fail, "The second edit was lost", 0},
            QString("1.2.0"), true),
        QString("- [ ] **T3 failed: Sync keeps both edits (1.2.0).** The second edit was lost"));
    // Without an id the name takes its place, so it shows up twice. A missing version or result
    // leaves out its part and the space before it.
    EXPECT_EQ(TestRound::entry({std::nullopt, "Export to PDF", TestState::fail, std::nullopt, 0},
                               std::nullopt, false),
              QString("- **Export to PDF failed: Export to PDF.**"));
}

TEST(TestRound, Logging)
{
    const std::vector<RoundTest> t2{kT2};
    const std::optional<QString> ran = QString("1.2.0");
    const struct {
        const char* name;
        std::optional<QString> file;
        QString path;
        QString result;
    } cases[] = {
        {"missing file", std::nullopt, "BUGS.md",
         text({"- [ ] **T2 failed: Sync keeps both edits (1.2.0).** second edit lost"})},
        {"items without boxes", text({"# Bugs", "", "- Old bug"}), "BUGS.md",
         text({"# Bugs", "", "- Old bug",
               "- **T2 failed: Sync keeps both edits (1.2.0).** second edit lost"})},
        {"todo files always box", text({"# Todo", "", "- Old", "", ""}), "TODO.md",
         text({"# Todo", "", "- Old",
               "- [ ] **T2 failed: Sync keeps both edits (1.2.0).** second edit lost"})},
        {"todos files always box", text({"Para"}), "notes/todos.md",
         text(
             {"Para", "", "- [ ] **T2 failed: Sync keeps both edits (1.2.0).** second edit lost"})},
        {"open section", text({"# Bugs", "## Open", "- [ ] Old bug", "", "## Fixed", "- [x] Gone"}),
         "BUGS.md",
         text({"# Bugs", "## Open", "- [ ] Old bug",
               "- [ ] **T2 failed: Sync keeps both edits (1.2.0).** second edit lost", "",
               "## Fixed", "- [x] Gone"})},
        {"empty open section", text({"## Open", "## Fixed", "- [x] Gone"}), "BUGS.md",
         text({"## Open", "",
               "- [ ] **T2 failed: Sync keeps both edits (1.2.0).** second edit lost", "## Fixed",
               "- [x] Gone"})},
        {"already logged", text({"- [ ] **t2 FAILED: sync**"}), "BUGS.md",
         text({"- [ ] **t2 FAILED: sync**"})},
        {"closed bug is logged again", text({"- [x] **T2 failed: sync**"}), "BUGS.md",
         text({"- [x] **T2 failed: sync**",
               "- [ ] **T2 failed: Sync keeps both edits (1.2.0).** second edit lost"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TestRound::logging(t2, ran, c.file, c.path), c.result) << c.name;

    EXPECT_TRUE(TestRound::isLogged(kT2, text({"- [ ] **t2 FAILED: sync**"}), "BUGS.md"));
    EXPECT_FALSE(TestRound::isLogged(kT2, text({"- [x] **t2 FAILED: sync**"}), "BUGS.md"));
    // With no failures a missing file gives empty text and no heading or placeholder.
    EXPECT_EQ(TestRound::logging({}, ran, std::nullopt, "BUGS.md"), QString());

    // The file's terminators stay, and a file without a final line break gets one.
    EXPECT_EQ(TestRound::logging(t2, std::nullopt, QString("- [ ] a\r\n- [ ] b"), "BUGS.md"),
              QString("- [ ] a\r\n- [ ] b\r\n- [ ] **T2 failed: Sync keeps both edits.** second "
                      "edit lost\r\n"));
}
