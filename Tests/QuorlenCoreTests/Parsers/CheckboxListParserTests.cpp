/*
 * Checks the two parsers that turn a Markdown task file into items. `CheckboxListParser` makes an
 * item of a top-level bullet, while `HeaderReportParser` makes one of a heading and the block of
 * lines below it. Both take the document, its path and a default kind, and the path matters
 * because test files follow rules of their own. `matches` tells whether a document has the heading
 * shape, and `isGuide` recognises a list of numbered test steps. The anchors are checked too,
 * against the shared rules.
 */
#include "Markdown/ItemText.h"
#include "Parsers/CheckboxListParser.h"
#include "Parsers/HeaderReportParser.h"

#include "Support/TestDocuments.h"
#include "Support/TestText.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Gives the braced lists below a vector to live in during the call.
std::optional<ItemKind> kindOf(std::vector<TagRole> roles)
{
    return CheckboxListParser::explicitKind(roles);
}

}  // namespace

TEST(CheckboxListParser, ExplicitKindTakesTheFirstDecidingRole)
{
    using K = TagRole::Kind;
    EXPECT_EQ(kindOf(std::vector<TagRole>{}), std::nullopt);
    EXPECT_EQ(kindOf({TagRole(K::focus), TagRole(Priority::p1)}), std::nullopt);
    EXPECT_EQ(kindOf({TagRole(K::todone)}), ItemKind::todo);
    EXPECT_EQ(kindOf({TagRole(K::category), TagRole(K::idea), TagRole(K::bug)}), ItemKind::idea);
    EXPECT_EQ(kindOf({TagRole(K::bug), TagRole(K::todo)}), ItemKind::bug);
    EXPECT_EQ(kindOf({TagRole(K::principle)}), ItemKind::principle);
    EXPECT_EQ(kindOf({TagRole(K::triage)}), std::nullopt);
}

TEST(CheckboxListParser, ReadsTopLevelBulletsWithSectionsAndDoneMarks)
{
    const auto document = doc({
        "# Tasks",                       // 0
        "- [ ] Write docs #p1",          // 1
        s(u"- \u2713 Called the bank"),  // 2
        "- ~~Old plan~~",                // 3
        "  - [ ] nested",                // 4
        "1. [ ] numbered",               // 5
        "- [ ]",                         // 6
        "plain text",                    // 7
        "## Done",                       // 8
        "- Ship it",                     // 9
        "- [ ] Still open",              // 10
        "- [x] Done #idea",              // 11
        "- [ ] Write tests #todone",     // 12
        "### Future enhancements",       // 13
        "- Old plan",                    // 14
        "## #p1",                        // 15
        "- [/] half",                    // 16
    });
    const auto items = CheckboxListParser::parse(document, "TODO.md", ItemKind::todo);
    struct Expect {
        qsizetype line;
        ItemStatus status;
        ItemForm form;
        ItemKind kind;
        std::optional<QString> section;
    };
    const std::vector<Expect> expected = {
        {1, ItemStatus::open, ItemForm::checkbox, ItemKind::todo, "Tasks"},
        {2, ItemStatus::done, ItemForm::plainBullet, ItemKind::todo, "Tasks"},
        {3, ItemStatus::done, ItemForm::plainBullet, ItemKind::todo, "Tasks"},
        {9, ItemStatus::done, ItemForm::plainBullet, ItemKind::todo, "Done"},
        {10, ItemStatus::open, ItemForm::checkbox, ItemKind::todo, "Done"},
        {11, ItemStatus::done, ItemForm::checkbox, ItemKind::idea, "Done"},
        {12, ItemStatus::done, ItemForm::checkbox, ItemKind::todo, "Done"},
        {14, ItemStatus::open, ItemForm::plainBullet, ItemKind::todo, "Future enhancements"},
        {16, ItemStatus::open, ItemForm::checkbox, ItemKind::todo, std::nullopt},
    };
    // Stops the test on a wrong count, since the loop indexes both lists by the same number.
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Item& item = items[i];
        const Expect& e = expected[i];
        SCOPED_TRACE(item.text.toStdString());
        EXPECT_EQ(item.line, e.line);
        EXPECT_EQ(item.text, document[e.line].text);
        EXPECT_EQ(item.status, e.status);
        EXPECT_EQ(item.form, e.form);
        EXPECT_EQ(item.kind, e.kind);
        EXPECT_EQ(item.section, e.section);
        EXPECT_EQ(item.source, ItemSource::taskFile(TaskShape::checkboxList));
        EXPECT_EQ(item.path, "TODO.md");
        EXPECT_EQ(item.tags, document[e.line].tags);
        EXPECT_TRUE(item.inheritedTags.empty());
        EXPECT_TRUE(item.childLines.empty());
        EXPECT_EQ(item.block, std::nullopt);
        EXPECT_EQ(item.patternText, std::nullopt);
        EXPECT_EQ(item.anchor.path, "TODO.md");
        EXPECT_EQ(item.anchor.text, ItemText::normalized(document[e.line].content()));
        EXPECT_EQ(item.anchor.heading, e.section);
        EXPECT_EQ(item.anchor.neighbours, Anchor::neighbourHash(document, e.line));
    }
}

