/*
 * Checks how tagged Markdown lines become items. Each test feeds lines through the parse helper
 * and compares the result with a table of expected rows. An item can come from a line's own tag,
 * from a tagged heading, from a bullet gathered under such a heading, or from a kind declared for
 * the whole file by its title or a bare tag line. Kind, status and section are decided separately,
 * so one row checks them together.
 */
#include "Markdown/ItemText.h"
#include "Parsers/TaggedLinesParser.h"
#include "Parsers/TodoMarker.h"

#include "Support/TestDocuments.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The fixed path lets tests check that it is carried into the items.
std::vector<Item> parse(const QStringList& lines)
{
    return TaggedLinesParser::parse(doc(lines), "notes/n.md");
}

// line, kind, status, form, source, section
struct Expect {
    qsizetype line;
    ItemKind kind;
    ItemStatus status;
    ItemForm form;
    ItemSource source;
    std::optional<QString> section;
};

void expectItems(const std::vector<Item>& items, const std::vector<Expect>& expected)
{
    // A fatal assertion returns from the enclosing function, which must be void for that. It keeps
    // the loop from indexing past the end of a shorter item list; the calling test itself carries
    // on.
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Names the item by its text in a failure, since the row number alone would not be
        // printed.
        SCOPED_TRACE(items[i].text.toStdString());
        EXPECT_EQ(items[i].line, expected[i].line);
        EXPECT_EQ(items[i].kind, expected[i].kind);
        EXPECT_EQ(items[i].status, expected[i].status);
        EXPECT_EQ(items[i].form, expected[i].form);
        EXPECT_EQ(items[i].source, expected[i].source);
        EXPECT_EQ(items[i].section, expected[i].section);
        // The anchor must carry the same heading as the section, so one expected value serves
        // both.
        EXPECT_EQ(items[i].anchor.heading, expected[i].section);
    }
}

const ItemSource line = ItemSource::taggedLine();
const ItemSource heading = ItemSource::taggedHeading();
const ItemSource child = ItemSource::sectionChild();
constexpr auto todo = ItemKind::todo;
constexpr auto open = ItemStatus::open;
constexpr auto done = ItemStatus::done;

}  // namespace

TEST(TodoMarker, IsMarked)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {"TODO", true},
        {"TODO: call Ana", true},
        {"~~TODO fix~~", true},
        {"  TODO\tlater", true},
        {"- TODO list item", true},
        {"TODOs", false},
        {"Todo", false},
        {"TODO-list", false},
        {"see TODO", false},
        {"", false},
    };
    for (const auto& [text, marked] : cases)
        EXPECT_EQ(TodoMarker::isMarked(MarkdownLine(0, text, MarkdownLine::Region::body)), marked)
            << text.toStdString();
}

TEST(TaggedLinesParser, KindAndStatusRules)
{
    using K = TagRole::Kind;
    const auto kindOf = [](std::vector<TagRole> roles) { return TaggedLinesParser::kind(roles); };
    EXPECT_EQ(kindOf({TagRole(K::todo), TagRole(K::triage)}), ItemKind::triage);
    EXPECT_EQ(kindOf({TagRole(K::todo), TagRole(K::idea)}), ItemKind::idea);
    EXPECT_EQ(kindOf({TagRole(K::todone), TagRole(K::principle)}), ItemKind::principle);
    EXPECT_EQ(kindOf({TagRole(K::todone)}), ItemKind::todo);
    EXPECT_EQ(kindOf({TagRole(K::bug), TagRole(Priority::p1), TagRole(K::focus), TagRole(K::fail)}),
              std::nullopt);

    const auto statusOf = [](const char* text, std::vector<TagRole> roles) {
        return TaggedLinesParser::status(
            MarkdownLine(0, QString::fromUtf8(text), MarkdownLine::Region::body), roles);
    };
    EXPECT_EQ(statusOf("Pay rent", {TagRole(K::todone)}), done);
    EXPECT_EQ(statusOf("- [X] Pay", {}), done);
    EXPECT_EQ(statusOf("- [-] Pay", {}), done);
    EXPECT_EQ(statusOf("- [/] Pay", {}), open);
    EXPECT_EQ(statusOf("~~Pay rent~~ #todo", {TagRole(K::todo)}), done);
    EXPECT_EQ(statusOf("Pay rent", {}), open);
}

