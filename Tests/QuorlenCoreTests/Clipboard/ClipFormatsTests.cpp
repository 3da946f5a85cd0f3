/*
 * Tests both directions of the rich text conversion: styled runs to Markdown, and Markdown to
 * HTML. The HTML side is checked first with fixed cases for blocks, inline spans and long marker
 * runs, then with generated texts whose result must equal that of referenceHtml, a second
 * converter kept here. That reference takes its inline spans from InlineMarkdown, so it checks
 * block handling, escaping and tag order independently, but not how spans are recognised. The same
 * generated texts also check that the two ways of getting spans from InlineMarkdown agree.
 */
#include "Clipboard/ClipFormats.h"
#include "Markdown/InlineMarkdown.h"
#include "Text/LineSplit.h"
#include "Text/TextLines.h"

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
    // The unstyled space between two bold runs is taken into the bold, so one pair of markers
    // covers both words instead of "**one** **two**".
    EXPECT_EQ(ClipFormats::markdown({R(u"one", true), R(u" "), R(u"two", true)}), u"**one two**");
    // The bold run ends in a line break, and its text is expected without any markers.
    EXPECT_EQ(ClipFormats::markdown({R(u"Say "), R(u"hi\n", true), R(u"there")}), u"Say hi\nthere");
    // Spaces at the edges of a styled run move outside the markers, because Markdown does not open
    // emphasis in front of a space.
    EXPECT_EQ(ClipFormats::markdown({R(u"a"), R(u" bold ", true), R(u"b")}), u"a **bold** b");
    EXPECT_EQ(ClipFormats::markdown({R(u"both", true, true)}), u"***both***");
    // The leading space moves in front of the link and the trailing one, at the end of the text,
    // is dropped. Bold goes inside the link brackets.
    EXPECT_EQ(ClipFormats::markdown({R(u" docs ", true, false, QStringLiteral("https://x.org"))}),
              u" [**docs**](https://x.org)");
    EXPECT_EQ(ClipFormats::markdown({}), u"");
    EXPECT_EQ(ClipFormats::markdown({R(u"text\n\n\n")}), u"text");
    // Both bullet characters become "- ", the tab before the nested one is lost, and the CR LF
    // pair comes out as a plain line feed.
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
    // A heading needs one to six "#" and then a space, so "#x", a bare "######" and seven marks
    // stay paragraph text; a bullet likewise needs a space, not a tab. The three bullet characters
    // share one list until another kind of block starts. An unclosed fence still gives a pre
    // block, even when it holds no lines, and "~~~" opens none here.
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
    // Quotes must be escaped inside href, or the first one in the address would end the attribute.
    EXPECT_EQ(ClipFormats::html(u"[x](https://a.org/?q=\"1\")"),
              u"<p><a href=\"https://a.org/?q=&quot;1&quot;\">x</a></p>");
    // A wiki link keeps its name as plain text and gets no anchor.
    EXPECT_EQ(ClipFormats::html(u"see [[Note]]"), u"<p>see Note</p>");
    // A bare address links to itself, so its "&" has to be escaped twice: in the attribute and in
    // the visible text.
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
    // The last piece ends in a space that the conversion trims from the line, so the expected text
    // is trimmed as well.
    EXPECT_EQ(ClipFormats::html(s(u"x") + times(u"**a ", n)),
              s(u"<p>x") + times(u"**a ", n).trimmed() + s(u"</p>"));
    EXPECT_EQ(ClipFormats::html(times(u"_a ", n)),
              s(u"<p>") + times(u"_a ", n).trimmed() + s(u"</p>"));
}

