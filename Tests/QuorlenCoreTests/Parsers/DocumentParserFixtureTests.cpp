// The reader fixtures parsed end to end and compared, field by field, with results written by
// hand from the reading rules.
#include "Parsers/DocumentParser.h"
#include "Text/StableHash.h"

#include "Support/Fixtures.h"
#include "Support/TestDocuments.h"
#include "Support/TestText.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// One row of a hand-written result table. Rows are filled by position, so the order of the fields
// matters: a new field in the middle would shift the values of rows that stop early. The last
// three have defaults, so a plain checkbox row can end after its two neighbour texts.
struct ExpectedItem {
    qsizetype line;
    ItemKind kind;
    // The effective status, after checkbox, tags and section have been weighed. It can be done for
    // a bullet that has no checkbox at all.
    ItemStatus status;
    ItemForm form;
    ItemSource source;
    std::optional<QString> section;
    // Only the tags written on the line itself, without the leading hash sign. What comes from
    // elsewhere belongs in inherited, and both lists are compared in order.
    QStringList tags;
    QStringList inherited;
    // The line's text with bullet, checkbox and tags removed. Marks that are part of the wording
    // stay, such as the tick in front of "Sorted the mail".
    QString anchorText;
    QString above;  // the normalised neighbour texts the anchor hashes
    QString below;
    // Lines of the items that a tagged heading takes in from its section. It stays empty for other
    // rows.
    std::vector<qsizetype> childLines = {};
    std::optional<LineRange> block = std::nullopt;
    std::optional<QString> patternText = std::nullopt;
};

// The whole expected result for one fixture, also filled by position. The items must be in the
// order in which the parser returns them, since compare pairs the two lists by index.
struct Expected {
    TaskShape shape;
    std::vector<ExpectedItem> items;
    std::optional<Plan> plan;
    std::optional<FrontMatter> frontMatter;
    // Line of the focus mark on the file itself. A focus tag on an item does not set it, as the
    // journal fixture shows.
    std::optional<qsizetype> focusLine;
    bool titleFocus;
    std::vector<SectionFocus::Heading> headings;
    std::optional<NoteFacts> note;
};

// Checks the file-level results first, then the items pair by pair. The text is needed besides the
// parsed result, because the expected raw line of each item is looked up in it and not written out
// in the tables.
void compare(const ParsedDocument& parsed, const QString& text, const QString& path,
             const Expected& expected)
{
    EXPECT_EQ(parsed.path, path);
    EXPECT_EQ(parsed.shape, expected.shape);
    EXPECT_EQ(parsed.plan, expected.plan);
    EXPECT_EQ(parsed.frontMatter, expected.frontMatter);
    EXPECT_EQ(parsed.focusLine, expected.focusLine);
    EXPECT_EQ(parsed.titleFocus, expected.titleFocus);
    EXPECT_EQ(parsed.headings, expected.headings);
    EXPECT_EQ(parsed.note, expected.note);

    // Splits at the line feed alone, so the text has to use plain newlines. A carriage return
    // would stay in the expected line, while the parser drops it from item.text.
    const QStringList lines = text.split(u'\n');
    // Stops here when the counts differ, since the loop indexes both lists. A failed ASSERT leaves
    // only this helper, not the test that called it, so a test that indexes the items afterwards
    // has to check the size again.
    ASSERT_EQ(parsed.items.size(), expected.items.size());
    for (size_t i = 0; i < expected.items.size(); ++i) {
        const Item& item = parsed.items[i];
        const ExpectedItem& e = expected.items[i];
        // Failures are reported at a line of this helper, which is the same for all items. The
        // trace adds the fixture path and item line, for example "PLAN.md:10".
        SCOPED_TRACE(QString("%1:%2").arg(path).arg(e.line).toStdString());
        EXPECT_EQ(item.path, path);
        EXPECT_EQ(item.line, e.line);
        // value() gives an empty string for a line past the end, so a wrong line number in a table
        // shows up as a failed comparison, not as an out-of-range access.
        EXPECT_EQ(item.text, lines.value(e.line));
        EXPECT_EQ(item.kind, e.kind);
        EXPECT_EQ(item.status, e.status);
        EXPECT_EQ(item.form, e.form);
        EXPECT_EQ(item.source, e.source);
        EXPECT_EQ(item.section, e.section);
        EXPECT_EQ(raws(item.tags), e.tags);
        EXPECT_EQ(raws(item.inheritedTags), e.inherited);
        EXPECT_EQ(item.childLines, e.childLines);
        EXPECT_EQ(item.block, e.block);
        EXPECT_EQ(item.patternText, e.patternText);
        EXPECT_EQ(item.anchor.path, path);
        EXPECT_EQ(item.anchor.text, e.anchorText);
        // The anchor's heading has to be the item's section, so there is no separate column for
        // it. For plan items this is the phase, not a subheading in between.
        EXPECT_EQ(item.anchor.heading, e.section);
        // The table holds the two neighbour texts, and the hash is built from them here. The
        // newline keeps the pairs apart: without it "ab" with "c" would hash like "a" with "bc". A
        // missing neighbour counts as an empty string, so the last item of a file hashes its upper
        // text and a bare newline.
        EXPECT_EQ(item.anchor.neighbours, StableHash::fnv1a(e.above + u'\n' + e.below));
    }
}