TEST(TaggedLinesParser, TaggedPlainLines)
{
    const auto items = parse({
        "Pay rent #todo",         // 0
        "Idea for a talk #idea",  // 1
        "Nice quote #principle",  // 2
        "Pay rent #todone",       // 3
        "~~Pay rent~~ #todo",     // 4
        "Crash #bug #p1",         // 5
        "#todo",                  // 6 (bare, empty text)
        "TODO: call Ana",         // 7 (no file kind)
        "- [ ] unmarked box",     // 8
    });
    expectItems(items, {
                           {0, todo, open, ItemForm::line, line, std::nullopt},
                           {1, ItemKind::idea, open, ItemForm::line, line, std::nullopt},
                           {2, ItemKind::principle, open, ItemForm::line, line, std::nullopt},
                           {3, todo, done, ItemForm::line, line, std::nullopt},
                           {4, todo, done, ItemForm::line, line, std::nullopt},
                           // The bare "#todo" declares the file kind: TODO lines and boxes count.
                           {7, todo, open, ItemForm::line, line, std::nullopt},
                           {8, todo, open, ItemForm::checkbox, line, std::nullopt},
                       });
    EXPECT_EQ(items[0].path, "notes/n.md");
    // The anchor keeps the tag as part of the text, so it is built from the whole line and not
    // from the words before the tag.
    EXPECT_EQ(items[0].anchor.text, ItemText::normalized(u"Pay rent #todo"));
    EXPECT_EQ(items[0].tags.size(), 1u);
    EXPECT_TRUE(items[0].inheritedTags.empty());
    EXPECT_EQ(items[0].block, std::nullopt);
}

TEST(TaggedLinesParser, FileKindFromTheTitle)
{
    expectItems(parse({"# Groceries #todo", "- [ ] milk", "- [x] eggs", "- bread"}),
                {
                    {1, todo, open, ItemForm::checkbox, line, "Groceries"},
                    {2, todo, done, ItemForm::checkbox, line, "Groceries"},
                });
    EXPECT_TRUE(parse({"# Groceries", "- [ ] milk", "- [x] eggs", "TODO: call Ana"}).empty());
    // A bare tag line anywhere declares the kind, earlier lines included.
    expectItems(parse({"TODO: call Ana", "text", "#todo"}),
                {{0, todo, open, ItemForm::line, line, std::nullopt}});
    // A later level-1 heading is no title: it is a tagged heading and declares no file kind.
    expectItems(parse({"# Notes", "# Groceries #todo", "TODO x"}),
                {{1, todo, open, ItemForm::line, heading, "Groceries"}});
}

TEST(TaggedLinesParser, TaggedHeadingsGatherChildren)
{
    const auto items = parse({
        "## Launch #todo",     // 0
        "- write notes",       // 1
        "- [ ] tag release",   // 2
        "  - nested plain",    // 3
        "- publish",           // 4
        "plain under it",      // 5
        "- [x] tagged #idea",  // 6
        "- ",                  // 7 (empty child)
        "## Next",             // 8
        "- not a child",       // 9
    });
    expectItems(items, {
                           {0, todo, open, ItemForm::line, heading, "Launch"},
                           {1, todo, open, ItemForm::plainBullet, child, "Launch"},
                           {2, todo, open, ItemForm::checkbox, child, "Launch"},
                           {4, todo, open, ItemForm::plainBullet, child, "Launch"},
                           {6, ItemKind::idea, done, ItemForm::checkbox, child, "Launch"},
                       });
    // The heading records its children by line number, in document order, with skipped bullets
    // left out.
    EXPECT_EQ(items[0].childLines, (std::vector<qsizetype>{1, 2, 4, 6}));
    EXPECT_EQ(items[0].anchor.text, ItemText::normalized(u"Launch #todo"));
}

TEST(TaggedLinesParser, HeadingDoneWhenAllChildrenAre)
{
    const auto allDone = parse({"## Launch #todo", "- [x] a", "- ~~b~~", "- c #todone"});
    // Stops the test here if an item is missing, since the next line indexes the list.
    ASSERT_EQ(allDone.size(), 4u);
    EXPECT_EQ(allDone[0].status, done);

    // A heading that is done by its own tag gathers nothing, so the open box below it neither
    // becomes an item nor reopens it.
    const auto doneHeading = parse({"## Launch #todone", "- a", "- [ ] b"});
    expectItems(doneHeading, {{0, todo, done, ItemForm::line, heading, "Launch"}});
    EXPECT_TRUE(doneHeading[0].childLines.empty());

    // Having no children must not count as having all of them done, so the heading stays open.
    const auto childless = parse({"## Launch #todo", "text"});
    expectItems(childless, {{0, todo, open, ItemForm::line, heading, "Launch"}});

    // The first child sets the base indent; a deeper plain bullet is not a child.
    const auto indented = parse({"## Launch #todo", "  - a", "    - deeper", "  - b", "- c"});
    // The heading and three children make four items. The base indent is 2: the bullet at 4 is
    // deeper and skipped, while "- c" at 0 is shallower and still a child.
    ASSERT_EQ(indented.size(), 4u);
    EXPECT_EQ(indented[0].childLines, (std::vector<qsizetype>{1, 3, 4}));
}