namespace {

QString escapedRef(QString text)
{
    // "&" has to be replaced first. Done later, it would escape the entities just written, turning
    // "<" into "&amp;lt;" instead of "&lt;".
    return text.replace(u'&', QString("&amp;"))
        .replace(u'<', QString("&lt;"))
        .replace(u'>', QString("&gt;"))
        .replace(u'"', QString("&quot;"));
}

// The conversion written plainly, line by line with copies and a list of spans: the reference
// the streaming conversion must agree with.
QString referenceHtml(QStringView markdown)
{
    // Tags close in the reverse of the order they open, with the link outermost and code
    // innermost, so they nest correctly for a span with several styles.
    const auto inlineHtml = [](QStringView line) {
        QString out;
        for (const InlineMarkdown::Span& span : InlineMarkdown::spans(line)) {
            const QString text = escapedRef(span.text);
            const QString link = escapedRef(span.link.value_or(QString()));
            if (span.link) out += "<a href=\"" + link + "\">";
            if (span.bold) out += "<strong>";
            if (span.italic) out += "<em>";
            if (span.code) out += "<code>";
            out += text;
            if (span.code) out += "</code>";
            if (span.italic) out += "</em>";
            if (span.bold) out += "</strong>";
            if (span.link) out += "</a>";
        }
        return out;
    };
    QStringList blocks;
    QStringList paragraph;
    QStringList items;
    // No value means no fence is open, while an empty list means a fence is open but has no lines
    // yet. The two must stay distinct for "x\n```" to end in an empty pre block.
    std::optional<QStringList> code;
    // Ends the open paragraph or list and adds it to the blocks. The loop below flushes one before
    // starting the other, so at most one of them holds lines and their order here does not matter.
    // An open fence is not touched.
    const auto flush = [&] {
        if (!paragraph.isEmpty()) {
            QStringList lines;
            for (const QString& line : paragraph) lines << inlineHtml(line);
            blocks << "<p>" + lines.join("<br>") + "</p>";
            paragraph.clear();
        }
        if (!items.isEmpty()) {
            QString list = "<ul>";
            for (const QString& item : items) list += "<li>" + inlineHtml(item) + "</li>";
            blocks << list + "</ul>";
            items.clear();
        }
    };
    for (const QString& line : LineSplit::strings(markdown)) {
        const QString trimmed = trimmingWhitespace(line);
        // Counts leading "#" and falls back to 0 when the line is no heading. "### Three" gives 3;
        // seven marks give 7, over the limit; a bare "######" gives 6, which equals its length,
        // and the size test then prevents a read past the end.
        qsizetype level = 0;
        while (level < trimmed.size() && trimmed[level] == u'#') ++level;
        if (level > 6 || level >= trimmed.size() || trimmed[level] != u' ') level = 0;
        // Tested before the other kinds of line, so that a fence line also closes an open block.
        // Whatever follows the backticks is ignored.
        if (trimmed.startsWith("```")) {
            if (code) {
                QStringList escapedLines;
                for (const QString& text : *code) escapedLines << escapedRef(text);
                blocks << "<pre style=\"font-family: Menlo, monospace\">" +
                              escapedLines.join(u'\n') + "</pre>";
                code.reset();
            } else {
                // The text before the fence has to become a block first, or it would land after
                // the code.
                flush();
                code.emplace();
            }
        } else if (code) {
            // Keeps the line as it was, not the trimmed copy, so that the indentation of code
            // survives.
            code->append(line);
        } else if (trimmed.isEmpty()) {
            flush();
        } else if (trimmed.size() >= 2 && QStringView(u"-*+").contains(trimmed[0]) &&
                   trimmed[1] == u' ') {
            // Flushes just an open paragraph. A flush for each item would put every item in a list
            // of its own.
            if (!paragraph.isEmpty()) flush();
            items << trimmed.mid(2);
        } else if (level > 0) {
            flush();
            const QString n = QString::number(level);
            // Skips the marks and the one space after them: for "## Indented" the level is 2 and
            // the text starts at index 3.
            blocks << "<h" + n + ">" + inlineHtml(trimmed.mid(level + 1)) + "</h" + n + ">";
        } else {
            if (!items.isEmpty()) flush();
            paragraph << trimmed;
        }
    }
    // A fence still open at the end becomes a block too. Opening it flushed the earlier text and
    // no paragraph or item was added since, so the flush below then adds nothing and the order
    // holds.
    if (code) {
        QStringList escapedLines;
        for (const QString& text : *code) escapedLines << escapedRef(text);
        blocks << "<pre style=\"font-family: Menlo, monospace\">" + escapedLines.join(u'\n') +
                      "</pre>";
    }
    flush();
    return blocks.join(u'\n');
}

}  // namespace

// Random texts of Markdown's markers, line breaks, white space and a few non-ASCII characters
// (some long enough that their spans are counted first) convert as the plain reference does.
TEST(ClipFormatsTest, MarkdownToHtmlAgreesWithThePlainReading)
{
    const QStringList pieces = {
        "*", "**", "_",        "`",     "[",  "]",    "(",      ")",       "<",      ">",
        "a", "b ", " ",        "\t",    "\n", "\r\n", "\r",     "# ",      "- ",     "```",
        "&", "\"", "http://x", "[[n]]", "\\", "é",    "\u3000", "e\u0301", "\u2028", "!"};
    // The fixed seed gives the same texts in each run, so a failure can be repeated. The upper 16
    // bits are used because the low bits of such a generator repeat after short cycles.
    uint32_t state = 7;
    const auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int round = 0; round < 600; ++round) {
        QString text;
        // Rounds 0, 50, 100 and so on up to 550 join 3000 pieces, which makes 12 long texts; the
        // others join 1 to 60.
        const uint32_t count = round % 50 == 0 ? 3000 : 1 + next(60);
        for (uint32_t i = 0; i < count; ++i) text += pieces[next(pieces.size())];
        ASSERT_EQ(ClipFormats::html(text), referenceHtml(text)) << text.toStdString();
        // Spans are taken from the whole text here, line breaks included, while the reference
        // above asks for them line by line.
        const auto spans = InlineMarkdown::spans(text);
        std::vector<InlineMarkdown::Span> streamed;
        InlineMarkdown::forEachSpan(
            text, [&](InlineMarkdown::Span&& span) { streamed.push_back(std::move(span)); });
        ASSERT_EQ(spans, streamed) << text.toStdString();
    }
}
