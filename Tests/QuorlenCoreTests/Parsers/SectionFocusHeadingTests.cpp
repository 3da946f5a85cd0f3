/*
 * Pins how a document's headings become sections that can be focused. Each Heading holds its line,
 * level, cleaned title, focus flag and exclusive end line, and the end depends on the headings
 * that follow. The JSON form must survive a round trip and refuse incomplete or mistyped input.
 */
#include "Parsers/SectionFocusHeading.h"

#include "Markdown/MarkdownDocument.h"

#include <gtest/gtest.h>

using namespace quorlen;
using SectionFocus::Heading;

TEST(SectionFocusHeadings, SectionsEndAtTheNextHeadingOfTheSameOrHigherLevel)
{
    const MarkdownDocument document(u"# A\ntext\n## B\n### C\nx\n## D\ny\n");
    const std::vector<Heading> headings = SectionFocus::headings(document);
    // The final line break adds no empty line, so sections that run to the end stop at 7.
    ASSERT_EQ(document.count(), 7);
    const std::vector<Heading> expected = {
        {0, 1, "A", false, 7},
        {2, 2, "B", false, 5},
        {3, 3, "C", false, 5},
        {5, 2, "D", false, 7},
    };
    EXPECT_EQ(headings, expected);
    EXPECT_TRUE(headings[1].contains(3));
    EXPECT_TRUE(headings[1].contains(4));
    EXPECT_FALSE(headings[1].contains(2));
    EXPECT_FALSE(headings[1].contains(5));
}

TEST(SectionFocusHeadings, TitlesFocusAndRegions)
{
    // Headings in front matter and code fences are skipped but their lines still count. Tags,
    // mentions and bold marks leave the title, and `#FOCUS` sets the flag in any case. `Ship it`
    // ends at 7 because a level one heading closes a level two section.
    const MarkdownDocument document(
        u"---\n# front: x\n---\n## Ship it #focus #p1\n```\n# code\n```\n# **Bold** @ana "
        u"#FOCUS\n###### Deep\n");
    const std::vector<Heading> headings = SectionFocus::headings(document);
    const std::vector<Heading> expected = {
        {3, 2, "Ship it", true, 7},
        {7, 1, "Bold", true, 9},
        {8, 6, "Deep", false, 9},
    };
    EXPECT_EQ(headings, expected);
    EXPECT_TRUE(SectionFocus::headings(MarkdownDocument(u"no headings\n")).empty());
}

TEST(SectionFocusHeadings, JsonForm)
{
    const Heading heading{3, 2, "Ship / it", true, 7};
    const QByteArray json = heading.toJson().write().value();
    // The exact bytes are fixed: keys in alphabetical order, no spaces and an unescaped slash.
    EXPECT_EQ(json, QByteArray(R"({"end":7,"focus":true,"level":2,"line":3,"title":"Ship / it"})"));
    EXPECT_EQ(Heading::fromJson(JsonValue::parse(json).value()), heading);
    // Unknown keys are ignored and an empty title is valid.
    EXPECT_EQ(
        Heading::fromJson(
            JsonValue::parse(R"({"end":7,"focus":false,"level":2,"line":3,"title":"","x":[]})")
                .value()),
        (Heading{3, 2, "", false, 7}));
    // Five inputs each lack one key, then four have a wrong type, including a fractional level and
    // a null title. All of them are valid JSON, so the refusal has to come from fromJson and not
    // from the parser.
    for (const char* bad : {R"({"focus":true,"level":2,"line":3,"title":"t"})",
                            R"({"end":7,"level":2,"line":3,"title":"t"})",
                            R"({"end":7,"focus":true,"line":3,"title":"t"})",
                            R"({"end":7,"focus":true,"level":2,"title":"t"})",
                            R"({"end":7,"focus":true,"level":2,"line":3})",
                            R"({"end":"7","focus":true,"level":2,"line":3,"title":"t"})",
                            R"({"end":7,"focus":1,"level":2,"line":3,"title":"t"})",
                            R"({"end":7,"focus":true,"level":2.5,"line":3,"title":"t"})",
                            R"({"end":7,"focus":true,"level":2,"line":3,"title":null})"}) {
        EXPECT_FALSE(Heading::fromJson(JsonValue::parse(QByteArrayView(bad)).value())) << bad;
    }
}
