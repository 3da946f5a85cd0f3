#include "Clipboard/ClipFormats.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using ClipFormats::Run;

namespace {

Run R(const char16_t* text, bool bold = false, bool italic = false,
      std::optional<QString> link = std::nullopt)
{
    return Run{s(text), bold, italic, std::move(link)};
}

}  // namespace

TEST(ClipFormatsTest, RunsToMarkdown)
{
    EXPECT_EQ(ClipFormats::markdown({R(u"one", true), R(u" "), R(u"two", true)}), u"**one two**");
    EXPECT_EQ(ClipFormats::markdown({R(u"Say "), R(u"hi\n", true), R(u"there")}), u"Say hi\nthere");
    EXPECT_EQ(ClipFormats::markdown({R(u"a"), R(u" bold ", true), R(u"b")}), u"a **bold** b");
    EXPECT_EQ(ClipFormats::markdown({R(u"both", true, true)}), u"***both***");
    EXPECT_EQ(ClipFormats::markdown({R(u" docs ", true, false, QStringLiteral("https://x.org"))}),
              u" [**docs**](https://x.org)");
    EXPECT_EQ(ClipFormats::markdown({}), u"");
    EXPECT_EQ(ClipFormats::markdown({R(u"text\n\n\n")}), u"text");
    EXPECT_EQ(ClipFormats::markdown({R(u"\t\u25E6 nested\n\u2022 top\r\nplain")}),
              u"- nested\n- top\nplain");
    // A space between an italic and a plain run does not join them.
    EXPECT_EQ(ClipFormats::markdown({R(u"it", false, true), R(u" "), R(u"plain")}), u"*it* plain");
    EXPECT_EQ(ClipFormats::markdown({R(u"a\tb", true)}), u"**a\tb**");
}

TEST(ClipFormatsTest, MarkdownToHtmlBlocks)
{
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const std::vector<Case> cases = {
        {u"one\ntwo", u"<p>one<br>two</p>"},
        {u"one\n\ntwo", u"<p>one</p>\n<p>two</p>"},
        {u"- a\n* b\n+ c\nafter", u"<ul><li>a</li><li>b</li><li>c</li></ul>\n<p>after</p>"},
        {u"para\n- item", u"<p>para</p>\n<ul><li>item</li></ul>"},
        {u"####### seven", u"<p>####### seven</p>"},
        {u"### Three", u"<h3>Three</h3>"},
        {u"   ## Indented", u"<h2>Indented</h2>"},
        {u"```swift\n  let a = 1 < 2\n\n```",
         u"<pre style=\"font-family: Menlo, monospace\">  let a = 1 &lt; 2\n</pre>"},
        {u"text\n```\nnever closed",
         u"<p>text</p>\n<pre style=\"font-family: Menlo, monospace\">never closed</pre>"},
        {u"x\n```", u"<p>x</p>\n<pre style=\"font-family: Menlo, monospace\"></pre>"},
        {u"a < b & c", u"<p>a &lt; b &amp; c</p>"},
        {u"~~~\ncode", u"<p>~~~<br>code</p>"},
        {u"1. one\n> quote", u"<p>1. one<br>&gt; quote</p>"},
        {u"  - nested\n- top", u"<ul><li>nested</li><li>top</li></ul>"},
        {u"#x\n######\n###### six\n-x\n+\tx",
         u"<p>#x<br>######</p>\n<h6>six</h6>\n<p>-x<br>+\tx</p>"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipFormats::html(c.in), s(c.out)) << s(c.in).toStdString();
}

TEST(ClipFormatsTest, MarkdownToHtmlInline)
{
    EXPECT_EQ(ClipFormats::html(u"**b** *i* `c` **_bi_**"),
              u"<p><strong>b</strong> <em>i</em> <code>c</code> <strong><em>bi</em></strong></p>");
    EXPECT_EQ(ClipFormats::html(u"[x](https://a.org/?q=\"1\")"),
              u"<p><a href=\"https://a.org/?q=&quot;1&quot;\">x</a></p>");
    EXPECT_EQ(ClipFormats::html(u"see [[Note]]"), u"<p>see Note</p>");
    EXPECT_EQ(ClipFormats::html(u"- [**x**](u) https://x.org/?a=1&b"),
              u"<ul><li><a href=\"u\"><strong>x</strong></a> "
              u"<a href=\"https://x.org/?a=1&amp;b\">https://x.org/?a=1&amp;b</a></li></ul>");
}

// Long runs of markers from fuzzing, each once quadratic (bench_inline times them): the text
// comes out as it went in, escaped.
TEST(ClipFormatsTest, MarkdownToHtmlLongRuns)
{
    const auto times = [](QStringView piece, int n) {
        QString out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    constexpr int n = 3000;
    EXPECT_EQ(ClipFormats::html(times(u"*", n)), s(u"<p>") + times(u"*", n) + s(u"</p>"));
    EXPECT_EQ(ClipFormats::html(times(u"[", n)), s(u"<p>") + times(u"[", n) + s(u"</p>"));
    EXPECT_EQ(ClipFormats::html(times(u"<", n)), s(u"<p>") + times(u"&lt;", n) + s(u"</p>"));
    EXPECT_EQ(ClipFormats::html(s(u"x") + times(u"**a ", n)),
              s(u"<p>x") + times(u"**a ", n).trimmed() + s(u"</p>"));
    EXPECT_EQ(ClipFormats::html(times(u"_a ", n)),
              s(u"<p>") + times(u"_a ", n).trimmed() + s(u"</p>"));
}