// The fixture name and the path given to the parser are separate because the path takes part in
// choosing the reader. No well-known file is switched off here.
ParsedDocument parseFixture(const QString& name, const QString& path,
                            const std::vector<TaskFormat>& formats = {})
{
    return DocumentParser::parse(readFixture(QStringLiteral("readers/") + name), path, formats, {});
}

// The source records which reader produced an item, which the form alone can't tell: a checkbox
// has the same form in a list, in a plan and in a note.
const ItemSource kReport = ItemSource::taskFile(TaskShape::headerReport);
const ItemSource kList = ItemSource::taskFile(TaskShape::checkboxList);
const ItemSource kPlan = ItemSource::taskFile(TaskShape::plan);
const ItemSource kPattern = ItemSource::taskFile(TaskShape::pattern);
const ItemSource kLine = ItemSource::taggedLine();
const ItemSource kHeading = ItemSource::taggedHeading();
const ItemSource kChild = ItemSource::sectionChild();
constexpr ItemStatus kOpen = ItemStatus::open;
constexpr ItemStatus kDone = ItemStatus::done;
constexpr ItemKind kTodo = ItemKind::todo;

// The defaults describe a note with a title and nothing else. The last argument has three states:
// nullopt means that no draft tag was found, which is different from a draft state that comes from
// front matter.
NoteFacts facts(std::optional<QString> title, bool draft = false,
                std::optional<QString> note = std::nullopt,
                std::optional<bool> draftTag = std::nullopt)
{
    return NoteFacts{std::move(title), draft, std::move(note), draftTag};
}

}  // namespace

// Covers the two kinds of header report: level-3 headings nested under a level-2 section, and a
// level-2 heading that is a report itself. The second kind has no section, which is why "Export
// fails" expects nullopt.
TEST(DocumentParserFixtures, TodoHeaderReport)
{
    const QString text = readFixture(u"readers/report/TODO.md");
    ASSERT_FALSE(text.isEmpty());
    const Expected expected{
        TaskShape::headerReport,
        {
            {3,
             ItemKind::bug,
             kOpen,
             ItemForm::headerNested,
             kReport,
             "Open",
             {"bug", "p1"},
             {},
             "Crash on launch",
             "Open",
             "Happens after update",
             {},
             LineRange{3, 6}},
            {6,
             kTodo,
             kDone,
             ItemForm::headerNested,
             kReport,
             "Open",
             {"todone"},
             {"p3"},
             "Slow sync",
             "steps written",
             "Only on wifi",
             {},
             LineRange{6, 8}},
            {9,
             kTodo,
             kDone,
             ItemForm::headerNested,
             kReport,
             s(u"Fixed \u2705"),
             {},
             {"p3"},
             "Typo in menu",
             s(u"Fixed \u2705"),
             "Export fails",
             {},
             LineRange{9, 10}},
            {10,
             ItemKind::idea,
             kOpen,
             ItemForm::headerStandalone,
             kReport,
             std::nullopt,
             {"idea"},
             {"p3"},
             "Export fails",
             "Typo in menu",
             "It breaks on PDFs",
             {},
             LineRange{10, 12}},
        },
        std::nullopt,
        std::nullopt,
        std::nullopt,
        false,
        {
            {0, 1, "Release bugs", false, 12},
            {2, 2, "Open", false, 8},
            {3, 3, "Crash on launch", false, 6},
            {6, 3, "Slow sync", false, 8},
            {8, 2, s(u"Fixed \u2705"), false, 10},
            {9, 3, "Typo in menu", false, 10},
            {10, 2, "Export fails", false, 12},
        },
        facts("Release bugs"),
    };
    compare(DocumentParser::parse(text, "report/TODO.md", {}, {}), text, "report/TODO.md",
            expected);
}

