/*
 * Checks how MarkdownDocument cuts text into lines and sorts them into front matter, code and
 * body, and how MarkdownLine reads a single line as a heading or a list item. The document tests
 * start from ready lines or from raw text; the line tests call the parsers directly or build a
 * line with a given region. The region decides what a document looks for, as headings, list items
 * and tags come from body lines only. Two further tests cover memory: lines share the document's
 * text, and ownCopy frees one from it.
 */
#include "Markdown/MarkdownDocument.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Region = MarkdownLine::Region;

// One letter per line: f front matter, c code, b body.
QString regions(const MarkdownDocument& document)
{
    QString out;
    for (const MarkdownLine& line : document.lines()) {
        switch (line.region) {
            case Region::frontMatter:
                out += u'f';
                break;
            case Region::code:
                out += u'c';
                break;
            case Region::body:
                out += u'b';
                break;
        }
    }
    return out;
}

}  // namespace

TEST(MarkdownDocument, ClassifiesFrontMatterAndFences)
{
    struct Case {
        QStringList lines;
        QString regions;
        std::optional<LineRange> frontMatter;
    };
    // Front matter must open on the first line and needs a closing marker, or its lines stay body;
    // "..." closes "---" but not "+++". A fence closes on a run of its own character, at least as
    // long as the opener, with nothing but blanks after it. Four backticks are therefore not
    // closed by three, and an unclosed fence runs to the last line. A backtick later in the
    // opening line rules out a backtick fence, but not a tilde one.
    const std::vector<Case> cases = {
        {{}, "", std::nullopt},
        {{"---"}, "b", std::nullopt},
        {{"---", "title: x"}, "bb", std::nullopt},
        {{"---", "title: x", "---", "body"}, "fffb", LineRange{0, 3}},
        {{"---", "title: x", "...", "body"}, "fffb", LineRange{0, 3}},
        {{"+++", "title = 1", "...", "x"}, "bbbb", std::nullopt},
        {{"+++", "title = 1", "+++", "x"}, "fffb", LineRange{0, 3}},
        {{" --- ", "a: b", "\t---", "x"}, "fffb", LineRange{0, 3}},
        {{"x", "---", "a", "---"}, "bbbb", std::nullopt},
        // Fences.
        {{"```", "a", "````", "b"}, "cccb", std::nullopt},
        {{"````", "a", "```", "b"}, "cccc", std::nullopt},
        {{"```", "~~~", "```"}, "ccc", std::nullopt},
        {{"```", "``` x", "```  \t", "b"}, "cccb", std::nullopt},
        {{"``` a`b", "x"}, "bb", std::nullopt},
        {{"~~~ a`b", "x", "~~~"}, "ccc", std::nullopt},
        {{"        ```", "#todo", "```"}, "ccc", std::nullopt},
        {{"``", "x"}, "bb", std::nullopt},
        {{"```swift", "x", "```"}, "ccc", std::nullopt},
        {{"---", "```", "---", "```", "#a"}, "fffcc", LineRange{0, 3}},
    };
    for (const Case& c : cases) {
        const MarkdownDocument document = MarkdownDocument::fromLines(c.lines);
        EXPECT_EQ(regions(document), c.regions) << c.lines.join(u'|').toStdString();
        EXPECT_EQ(document.frontMatterRange(), c.frontMatter) << c.lines.join(u'|').toStdString();
        // The index is the place in the whole document, so front matter and fences don't shift the
        // numbers of the lines after them.
        for (qsizetype i = 0; i < document.count(); ++i) EXPECT_EQ(document[i].index, i);
    }
}

TEST(MarkdownDocument, OnlyBodyLinesCarryHeadingsListItemsAndTags)
{
    const MarkdownDocument document =
        MarkdownDocument::fromLines({"---", "- [ ] a #todo", "---", "# Title #p1",
                                     "- [ ] task #todo", "```", "# x #todo", "- [ ] y"});
    EXPECT_FALSE(document[1].listItem);
    EXPECT_TRUE(document[1].tags.empty());
    ASSERT_TRUE(document[3].heading);
    EXPECT_FALSE(document[3].listItem);
    ASSERT_EQ(document[3].tags.size(), 1u);  // headings keep their tags
    EXPECT_EQ(document[3].tags[0].raw, "p1");
    ASSERT_TRUE(document[4].listItem);
    EXPECT_EQ(document[4].tags.size(), 1u);
    for (qsizetype i : {5, 6, 7}) {
        EXPECT_EQ(document[i].region, Region::code);
        EXPECT_FALSE(document[i].heading);
        EXPECT_FALSE(document[i].listItem);
        EXPECT_TRUE(document[i].tags.empty());
    }
}

