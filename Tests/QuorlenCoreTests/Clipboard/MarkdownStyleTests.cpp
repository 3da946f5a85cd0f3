/*
 * Checks how MarkdownStyle rewrites Markdown from a copied text into one of its styles. Most tests
 * are tables that go through check(), which applies the style of each row to the input and
 * compares the full output. The rows cover line ends, bullets, headings, emphasis and links, and
 * also the texts that look like markup but must pass unchanged. A separate test ties raw names,
 * titles and the order of the styles together.
 */
#include "Clipboard/MarkdownStyle.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

struct Case {
    MarkdownStyle style;
    const char16_t* in;
    const char16_t* out;
};

void check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // The style's raw name goes in the failure message because the same input appears under
        // several styles.
        EXPECT_EQ(c.style.apply(c.in), s(c.out))
            << c.style.toRaw().toStdString() << ": " << s(c.in).toStdString();
    }
}

constexpr auto standard = MarkdownStyle::standard;
constexpr auto boldHeadings = MarkdownStyle::boldHeadings;
constexpr auto stars = MarkdownStyle::stars;
constexpr auto plainLinks = MarkdownStyle::plainLinks;

}  // namespace

TEST(MarkdownStyleTest, Vocabulary)
{
    // Row i is compared with allCases()[i], so the rows must keep the order of that list.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"standard", "Standard"},
        {"boldHeadings", "Bold headings"},
        {"stars", "Stars"},
        {"plainLinks", "Plain links"}};
    for (size_t i = 0; i < names.size(); ++i) {
        // Inside the loop this name hides the s() text helper, so the expected strings go through
        // QLatin1String instead.
        const MarkdownStyle s = MarkdownStyle::allCases()[i];
        EXPECT_EQ(s.toRaw(), QLatin1String(names[i].first));
        EXPECT_EQ(s.title(), QLatin1String(names[i].second));
        EXPECT_EQ(MarkdownStyle::fromRaw(s.toRaw()), s);
    }
    // Raw names are matched by exact case, and a title is not accepted in place of one.
    EXPECT_EQ(MarkdownStyle::fromRaw(u"Standard"), std::nullopt);
}

TEST(MarkdownStyleTest, LinesHeadingsAndBullets)
{
    // A bullet swaps its sign but keeps its indent and the gap after it, and needs a blank there:
    // -x is plain text. Text between fences stays as it is, and rewriting starts again after the
    // closing fence. Seven # signs or a missing blank make no heading.
    check({
        {standard, u"plain text\r\nmore\rend", u"plain text\nmore\nend"},
        {standard, u"```\n+ b\n**x**\n# h\n```\n+ b", u"```\n+ b\n**x**\n# h\n```\n- b"},
        {standard, u"  +   item\n* two\n-x", u"  -   item\n- two\n-x"},
        {stars, u"  +   item\n- two", u"  *   item\n* two"},
        {standard, u"## Title  ", u"## Title"},
        {boldHeadings, u"## Title  ", u"**Title**"},
        {plainLinks, u"## Title  ", u"Title"},
        {standard, u"#word\n####### seven", u"#word\n####### seven"},
        {standard, u"1. __b__", u"1. **b**"},
    });
}

TEST(MarkdownStyleTest, Emphasis)
{
    // Marks count only where they can open or close a word, so snake_case_name and 2 * 3 * 4 stay.
    // Code spans are left alone, and a backtick that is not closed protects the text after it.
    check({
        {standard, u"__b__ and _i_", u"**b** and *i*"},
        {plainLinks, u"**b** and *i*", u"__b__ and _i_"},
        {standard, u"snake_case_name and 2 * 3 * 4", u"snake_case_name and 2 * 3 * 4"},
        {standard, u"`__x__ _y_` _z_", u"`__x__ _y_` *z*"},
        {standard, u"\\*not italic*", u"\\*not italic*"},
        {standard, u"a `open __b__", u"a `open __b__"},
        {standard, u"\u0001x\u0002", u"**x**"},
    });
}

TEST(MarkdownStyleTest, PlainLinks)
{
    // A label equal to its target is written once. A target with a blank in it is not read as a
    // link, so that text stays whole.
    check({
        {plainLinks, u"[docs](a/b)", u"docs (a/b)"},
        {plainLinks, u"[https://x.org](https://x.org)", u"https://x.org"},
        {plainLinks, u"[docs](a b)", u"[docs](a b)"},
        {plainLinks, u"![pic](p.png)", u"!pic (p.png)"},
        {standard, u"[docs](a/b)", u"[docs](a/b)"},
    });
}

TEST(MarkdownStyleTest, BoldLinesBecomeHeadings)
{
    // A bold line becomes a heading only when it stands alone, with an empty line or the edge of
    // the text on both sides. It goes one level below the heading above: # Top gives ##, while
    // under ###### it stays at six. With no heading above it gets ##. A closing colon, as in
    // **Note:**, or other emphasis inside the bold keeps the line as it was.
    check({
        {standard, u"# Top\n\n**Label**\n\ntext", u"# Top\n\n## Label\n\ntext"},
        {standard, u"text\n\n**Label**\n\nmore", u"text\n\n## Label\n\nmore"},
        {standard, u"###### Deep\n\n__Label__\n", u"###### Deep\n\n###### Label\n"},
        {boldHeadings, u"x\n\n**Label**\n", u"x\n\n**Label**\n"},
        {plainLinks, u"x\n\n**Label**\n", u"x\n\nLabel\n"},
        {standard, u"**Label**", u"## Label"},
        {standard, u"**Label**\n\nbody", u"## Label\n\nbody"},
        {standard, u"\n**Note:**\n", u"\n**Note:**\n"},
        {standard, u"line\n**Label**\n", u"line\n**Label**\n"},
        {standard, u"```\n```\n**Label**\n", u"```\n```\n**Label**\n"},
        {standard, u"**bold *it* word**", u"**bold *it* word**"},
        {standard, u"  # indented\n\n**L**", u"  # indented\n\n## L"},
    });
    // The limit is sixty characters between the marks: sixty-one stay bold, sixty become a
    // heading.
    const QString long61 = QStringLiteral("**") + QString(61, u'a') + QStringLiteral("**");
    EXPECT_EQ(MarkdownStyle(standard).apply(long61), long61);
    const QString long60 = QString(60, u'a');
    EXPECT_EQ(MarkdownStyle(standard).apply(QStringLiteral("**") + long60 + QStringLiteral("**")),
              QStringLiteral("## ") + long60);
}