// Shows how checkbox, tick mark and section together decide the status. Nested and numbered lines
// yield no items, but they still serve as neighbours for the anchors around them.
TEST(DocumentParserFixtures, TodoCheckboxListWithDoneSections)
{
    const QString text = readFixture(u"readers/list/TODO.md");
    ASSERT_FALSE(text.isEmpty());
    const Expected expected{
        TaskShape::checkboxList,
        {
            {3,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kList,
             "This week",
             {},
             {"p1"},
             "Call the plumber @ana",
             "This week",
             "Pay rent"},
            {4,
             kTodo,
             kDone,
             ItemForm::checkbox,
             kList,
             "This week",
             {},
             {"p1"},
             "Pay rent",
             "Call the plumber @ana",
             "Buy stamps"},
            {5,
             kTodo,
             kOpen,
             ItemForm::plainBullet,
             kList,
             "This week",
             {"p0"},
             {},
             "Buy stamps",
             "Pay rent",
             "nested detail"},
            {7,
             kTodo,
             kDone,
             ItemForm::plainBullet,
             kList,
             "This week",
             {},
             {"p1"},
             s(u"\u2713 Sorted the mail"),
             "nested detail",
             "Done"},
            {10,
             kTodo,
             kDone,
             ItemForm::plainBullet,
             kList,
             "Done",
             {},
             {},
             "Fixed the shelf",
             "Done",
             "Still open box"},
            {11,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kList,
             "Done",
             {},
             {},
             "Still open box",
             "Fixed the shelf",
             "Old plan"},
            {12,
             kTodo,
             kDone,
             ItemForm::plainBullet,
             kList,
             "Done",
             {"errands"},
             {},
             "Old plan",
             "Still open box",
             "Later"},
            {16,
             ItemKind::idea,
             kOpen,
             ItemForm::checkbox,
             kList,
             "Later",
             {"idea"},
             {},
             "Read a book",
             "numbered",
             ""},
        },
        std::nullopt,
        std::nullopt,
        std::nullopt,
        false,
        {
            {0, 1, "Home tasks", false, 17},
            {2, 2, "This week", false, 9},
            {9, 2, "Done", false, 14},
            {14, 2, "Later", false, 17},
        },
        facts("Home tasks"),
    };
    compare(DocumentParser::parse(text, "list/TODO.md", {}, {}), text, "list/TODO.md", expected);
}

// A plan groups its checkboxes by phase. A task before the first phase is still an item, but has
// no section, and a subheading such as "Screens" does not replace the phase as the section.
TEST(DocumentParserFixtures, PlanWithPhases)
{
    const QString text = readFixture(u"readers/PLAN.md");
    ASSERT_FALSE(text.isEmpty());
    const Expected expected{
        TaskShape::plan,
        {
            {2,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kPlan,
             std::nullopt,
             {},
             {},
             "Loose task before phases",
             "Roadmap",
             "Phase 1: Foundations"},
            {5,
             kTodo,
             kDone,
             ItemForm::checkbox,
             kPlan,
             "Phase 1: Foundations",
             {},
             {},
             "Set up the repo",
             "Phase 1: Foundations",
             "Write the parser"},
            {6,
             kTodo,
             kDone,
             ItemForm::checkbox,
             kPlan,
             "Phase 1: Foundations",
             {},
             {},
             "Write the parser",
             "Set up the repo",
             "Phase 2: Interface"},
            {10,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kPlan,
             "Phase 2: Interface",
             {},
             {"p2"},
             "Draw the list view",
             "Screens",
             "Pick colours"},
            {11,
             kTodo,
             kDone,
             ItemForm::checkbox,
             kPlan,
             "Phase 2: Interface",
             {},
             {"p2"},
             "Pick colours",
             "Draw the list view",
             "Half done"},
            {12,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kPlan,
             "Phase 2: Interface",
             {},
             {"p2"},
             "Half done",
             "Pick colours",
             "plain note"},
            {18,
             ItemKind::idea,
             kDone,
             ItemForm::checkbox,
             kPlan,
             "Phase 4: Later",
             {"idea", "todone"},
             {},
             "Publish",
             "Phase 4: Later",
             ""},
        },
        Plan{{{"Phase 1: Foundations", 4, 2, 2},
              {"Phase 2: Interface", 8, 1, 3},
              {"Phase 4: Later", 17, 1, 1}}},
        std::nullopt,
        std::nullopt,
        false,
        {
            {0, 1, "Roadmap", false, 19},
            {4, 2, "Phase 1: Foundations", false, 8},
            {8, 2, "Phase 2: Interface", false, 15},
            {9, 3, "Screens", false, 15},
            {15, 2, "Phase 3: Empty", false, 17},
            {17, 2, "Phase 4: Later", false, 19},
        },
        facts("Roadmap"),
    };
    const ParsedDocument parsed = DocumentParser::parse(text, "PLAN.md", {}, {});
    compare(parsed, text, "PLAN.md", expected);
    // Checked again although compare has looked at the plan already: a failure there does not end
    // this test, and the next lines dereference the optional.
    ASSERT_TRUE(parsed.plan.has_value());
    EXPECT_EQ(parsed.plan->done(), 4);
    EXPECT_EQ(parsed.plan->total(), 6);
    ASSERT_TRUE(parsed.plan->currentPhase().has_value());
    // Phase 1 is complete with 2 of 2, so the first phase with open tasks is the current one.
    EXPECT_EQ(parsed.plan->currentPhase()->name, "Phase 2: Interface");
}