TEST(MarkdownDocument, SplitsTextDroppingTheByteOrderMark)
{
    const MarkdownDocument document(s(u"\uFEFF---\r\ntitle: x\r\n---\r\nbody\rmore\n"));
    EXPECT_EQ(document.count(), 5);
    EXPECT_EQ(document.frontMatterRange(), (LineRange{0, 3}));
    EXPECT_EQ(document[0].text, "---");
    EXPECT_EQ(document[4].text, "more");
    // Empty text gives no lines, not one empty line.
    EXPECT_EQ(MarkdownDocument(QString()).count(), 0);
    EXPECT_EQ(MarkdownDocument().count(), 0);
}

// The lines of a document share its text: each is one piece of it, ended by a NUL in place of
// its terminator, so it reads as any string does (to its end and no further); the text a caller
// still holds is never written to.
TEST(MarkdownDocument, LinesArePiecesOfTheTextEachEndedAsAnyString)
{
    const QString text = s(u"\uFEFFone\r\ntwo\rthree\n\n\u2028x\nlast");
    const QString held = text;
    // The copy passed in still shares its buffer with text and held, so the document isn't the
    // only owner of what it cuts up.
    const MarkdownDocument document{QString(text)};
    const QStringList expected = {"one", "two", "three", "", "\u2028x", "last"};
    ASSERT_EQ(document.count(), expected.size());
    for (qsizetype i = 0; i < document.count(); ++i) {
        const QString& line = document[i].text;
        EXPECT_EQ(line, expected[i]) << i;
        EXPECT_EQ(line.constData()[line.size()], QChar(0)) << i;
    }
    EXPECT_EQ(text, held);
    // held shares its data with text, so a write into that buffer would change both alike and the
    // check above would still pass. A freshly made string shows such a change.
    EXPECT_EQ(text, s(u"\uFEFFone\r\ntwo\rthree\n\n\u2028x\nlast"));
}

// A copy of a line made for something kept longer than the document (an item's text) holds
// only that line, never the whole text behind it.
TEST(MarkdownDocument, AnOwnCopyHoldsOnlyItsLine)
{
    QString text;
    for (int i = 0; i < 1000; ++i) text += QStringLiteral("- [ ] line %1 #todo\n").arg(i);
    const MarkdownDocument document{std::move(text)};
    const QString& shared = document[500].text;
    const QString own = MarkdownDocument::ownCopy(shared);
    EXPECT_EQ(own, shared);
    EXPECT_GT(shared.capacity(), 1000);  // the rest of the text lies behind a piece
    EXPECT_EQ(own.capacity(), own.size());
}

TEST(MarkdownLine, ParsesHeadings)
{
    struct Case {
        const char* text;
        std::optional<MarkdownLine::Heading> heading;
    };
    using H = MarkdownLine::Heading;
    const std::vector<Case> cases = {
        {"#todo fix", std::nullopt},
        {"# Title ##", H{1, "Title"}},
        {"# Title#", H{1, "Title#"}},
        {"#", H{1, ""}},
        {"## ##", H{2, ""}},
        {"#\tTabbed\t", H{1, "Tabbed"}},
        {"   ## x", H{2, "x"}},
        {"    # x", std::nullopt},
        {"\t# x", std::nullopt},
        {"####### x", std::nullopt},
        {"###### six", H{6, "six"}},
        {"# a # b #", H{1, "a # b"}},
        {"# Sprint **3** #todo", H{1, "Sprint **3** #todo"}},
        {"plain", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkdownLine::parseHeading(QString::fromUtf8(c.text)), c.heading) << c.text;
    }
}