TEST(CheckboxListParser, KindDefaultsToTheFormat)
{
    const auto items = CheckboxListParser::parse(doc({"- [ ] crash", "- [ ] nice #idea"}),
                                                 "BUGS.md", ItemKind::bug);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, ItemKind::bug);
    EXPECT_EQ(items[1].kind, ItemKind::idea);
}

TEST(CheckboxListParser, TestFilesFailAndSkipRoundLogLines)
{
    // The same lines are parsed under two paths, so any difference comes from the file name alone.
    const QStringList lines = {
        "- [x] T3 export #fail",
        s(u"- 2025-03-07 \u00b7 new round for 2.1"),
        "- [x] T4 import",
    };
    const auto testing = CheckboxListParser::parse(doc(lines), "app/TESTING.md", ItemKind::todo);
    ASSERT_EQ(testing.size(), 2u);
    EXPECT_EQ(testing[0].status, ItemStatus::open);  // a ticked failing test stays open
    EXPECT_EQ(testing[1].line, 2);
    EXPECT_EQ(testing[1].status, ItemStatus::done);

    const auto todo = CheckboxListParser::parse(doc(lines), "TODO.md", ItemKind::todo);
    // In an ordinary task file `#fail` does not reopen a ticked box, and the dated line is a plain
    // open bullet.
    ASSERT_EQ(todo.size(), 3u);
    EXPECT_EQ(todo[0].status, ItemStatus::done);
    EXPECT_EQ(todo[1].status, ItemStatus::open);
    EXPECT_EQ(todo[1].form, ItemForm::plainBullet);
}

TEST(CheckboxListParser, SkipsFrontMatterAndCode)
{
    const auto items = CheckboxListParser::parse(
        doc({"---", "- [ ] in front matter", "---", "```", "- [ ] in code", "```", "- [ ] real"}),
        "TODO.md", ItemKind::todo);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].line, 6);
}

TEST(HeaderReportParser, MatchesTable)
{
    struct Case {
        QStringList lines;
        bool matches;
    };
    // A level-three heading outside code is needed, and a top-level checkbox rules the shape out,
    // even `[/]`. A plain top-level bullet is accepted only once there is a level-two heading as
    // well: compare the second and third rows. Nested and numbered lines do no harm.
    const std::vector<Case> cases = {
        {{"## Open", "### Crash on launch", "## Fixed", "### Typo in menu"}, true},
        {{"### Crash", "- a plain bullet"}, false},
        {{"## Open", "### Crash", "- a plain bullet"}, true},
        {{"### Crash", "text"}, true},
        {{"## Open", "### Crash", "- [ ] a box"}, false},
        {{"## Open", "### Crash", "- [/] other box"}, false},
        {{"## Open", "#### Deep"}, false},
        {{"### Crash", "  - nested plain", "1. numbered"}, true},
        {{"```", "### Crash", "```"}, false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeaderReportParser::matches(doc(c.lines)), c.matches)
            << c.lines.join(" | ").toStdString();
}

TEST(HeaderReportParser, NestedItemsUnderStatusSections)
{
    // The level-two headings name a status here, so the level-three ones below them are the items.
    // The level-four heading belongs to the block of the item above it.
    const auto document = doc({
        "# Bugs",                  // 0
        "## Open",                 // 1
        "### Crash on launch",     // 2
        "Happens on start #p1",    // 3
        "#### Steps",              // 4
        "- open the app",          // 5
        "## Fixed",                // 6
        "### Typo in menu",        // 7
        "### Closed later #idea",  // 8
    });
    ASSERT_TRUE(HeaderReportParser::matches(document));
    const auto items = HeaderReportParser::parse(document, "BUGS.md", ItemKind::bug);
    ASSERT_EQ(items.size(), 3u);

    const Item& crash = items[0];
    EXPECT_EQ(crash.line, 2);
    EXPECT_EQ(crash.form, ItemForm::headerNested);
    EXPECT_EQ(crash.source, ItemSource::taskFile(TaskShape::headerReport));
    EXPECT_EQ(crash.status, ItemStatus::open);
    EXPECT_EQ(crash.kind, ItemKind::bug);
    EXPECT_EQ(crash.section, "Open");
    EXPECT_EQ(crash.block, (LineRange{2, 6}));
    ASSERT_EQ(crash.tags.size(), 1u);
    EXPECT_EQ(crash.tags[0].raw, "p1");
    EXPECT_EQ(crash.anchor.text, ItemText::normalized(u"Crash on launch"));
    EXPECT_EQ(crash.anchor.heading, "Open");
    EXPECT_EQ(crash.anchor.neighbours, Anchor::neighbourHash(document, 2));

    EXPECT_EQ(items[1].section, "Fixed");
    EXPECT_EQ(items[1].status, ItemStatus::done);
    EXPECT_EQ(items[1].block, (LineRange{7, 8}));
    EXPECT_EQ(items[2].kind, ItemKind::idea);
    // The last block runs to the end of the document, which has nine lines.
    EXPECT_EQ(items[2].block, (LineRange{8, 9}));
}

TEST(HeaderReportParser, StandaloneItemsCarryTheirBlockTags)
{
    const auto document = doc({
        "## Export fails #p1",     // 0
        "It breaks. #todone",      // 1
        "### Not an item",         // 2
        "## Login crash (fixed)",  // 3
        "# Title",                 // 4
        "## Open",                 // 5
        "## Slow search",          // 6
        "### Also not an item",    // 7
    });
    const auto items = HeaderReportParser::parse(document, "BUGS.md", ItemKind::bug);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].line, 0);
    EXPECT_EQ(items[0].form, ItemForm::headerStandalone);
    EXPECT_EQ(items[0].status, ItemStatus::done);  // the #todone in its description closes it
    EXPECT_EQ(items[0].block, (LineRange{0, 3}));
    // The tags come in the order of their lines, the heading's before the description's.
    ASSERT_EQ(items[0].tags.size(), 2u);
    EXPECT_EQ(items[0].tags[0].raw, "p1");
    EXPECT_EQ(items[0].tags[1].raw, "todone");
    EXPECT_EQ(items[0].section, std::nullopt);
    EXPECT_EQ(items[0].anchor.heading, std::nullopt);

    EXPECT_EQ(items[1].line, 3);
    // There is no status section above this one; the `(fixed)` in its heading closes it.
    EXPECT_EQ(items[1].status, ItemStatus::done);
    EXPECT_EQ(items[1].block, (LineRange{3, 4}));  // ends at the level-1 heading
    EXPECT_EQ(items[2].line, 6);
    EXPECT_EQ(items[2].status, ItemStatus::open);
}