TEST(DocumentParserFixtures, TestingWithARoundLog)
{
    const QString text = readFixture(u"readers/TESTING.md");
    ASSERT_FALSE(text.isEmpty());
    const Expected expected{
        TaskShape::checkboxList,
        {
            {7,
             kTodo,
             kDone,
             ItemForm::checkbox,
             kList,
             "Smoke tests",
             {},
             {},
             "T1 Launch the app",
             "Smoke tests",
             "T2 Open a folder"},
            {8,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kList,
             "Smoke tests",
             {},
             {},
             "T2 Open a folder",
             "T1 Launch the app",
             "T3 Export a report"},
            {9,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kList,
             "Smoke tests",
             {"fail"},
             {},
             "T3 Export a report",
             "T2 Open a folder",
             "T4 Quit cleanly"},
            {10,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kList,
             "Smoke tests",
             {},
             {},
             "T4 Quit cleanly",
             "T3 Export a report",
             "Check the logs"},
            {11,
             kTodo,
             kOpen,
             ItemForm::plainBullet,
             kList,
             "Smoke tests",
             {},
             {},
             "Check the logs",
             "T4 Quit cleanly",
             ""},
        },
        std::nullopt,
        std::nullopt,
        std::nullopt,
        false,
        {
            {0, 1, "Test plan", false, 12},
            {2, 2, "Rounds", false, 6},
            {6, 2, "Smoke tests", false, 12},
        },
        facts("Test plan"),
    };
    const ParsedDocument parsed = DocumentParser::parse(text, "app/TESTING.md", {}, {});
    compare(parsed, text, "app/TESTING.md", expected);
    // Guards the indexing below, since a size mismatch inside compare would only have left
    // compare.
    ASSERT_EQ(parsed.items.size(), 5u);
    EXPECT_EQ(parsed.items[0].testState(), TestState::pass);
    EXPECT_EQ(parsed.items[1].testState(), TestState::notRun);
    // This item is open like the one before it. Its own fail tag makes the difference between fail
    // and notRun.
    EXPECT_EQ(parsed.items[2].testState(), TestState::fail);
    // Fails without any tag, its own or inherited, so the test state can't be worked out from the
    // tags and the status alone.
    EXPECT_EQ(parsed.items[3].testState(), TestState::fail);
    // The plain bullet has no checkbox and therefore no test state at all, which is not the same
    // as notRun.
    EXPECT_EQ(parsed.items[4].testState(), std::nullopt);
}