TEST(MarkdownLine, ParsesListItemsAndBoxes)
{
    using Box = MarkdownLine::Checkbox;
    struct Case {
        QString text;
        bool isItem;
        int indent = 0;
        bool ordered = false;
        std::optional<Box> box = std::nullopt;
        // Counts characters from the start of the line, whereas indent counts columns: in "\t- a"
        // the tab makes the indent 4, yet the content starts at 3.
        qsizetype contentOffset = 0;
        // Points at the mark between the brackets, not at the bracket: 3 in "- [x] Done", 4 in "1)
        // [-] dropped".
        std::optional<qsizetype> checkboxOffset = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"- [x] Done", true, 0, false, Box::Kind::done, 6, 3},
        {"- [ ]", true, 0, false, Box::Kind::open, 5, 3},
        {"- [x]Done", true, 0, false, std::nullopt, 2},
        {"1) [-] dropped", true, 0, true, Box::Kind::done, 7, 4},
        {"* [/] half", true, 0, false, Box(u"/"), 6, 3},
        {"+ [X]\tbig", true, 0, false, Box::Kind::done, 6, 3},
        {"\t- a", true, 4, false, std::nullopt, 3},
        {"  - a", true, 2, false, std::nullopt, 4},
        {"-", true, 0, false, std::nullopt, 1},
        {"1.", true, 0, true, std::nullopt, 2},
        {"123456789. nine digits", true, 0, true, std::nullopt, 11},
        {"1234567890. ten digits", false},
        {"-a", false},
        {"**bold**", false},
        {"---", false},
        {"1.5 litres", false},
        {"1 thing", false},
        {"   ", false},
        {"", false},
        {"text", false},
        {"- [", true, 0, false, std::nullopt, 2},
        {s(u"- [\U0001F600] emoji"), true, 0, false, std::nullopt, 2},
        {s(u"- [\u00E9] accent"), true, 0, false, Box(u"\u00E9"), 6, 3},
    };
    for (const Case& c : cases) {
        const std::optional<MarkdownLine::ListItem> item = MarkdownLine::parseListItem(c.text);
        ASSERT_EQ(item.has_value(), c.isItem) << c.text.toStdString();
        if (!item) continue;
        EXPECT_EQ(item->indent, c.indent) << c.text.toStdString();
        EXPECT_EQ(item->ordered, c.ordered) << c.text.toStdString();
        EXPECT_EQ(item->checkbox, c.box) << c.text.toStdString();
        EXPECT_EQ(item->contentOffset, c.contentOffset) << c.text.toStdString();
        EXPECT_EQ(item->checkboxOffset, c.checkboxOffset) << c.text.toStdString();
    }
}

TEST(MarkdownLine, ContentBlankAndBoxes)
{
    const auto line = [](const QString& text) { return MarkdownLine(0, text, Region::body); };
    EXPECT_EQ(line("- [x] Done").content(), "Done");
    EXPECT_EQ(line("- [x]Done").content(), "[x]Done");
    EXPECT_EQ(line("-  two spaces ").content(), "two spaces ");
    EXPECT_EQ(line("-").content(), "");
    EXPECT_EQ(line("## Head ##").content(), "Head");
    // Plain body text loses the blanks at both ends, the no-break space included, whereas the list
    // item above keeps its trailing space.
    EXPECT_EQ(line(s(u"\u00A0 plain text \t")).content(), "plain text");
    // A list marker means nothing in a code line, so it stays in the content and only the indent
    // goes.
    EXPECT_EQ(MarkdownLine(0, "  - [ ] code", Region::code).content(), "- [ ] code");
    EXPECT_TRUE(line("").isBlank());
    EXPECT_TRUE(line(s(u" \t\u3000")).isBlank());
    // The zero width space can't be seen but isn't whitespace in Unicode, so the line counts as
    // having content.
    EXPECT_FALSE(line(s(u"\u200B")).isBlank());
    EXPECT_FALSE(line(" x ").isBlank());

    using Box = MarkdownLine::Checkbox;
    EXPECT_TRUE(Box(u"x").isDone());
    EXPECT_TRUE(Box(u"-").isDone());
    EXPECT_FALSE(Box(u" ").isDone());
    EXPECT_EQ(Box(u" "), Box::Kind::open);
    EXPECT_EQ(Box(u"?").kind, Box::Kind::other);
    EXPECT_EQ(Box(u"?").mark, "?");
    // Boxes compare by their mark as well, so these two differ although neither is done.
    EXPECT_NE(Box(u"?"), Box(u">"));
    EXPECT_FALSE(Box(u">").isDone());
}
