/*
 * Pins how a `#focus` mark is found, hidden, added and removed in a note. The mark is either a
 * line of its own in the body or a tag inside the front matter title. The lookups work on a parsed
 * MarkdownDocument, while adding and removing take the raw text and give back a whole new text, or
 * nullopt when there is nothing to change.
 */
#include "Parsers/FileFocus.h"

#include "Markdown/MarkdownDocument.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(FileFocus, MarkerLines)
{
    // Trailing spaces are allowed, but leading ones are not, and case counts here, although the
    // title tag below is also found as `#FOCUS`.
    const struct {
        QString line;
        bool marker;
    } cases[] = {
        {"#focus", true},  {"#focus   ", true}, {" #focus", false}, {"#focus now", false},
        {"#Focus", false}, {"#FOCUS", false},   {"", false},        {"#focused", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFocus::isMarker(c.line), c.marker) << c.line.toStdString();
}

TEST(FileFocus, TitleTagPointsIntoTheWholeLine)
{
    // The range is half open and counts from the start of the line, not of the value: `title: "`
    // takes 8 characters and `My post ` 8 more, so the tag spans 16 to 22.
    const MarkdownDocument yaml(u"---\ntitle: \"My post #focus\"\n---\nbody\n");
    EXPECT_EQ(FileFocus::titleTag(yaml), (FileFocus::TitleTag{1, {16, 22}}));
    EXPECT_EQ(yaml[1].text.mid(16, 6), QString("#focus"));

    const MarkdownDocument toml(u"+++\ntitle = 'A: b #FOCUS'\n+++\n");
    EXPECT_EQ(FileFocus::titleTag(toml), (FileFocus::TitleTag{1, {14, 20}}));

    // The first colon ends the key, so the one in `Time:` belongs to the value and the tag still
    // starts at 17.
    const MarkdownDocument colon(u"---\ntitle:\tTime: now #focus\n---\n");
    EXPECT_EQ(FileFocus::titleTag(colon), (FileFocus::TitleTag{1, {17, 23}}));

    // A bracketed list is no title text, and a heading does not stand in for a front matter title.
    EXPECT_FALSE(FileFocus::titleTag(MarkdownDocument(u"---\ntitle: [a, #focus]\n---\n")));
    EXPECT_FALSE(FileFocus::titleTag(MarkdownDocument(u"---\ntitle: plain\n---\n")));
    EXPECT_FALSE(FileFocus::titleTag(MarkdownDocument(u"# Title #focus\n")));
}

TEST(FileFocus, LinePrefersTheTitleThenTheFirstBodyMarker)
{
    EXPECT_EQ(FileFocus::line(MarkdownDocument(u"---\ntitle: T #focus\n---\n#focus\n")), 1);
    EXPECT_EQ(FileFocus::line(MarkdownDocument(u"---\nx: 1\n---\ntext\n#focus\n#focus\n")), 4);
    EXPECT_EQ(FileFocus::line(MarkdownDocument(u"```\n#focus\n```\n")), std::nullopt);
    EXPECT_EQ(FileFocus::line(MarkdownDocument(u"---\n#focus\n---\n")), std::nullopt);
}

TEST(FileFocus, DisplayTitleCutsEveryFocusTag)
{
    const struct {
        QString title;
        QString shown;
    } cases[] = {
        {"Plan #focus", "Plan"}, {"#focus Plan", "Plan"},      {"a #focus b #Focus", "a b"},
        {"#focus", ""},          {"Keep #todo", "Keep #todo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFocus::displayTitle(c.title), c.shown) << c.title.toStdString();
}

TEST(FileFocus, CuttingTakesOneAdjacentSpace)
{
    // With a space on both sides only one goes, or the words would end up joined or doubly spaced.
    // The tab in the last case stays because the space after the tag is the one taken.
    EXPECT_EQ(FileFocus::cutting({2, 8}, u"a #focus b"), QString("a b"));
    EXPECT_EQ(FileFocus::cutting({0, 6}, u"#focus b"), QString("b"));
    EXPECT_EQ(FileFocus::cutting({0, 6}, u"#focus"), QString());
    EXPECT_EQ(FileFocus::cutting({2, 8}, u"a\t#focus b"), QString("a\tb"));
}

TEST(FileFocus, Adding)
{
    // The marker goes to the top of the body, with one blank line between it and its neighbours. A
    // blank line already there is reused, CRLF texts get CRLF breaks, and a text focused in either
    // place gives nullopt.
    const struct {
        QString text;
        std::optional<QString> result;
    } cases[] = {
        {"", "#focus\n"},
        {"Text\n", "#focus\n\nText\n"},
        {"\nText\n", "#focus\n\nText\n"},
        {"---\ntitle: T\n---\nText\n", "---\ntitle: T\n---\n\n#focus\n\nText\n"},
        {"---\ntitle: T\n---\n\nText\n", "---\ntitle: T\n---\n\n#focus\n\nText\n"},
        {"---\ntitle: T\n---\n", "---\ntitle: T\n---\n\n#focus\n"},
        {"---\r\nx: 1\r\n---\r\nText", "---\r\nx: 1\r\n---\r\n\r\n#focus\r\n\r\nText"},
        {"a\n#focus\n", std::nullopt},
        {"---\ntitle: T #focus\n---\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFocus::adding(c.text), c.result) << c.text.toStdString();
    // The byte-order mark survives.
    EXPECT_EQ(FileFocus::adding(QStringView(u"\uFEFFText").toString()),
              QStringView(u"\uFEFF#focus\n\nText").toString());
}

TEST(FileFocus, Removing)
{
    // Every marker goes, and so does the title tag. A marker between two blank lines takes one of
    // them along, so `One` and `Two` stay one blank line apart, and a marker ending the text takes
    // the break before it.
    const struct {
        QString text;
        std::optional<QString> result;
    } cases[] = {
        {"#focus\n\nParagraph\n", "Paragraph\n"},
        {"One\n#focus\nTwo\n", "One\nTwo\n"},
        {"One\n\n#focus\n\nTwo\n", "One\n\nTwo\n"},
        {"#focus\nA\n#focus\n", "A\n"},
        {"Text\n#focus", "Text"},
        {"---\ntitle: x\n---\n#focus\n\nText\n", "---\ntitle: x\n---\nText\n"},
        {"---\ntitle: \"My post #focus\"\n---\nText\n", "---\ntitle: \"My post\"\n---\nText\n"},
        {"---\ntitle: Post #focus\n---\n\n#focus\n\nText\n", "---\ntitle: Post\n---\n\nText\n"},
        {"No focus\n", std::nullopt},
        {"```\n#focus\n```\n", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileFocus::removing(c.text), c.result) << c.text.toStdString();
}
