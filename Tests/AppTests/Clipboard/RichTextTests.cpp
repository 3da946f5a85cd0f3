/*
 * Feeds small RTF and HTML samples to RichText and compares the runs it returns, written out as
 * Markdown, with the expected text. One string then covers words, styles, links and list items at
 * once. Input that is not RTF, or HTML of spaces alone, must give no runs.
 */
#include "Clipboard/RichText.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Turns a missing result into a marker, so a refused input can sit in the same table as the
// others.
QString markdownOf(const std::optional<std::vector<ClipFormats::Run>>& runs)
{
    return runs ? ClipFormats::markdown(*runs) : QStringLiteral("<none>");
}

}  // namespace

// What word processors and editors write: styles switched on and off inside groups, tables
// the text never shows, fields carrying links, escaped and Unicode characters.
TEST(RichTextTest, RtfBecomesRuns)
{
    // In RTF, u8364 is the decimal code of the euro sign, U+20AC, and the question mark after it
    // is a fallback to skip.
    struct Case {
        QByteArray rtf;
        QString markdown;
    } cases[] = {
        {R"({\rtf1\ansi{\fonttbl\f0\fswiss Helvetica;}{\colortbl;\red0\green0\blue0;})"
         R"(\f0 Plain {\b bold} and \i italic\i0  words.\par next})",
         "Plain **bold** and *italic* words.\nnext"},
        {R"({\rtf1 See {\field{\*\fldinst{HYPERLINK "https://example.com/a"}})"
         R"({\fldrslt the docs}}.})",
         "See [the docs](https://example.com/a)."},
        {R"({\rtf1\ansi caf\'e9 \u8364? {\*\generator Writer;}\b end\b0})",
         QString::fromUtf16(u"caf\u00e9 \u20ac **end**")},
        {R"({\rtf1 a\tab b\line c \{x\}})", "a\tb\nc {x}"},
        {"plain words", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markdownOf(RichText::fromRtf(c.rtf)), c.markdown) << c.rtf.toStdString();
    const auto bare = RichText::fromRtf(R"({\rtf1\ansi{\fonttbl\f0 Arial;}\f0 just text\par})");
    ASSERT_TRUE(bare);
    // Choosing a font does not count as a style.
    EXPECT_FALSE(RichText::styled(*bare));
    EXPECT_EQ(RichText::plain(*bare), "just text\n");
}

TEST(RichTextTest, HtmlBecomesRuns)
{
    struct Case {
        QString html;
        QString markdown;
        bool linked;
    } cases[] = {
        {"<meta charset='utf-8'><p>Read <b>this</b> and <i>that</i></p><p>then "
         "<a href=\"https://example.com/x\">go</a></p>",
         "Read **this** and *that*\nthen [go](https://example.com/x)", true},
        {"<ul><li>one</li><li><span style=\"font-weight:700\">two</span></li></ul>",
         "- one\n- **two**", false},
        {"<p>no styles at all</p>", "no styles at all", false},
    };
    for (const Case& c : cases) {
        const auto runs = RichText::fromHtml(c.html);
        EXPECT_EQ(markdownOf(runs), c.markdown) << c.html.toStdString();
        // A missing result counts as not linked and is never dereferenced.
        EXPECT_EQ(runs && RichText::linked(*runs), c.linked) << c.html.toStdString();
    }
    EXPECT_FALSE(RichText::fromHtml("  "));
}