// An ordinary note, where items come from tagged lines, from tagged headings and from the list
// entries below such a heading. Both tagged headings and bold lines can name the section of what
// follows.
TEST(DocumentParserFixtures, NoteWithTaggedLinesHeadingsAndInheritedTags)
{
    const QString text = readFixture(u"readers/notes/journal.md");
    ASSERT_FALSE(text.isEmpty());
    // Inherited by both items after the "Reading" heading, so the value is kept in one place.
    const QString snooze = "snooze/2030-01-01";
    const Expected expected{
        TaskShape::taggedLines,
        {
            {2,
             kTodo,
             kOpen,
             ItemForm::line,
             kLine,
             "Journal",
             {"todo"},
             {"p3", "home", "errands"},
             "Pay rent",
             "Journal",
             "Idea for a talk"},
            {3,
             ItemKind::idea,
             kOpen,
             ItemForm::line,
             kLine,
             "Journal",
             {"idea"},
             {"p3", "home", "errands"},
             "Idea for a talk",
             "Pay rent",
             "Crash seen"},
            {6,
             kTodo,
             kOpen,
             ItemForm::line,
             kHeading,
             "Launch",
             {"todo", "p1"},
             {"home", "errands"},
             "Launch",
             "Crash seen",
             "write notes",
             {7, 8, 10}},
            {7,
             kTodo,
             kOpen,
             ItemForm::plainBullet,
             kChild,
             "Launch",
             {},
             {"p1", "home", "errands"},
             "write notes",
             "Launch",
             "tag release"},
            {8,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kChild,
             "Launch",
             {"work"},
             {"p1", "home", "errands"},
             "tag release",
             "write notes",
             "nested detail"},
            {10,
             kTodo,
             kDone,
             ItemForm::checkbox,
             kChild,
             "Launch",
             {},
             {"p1", "home", "errands"},
             "publish",
             "nested detail",
             "Reading"},
            {13,
             kTodo,
             kOpen,
             ItemForm::line,
             kLine,
             "Reading",
             {"todo", "focus"},
             {snooze, "home", "errands"},
             "Read the paper",
             "Reading",
             "**Sprint 3**"},
            {15,
             kTodo,
             kOpen,
             ItemForm::line,
             kLine,
             "Sprint 3",
             {"todo"},
             {snooze, "p3", "home", "errands"},
             "Ship the beta",
             "**Sprint 3**",
             "```"},
        },
        std::nullopt,
        std::nullopt,
        std::nullopt,
        false,
        {
            {0, 1, "Journal", false, 21},
            {6, 2, "Launch", false, 12},
            {12, 2, "Reading", false, 21},
        },
        facts("Journal"),
    };
    compare(DocumentParser::parse(text, "notes/journal.md", {}, {}), text, "notes/journal.md",
            expected);
}

// A custom format reads each line through a regular expression with named groups for done,
// priority and text, and the groups are turned into status and tags.
TEST(DocumentParserFixtures, FileReadByACustomPattern)
{
    const QString text = readFixture(u"readers/custom/todo.txt");
    ASSERT_FALSE(text.isEmpty());
    // The text may not start with a hash sign, which keeps "# Errands" from matching as an item.
    // On "x (2) Renew passport #p0" the done group takes "x ", the priority is 2 and the text is
    // "Renew passport #p0".
    const auto pattern =
        LinePattern::make("^(?<done>x )?(?:\\((?<priority>\\d)\\) )?(?<text>[^#].*)$");
    ASSERT_TRUE(pattern.has_value());
    const std::vector<TaskFormat> formats = {
        TaskFormat(Glob("custom/*.txt"), *pattern, ItemKind::todo)};
    const Expected expected{
        TaskShape::pattern,
        {
            {1,
             kTodo,
             kOpen,
             ItemForm::pattern,
             kPattern,
             "Errands",
             {},
             {"p1", "home"},
             "(1) Call the bank",
             "Errands",
             "x (2) Renew passport",
             {},
             std::nullopt,
             "Call the bank"},
            {2,
             kTodo,
             kDone,
             ItemForm::pattern,
             kPattern,
             "Errands",
             {"p0"},
             {"home"},
             "x (2) Renew passport",
             "(1) Call the bank",
             "Water the plants",
             {},
             std::nullopt,
             "Renew passport #p0"},
            {3,
             ItemKind::idea,
             kOpen,
             ItemForm::pattern,
             kPattern,
             "Errands",
             {"idea"},
             {"home", "p3"},
             "Water the plants",
             "x (2) Renew passport",
             "x Sweep the porch",
             {},
             std::nullopt,
             "Water the plants #idea"},
            {4,
             kTodo,
             kDone,
             ItemForm::pattern,
             kPattern,
             "Errands",
             {},
             {"home", "p3"},
             "x Sweep the porch",
             "Water the plants",
             "",
             {},
             std::nullopt,
             "Sweep the porch"},
        },
        std::nullopt,
        std::nullopt,
        std::nullopt,
        false,
        {{0, 1, "Errands", false, 7}},
        facts("Errands"),
    };
    const ParsedDocument parsed = parseFixture("custom/todo.txt", "custom/todo.txt", formats);
    compare(parsed, text, "custom/todo.txt", expected);
    ASSERT_EQ(parsed.items.size(), 4u);
    // A priority captured by the pattern joins the inherited tags, ahead of "home". It isn't
    // written as a tag anywhere in the line, so its range is empty. The parentheses around the
    // braces keep the macro from splitting the value at the comma.
    EXPECT_EQ(parsed.items[0].inheritedTags[0].range,
              (Tag::Range{0, 0}));  // the pattern's priority
    EXPECT_EQ(parsed.items[0].priority(), Priority::p1);
    // The line has no priority in brackets, so the inherited p3 applies.
    EXPECT_EQ(parsed.items[3].priority(), Priority::p3);
}