TEST(HeaderReportParser, LevelOneAndDeeperHeadingsKeepTheSectionOpen)
{
    // Only the level-two heading sets the status here. If the level-one heading ended the section,
    // Typo would lose both its section and its done state.
    const auto items = HeaderReportParser::parse(
        doc({"## Fixed", "# Interlude", "#### deep", "### Typo"}), "BUGS.md", ItemKind::bug);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].section, "Fixed");
    EXPECT_EQ(items[0].status, ItemStatus::done);
}

TEST(HeaderReportParser, BlockRange)
{
    const auto document = doc({"## A", "### B", "text", "#### C", "## D"});
    EXPECT_EQ(HeaderReportParser::blockRange(document, 1, 1, 3), (LineRange{1, 4}));
    EXPECT_EQ(HeaderReportParser::blockRange(document, 1, 1, 2), (LineRange{1, 4}));
    EXPECT_EQ(HeaderReportParser::blockRange(document, 1, 1, 4), (LineRange{1, 3}));
    EXPECT_EQ(HeaderReportParser::blockRange(document, 4, 1, 2), (LineRange{4, 5}));
}

TEST(HeaderReportParser, TestGuides)
{
    // A guide has item headings that start with a capital T and a number, followed by a space or a
    // colon.
    const QStringList guide = {"## Open", "### T1 Open the app", "### T2: Quit"};
    const auto guideDoc = doc(guide);
    EXPECT_TRUE(HeaderReportParser::isGuide(
        guideDoc, HeaderReportParser::parse(guideDoc, "TESTING.md", ItemKind::todo)));
    // An empty item list does not keep the document from being a guide.
    EXPECT_TRUE(HeaderReportParser::isGuide(guideDoc, {}));

    // One heading without such a label is enough to make these ordinary tests.
    auto tests = guide;
    tests << "### Quit";
    const auto testsDoc = doc(tests);
    EXPECT_FALSE(HeaderReportParser::isGuide(
        testsDoc, HeaderReportParser::parse(testsDoc, "TESTING.md", ItemKind::todo)));

    // The box is indented and numbered, so `CheckboxListParser` would not read it as an item, yet
    // it still rules out a guide.
    auto withBox = guide;
    withBox << "  1. [ ] step";
    const auto boxDoc = doc(withBox);
    EXPECT_FALSE(HeaderReportParser::isGuide(
        boxDoc, HeaderReportParser::parse(boxDoc, "TESTING.md", ItemKind::todo)));

    // The label is matched by case, and in the next document a letter straight after the number
    // spoils it.
    const auto lowerT = doc({"## Open", "### t1 lower"});
    EXPECT_FALSE(HeaderReportParser::isGuide(
        lowerT, HeaderReportParser::parse(lowerT, "TESTING.md", ItemKind::todo)));
    const auto glued = doc({"## Open", "### T1x glued"});
    EXPECT_FALSE(HeaderReportParser::isGuide(
        glued, HeaderReportParser::parse(glued, "TESTING.md", ItemKind::todo)));
}
