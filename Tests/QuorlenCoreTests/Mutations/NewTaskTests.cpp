/*
 * Checks how typed words become one Markdown task line and where that line lands in an existing
 * file. The wording, the placement lookup and the insertion are tested apart, on literal file
 * texts with no shared state. In use they chain: a typed text becomes a line, a placement names a
 * spot, and appending returns the whole new file text, or nothing when the spot can't be found.
 * Task files and posts get separate tables because they place the same line differently. A
 * placement must also survive a trip through JSON unchanged.
 */
#include "Mutations/NewTask.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(NewTask, Line)
{
    const struct {
        QString typed;
        bool tagged;
        std::optional<QString> line;
    } cases[] = {
        {"  buy milk \n", false, "- [ ] buy milk"},
        {"a\n\nb", false, "- [ ] a b"},
        {"a\r\nb\u2028c", false, "- [ ] a b c"},
        {"fix login", true, "- [ ] fix login #todo"},
        {"fix login #bug", true, "- [ ] fix login #bug #todo"},
        {"try it #idea", true, "- [ ] try it #idea"},
        {"ship #TODONE", true, "- [ ] ship #TODONE"},
        {"rule #principle", true, "- [ ] rule #principle"},
        {"  \n \r\n ", true, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewTask::line(c.typed, c.tagged), c.line) << c.typed.toStdString();
}

// The answer tells whether tasks in the file are written as boxes. Boxes in front matter or code
// fences don't count, so the third file is judged by its tagged line alone and gives false. An
// empty file gives true. A "* [ ]" box gives true on its own but loses to a tagged line without a
// box, while "- [X]" wins over one.
TEST(NewTask, UsesCheckboxes)
{
    const struct {
        QString file;
        bool boxes;
    } cases[] = {
        {text({"# T", "  - [x] shipped"}), true},
        {text({"Write docs #todo"}), false},
        {text({"---", "- [ ] a", "---", "```", "- [ ] b", "```", "Write docs #todo"}), false},
        {"", true},
        {text({"* [ ] a"}), true},
        {text({"* [ ] a", "b #todo"}), false},
        {text({"- [X] done", "b #todo"}), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewTask::usesCheckboxes(c.file), c.boxes) << c.file.toStdString();
}

TEST(NewTask, SectionsAndPhaseSections)
{
    // The front matter and the fence both hold a line that looks like a level-2 heading. Neither
    // may be offered as a section, and "### Detail" is too deep to be one.
    const QString file = text({"---", "## no: x", "---", "# Plan", "## Now", "### Detail", "```",
                               "## Code", "```", "## Later **soon** #p1"});
    EXPECT_EQ(NewTask::sections(file), (QStringList{"Now", "Later **soon** #p1"}));
    // The lookup compares the title without its emphasis marks and tags, but returns it as written
    // in the file, so the result equals an entry of sections().
    EXPECT_EQ(NewTask::section(u"Later soon", file), QString("Later **soon** #p1"));
    EXPECT_EQ(NewTask::section(u"Now", file), QString("Now"));
    EXPECT_EQ(NewTask::section(u"Code", file), std::nullopt);
}

TEST(NewTask, AppendingToTaskFiles)
{
    using P = NewTask::Placement;
    const QString line = "- [ ] new";
    const struct {
        const char* name;
        QString file;
        P placement;
        std::optional<QString> result;
    } cases[] = {
        {"top after title", text({"# Title", "", "Intro text", "## Now", "- [ ] a"}), P::top(),
         text({"# Title", "", "- [ ] new", "", "Intro text", "## Now", "- [ ] a"})},
        {"top after front matter", text({"---", "a: 1", "---", "Para", "## Now"}), P::top(),
         text({"---", "a: 1", "---", "", "- [ ] new", "", "Para", "## Now"})},
        {"top without sections after indented note", text({"- [ ] a", "  note", "", "- [x] b"}),
         P::top(), text({"- [ ] a", "  note", "- [ ] new", "", "- [x] b"})},
        {"top in empty file", "", P::top(), text({"- [ ] new"})},
        {"section between open and done", text({"## Now", "- [ ] a", "- [x] b"}), P::section("Now"),
         text({"## Now", "- [ ] a", "- [ ] new", "- [x] b"})},
        {"empty section", text({"## Now", "## Later"}), P::section("Now"),
         text({"## Now", "", "- [ ] new", "", "## Later"})},
        {"missing section", text({"## Now", "- [ ] a"}), P::section("Later"), std::nullopt},
        {"section in a file without sections", text({"# T", "", "Para"}), P::section("Later"),
         text({"# T", "", "Para", "", "- [ ] new"})},
        {"heading moved down",
         text({"", "", "# T", "### Sub", "- [ ] a", "#### Deep", "x", "### Next"}),
         P::heading(1, "### Sub"),
         text({"", "", "# T", "### Sub", "- [ ] a", "- [ ] new", "#### Deep", "x", "### Next"})},
        {"heading section runs past deeper headings",
         text({"### Sub", "#### Deep", "- [ ] a", "## Next"}), P::heading(0, "### Sub"),
         text({"### Sub", "#### Deep", "- [ ] a", "- [ ] new", "## Next"})},
        {"heading directly followed by one of its level", text({"### Sub", "### Sub"}),
         P::heading(0, "### Sub"), text({"### Sub", "", "- [ ] new", "", "### Sub"})},
        {"heading missing", text({"## A"}), P::heading(0, "## B"), std::nullopt},
        {"other box counts as open", text({"## Now", "- [?] a", "", "text"}), P::section("Now"),
         text({"## Now", "- [?] a", "- [ ] new", "", "text"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewTask::appending(line, c.file, c.placement), c.result) << c.name;

    // A recorded line that holds the text but is not a heading fails the placement.
    EXPECT_EQ(NewTask::appending(line, text({"```", "## A", "```", "## A"}), P::heading(1, "## A")),
              text({"```", "## A", "```", "## A", "", "- [ ] new"}));
    EXPECT_EQ(NewTask::appending(line, text({"Para", "## A"}), P::heading(0, "Para")),
              std::nullopt);
}

TEST(NewTask, AppendingKeepsTerminatorsAndBom)
{
    // The inserted line must take the file's CRLF; a plain line feed would leave the file with
    // mixed endings.
    const QString crlf = QStringView(u"\uFEFF## Now\r\n- [ ] a\r\n- [x] b").toString();
    EXPECT_EQ(NewTask::appending("- [ ] new", crlf, NewTask::Placement::section("Now")),
              QStringView(u"\uFEFF## Now\r\n- [ ] a\r\n- [ ] new\r\n- [x] b").toString());
    // The last line has no terminator, so a break goes in before the new task and none after it.
    // The file still ends without one.
    EXPECT_EQ(NewTask::appending("- [ ] new", QString("- [ ] a"), NewTask::Placement::top()),
              QString("- [ ] a\n- [ ] new"));
}

TEST(NewTask, AppendingToPosts)
{
    using P = NewTask::PostPlacement;
    const QString line = "- [ ] new";
    // In a post the task joins the end of the list, after finished items and plain bullets too,
    // where a task file would put it before the finished ones. "Top" means below front matter, a
    // #focus line and leading comments, so those stay first. Blank lines that close a section stay
    // after the new task. After a paragraph it gets a blank line, so that it doesn't run into the
    // text.
    const struct {
        const char* name;
        QString file;
        P placement;
        std::optional<QString> result;
    } cases[] = {
        {"top after focus marker joins the task list",
         text({"---", "t: x", "---", "#focus", "", "- [ ] a", "- [x] b", "", "Text"}), P::top(),
         text({"---", "t: x", "---", "#focus", "", "- [ ] a", "- [x] b", "- [ ] new", "", "Text"})},
        {"top before a paragraph", text({"---", "t: x", "---", "Para"}), P::top(),
         text({"---", "t: x", "---", "", "- [ ] new", "", "Para"})},
        {"top after a comment", text({"<!-- note -->", "", "Para"}), P::top(),
         text({"<!-- note -->", "", "- [ ] new", "", "Para"})},
        {"top after a long comment", text({"<!--", "a", "-->", "Para"}), P::top(),
         text({"<!--", "a", "-->", "", "- [ ] new", "", "Para"})},
        {"top with sub-items", text({"- [ ] a", "  more", "- b", "Para"}), P::top(),
         text({"- [ ] a", "  more", "- b", "- [ ] new", "Para"})},
        {"section ending in blanks after a list", text({"## Tasks", "- [ ] a", "", "", "## Next"}),
         P::section("Tasks"), text({"## Tasks", "- [ ] a", "- [ ] new", "", "", "## Next"})},
        {"section ending in a paragraph", text({"## Tasks", "Para", "", "## Next"}),
         P::section("Tasks"), text({"## Tasks", "Para", "", "- [ ] new", "", "## Next"})},
        {"empty section", text({"## Tasks", "## Next"}), P::section("Tasks"),
         text({"## Tasks", "", "- [ ] new", "", "## Next"})},
        {"missing section", text({"## Tasks"}), P::section("Other"), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewTask::appending(line, c.file, c.placement), c.result) << c.name;
}

TEST(NewTask, PlacementJson)
{
    using P = NewTask::Placement;
    const struct {
        P placement;
        QByteArray json;
    } cases[] = {
        {P::section("Now"), R"({"section":{"_0":"Now"}})"},
        {P::heading(4, "### A/b"), R"({"heading":{"line":4,"text":"### A/b"}})"},
        {P::top(), R"({"top":{}})"},
    };
    // Both directions are compared with the same literal, so the stored form is fixed down to key
    // order and spacing. Changing either would fail here even if reading still worked.
    for (const auto& c : cases) {
        EXPECT_EQ(c.placement.toJson().write(), c.json);
        const auto back = P::fromJson(*JsonValue::parse(c.json));
        ASSERT_TRUE(back.has_value()) << c.json.toStdString();
        EXPECT_EQ(*back, c.placement);
    }
    // Unknown keys are ignored when the keys are counted, so this still has exactly one. For the
    // same reason {"other":{}} below counts as having none.
    EXPECT_EQ(P::fromJson(*JsonValue::parse(R"({"top":{},"other":1})")), P::top());

    for (const QByteArray& bad : {QByteArray(R"({})"), QByteArray(R"({"other":{}})"),
                                  QByteArray(R"({"top":{},"section":{"_0":"a"}})")}) {
        EXPECT_EQ(P::fromJson(*JsonValue::parse(bad)).error(),
                  QString("Invalid number of keys found, expected one."))
            << bad.toStdString();
    }
    // The section's name is read from "_0" only; another key is an error, not an empty name.
    EXPECT_FALSE(P::fromJson(*JsonValue::parse(R"({"section":{"name":"a"}})")).has_value());
    // The line must be a JSON number. The string "1" isn't converted.
    EXPECT_FALSE(
        P::fromJson(*JsonValue::parse(R"({"heading":{"line":"1","text":"a"}})")).has_value());
    EXPECT_FALSE(P::fromJson(*JsonValue::parse(R"([])")).has_value());
}