// Front matter supplies the title, the draft state and the note, but its tags field does not reach
// the items: both expect no inherited tags.
TEST(DocumentParserFixtures, YamlFrontMatter)
{
    const QString text = readFixture(u"readers/posts/yaml.md");
    ASSERT_FALSE(text.isEmpty());
    FrontMatter frontMatter;
    frontMatter.format = FrontMatter::Format::yaml;
    frontMatter.range = LineRange{0, 6};
    // Values stay text, even "false". Only the bracketed list is also split into entries, next to
    // its raw form. The title keeps its focus tag here, and the last number is the field's line.
    frontMatter.fields = {
        {"title", "Spring plans #focus", std::nullopt, 1},
        {"draft", "false", std::nullopt, 2},
        {"working_on", "intro section", std::nullopt, 3},
        {"tags", "[garden, spring]", QStringList{"garden", "spring"}, 4},
    };
    // The tag in the title sets both focusLine 1 and titleFocus, and is removed from the note's
    // title. The note is a draft although the draft field is "false", and its text comes from
    // working_on. The draft tag stays nullopt, since a field is not a tag.
    const Expected expected{
        TaskShape::taggedLines,
        {
            {8,
             kTodo,
             kOpen,
             ItemForm::checkbox,
             kLine,
             "Spring garden",
             {"todo"},
             {},
             "Order seeds",
             "Spring garden",
             "Prune the roses"},
            {9,
             kTodo,
             kOpen,
             ItemForm::line,
             kLine,
             "Spring garden",
             {"todo"},
             {},
             "Prune the roses",
             "Order seeds",
             ""},
        },
        std::nullopt,
        frontMatter,
        1,
        true,
        {{6, 1, "Spring garden", false, 10}},
        facts("Spring plans", true, "intro section"),
    };
    compare(parseFixture("posts/yaml.md", "posts/yaml.md"), text, "posts/yaml.md", expected);
}

// The counterpart with the focus mark and the draft tag in the body. The focus line is 5, just
// after the front matter, so titleFocus is false.
TEST(DocumentParserFixtures, TomlFrontMatter)
{
    const QString text = readFixture(u"readers/posts/toml.md");
    ASSERT_FALSE(text.isEmpty());
    FrontMatter frontMatter;
    frontMatter.format = FrontMatter::Format::toml;
    frontMatter.range = LineRange{0, 4};
    frontMatter.fields = {
        {"title", "Autumn notes", std::nullopt, 1},
        {"draft", "true", std::nullopt, 2},
    };
    const Expected expected{
        TaskShape::taggedLines,
        {
            {7,
             kTodo,
             kOpen,
             ItemForm::line,
             kHeading,
             "Tasks",
             {"todo"},
             {"draft"},
             "Tasks",
             "",
             "Rake leaves",
             {8, 9}},
            {8,
             kTodo,
             kOpen,
             ItemForm::plainBullet,
             kChild,
             "Tasks",
             {},
             {"draft"},
             "Rake leaves",
             "Tasks",
             "Store the hose"},
            {9,
             kTodo,
             kDone,
             ItemForm::checkbox,
             kChild,
             "Tasks",
             {},
             {"draft"},
             "Store the hose",
             "Rake leaves",
             ""},
        },
        std::nullopt,
        frontMatter,
        5,
        false,
        {{7, 2, "Tasks", false, 10}},
        facts("Autumn notes", true, std::nullopt, true),
    };
    compare(parseFixture("posts/toml.md", "posts/toml.md"), text, "posts/toml.md", expected);
}