TEST(TaggedLinesParser, HeadingsThatAreNoTaggedHeadings)
{
    // #bug and #p1 give no kind; the heading ends the open tagged heading.
    const auto items =
        parse({"## Launch #todo", "- a", "# Other #bug #p1", "- b", "## #todo", "- c"});
    // The bullets "- b" and "- c" give nothing. The first follows a heading without a kind, the
    // second a heading that has a tag but no text.
    expectItems(items, {
                           {0, todo, open, ItemForm::line, heading, "Launch"},
                           {1, todo, open, ItemForm::plainBullet, child, "Launch"},
                       });
}

TEST(TaggedLinesParser, BoldPseudoHeadings)
{
    expectItems(parse({"**Sprint 3** #todo", "Ship it #todo"}),
                {{1, todo, open, ItemForm::line, line, "Sprint 3"}});
    // Mentions and tags may follow the bold text without spoiling the pseudo-heading, and
    // underscores work like stars.
    expectItems(parse({"__Sprint 3__ @ana #p1", "Ship it #todo"}),
                {{1, todo, open, ItemForm::line, line, "Sprint 3"}});
    // Other words after the bold text make it an ordinary tagged line, so it becomes an item and
    // opens no section.
    expectItems(parse({"**Sprint 3** and more #todo"}),
                {{0, todo, open, ItemForm::line, line, std::nullopt}});
    // Under an open tagged heading a bold line is an ordinary line.
    expectItems(parse({"## Launch #todo", "**Bold** #idea"}),
                {{0, todo, open, ItemForm::line, heading, "Launch"},
                 {1, ItemKind::idea, open, ItemForm::line, line, "Launch"}});
}

// Whitespace before the bold text is trimmed the same way whichever path reads the line.
TEST(TaggedLinesParser, BoldPseudoHeadingsAfterLeadingWhitespace)
{
    // The no-break space is the one case outside ASCII, so trimming that knows ASCII whitespace
    // alone would fail here. The names are there because the prefixes cannot be seen in a failure
    // message.
    const std::vector<std::pair<const char*, const char16_t*>> cases = {
        {"space", u" **Sprint 3** #todo"},
        {"tab", u"\t**Sprint 3** #todo"},
        {"line tabulation", u"\v**Sprint 3** #todo"},
        {"form feed", u"\f**Sprint 3** #todo"},
        {"form feed and space", u"\f \v**Sprint 3** #todo"},
        {"no-break space", u"\u00A0**Sprint 3** #todo"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        expectItems(parse({QStringView(text).toString(), QStringLiteral("Ship it #todo")}),
                    {{1, todo, open, ItemForm::line, line, "Sprint 3"}});
    }
}

TEST(TaggedLinesParser, TriageLists)
{
    const auto items = parse({
        "#triage",                                                    // 0
        "- Try a dark theme",                                         // 1
        QStringView(u"- Cache the index \u2192 Phase 2").toString(),  // 2
        "  - nested detail",                                          // 3
        "- ~~Old idea~~",                                             // 4
        "## Inbox #triage",                                           // 5
        QStringView(u"- moved \u2192 Future").toString(),             // 6
    });
    expectItems(items, {
                           {1, ItemKind::triage, open, ItemForm::plainBullet, line, std::nullopt},
                           {2, ItemKind::triage, done, ItemForm::plainBullet, line, std::nullopt},
                           {4, ItemKind::triage, done, ItemForm::plainBullet, line, std::nullopt},
                           {5, ItemKind::triage, done, ItemForm::line, heading, "Inbox"},
                           {6, ItemKind::triage, done, ItemForm::plainBullet, child, "Inbox"},
                       });
}

TEST(TaggedLinesParser, FrontMatterAndCodeNeverGiveItems)
{
    // The tagged lines would be items in the body of a document. Inside front matter or a code
    // fence they must neither give items nor declare a kind for the file.
    EXPECT_TRUE(
        parse({"---", "title: x #todo", "---", "```", "Fix #todo", "- [ ] box", "```"}).empty());
}
