/*
 * Checks edits to single keys of the front matter, in YAML between --- lines and in TOML between
 * +++ lines. The edit functions take the whole file and return either its new text or a refusal;
 * outcome turns both into one string, so that a table can hold either kind of result. set rewrites
 * a key or adds a missing one, while publish, unpublish and markReviewed pick the key and value
 * themselves. The quoting test also parses the result, to show that a reader gets back the value
 * that was set.
 */
#include "Mutations/FrontMatterEditor.h"
#include "Mutations/RefusalOutcome.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
namespace FME = quorlen::FrontMatterEditor;

TEST(FrontMatterEditor, Publishing)
{
    // Quotes around the old value are kept, so 'true' becomes 'false'. Yes is read as true, and no
    // or a missing key as not a draft, which is refused as already published. An opening ---
    // without a closing one makes no front matter.
    const struct {
        QString file;
        QString published;
    } cases[] = {
        {text({"---", "draft: true", "---", "Body"}), text({"---", "draft: false", "---", "Body"})},
        {text({"+++", "draft = true", "+++"}), text({"+++", "draft = false", "+++"})},
        {text({"---", "draft: 'true'", "---"}), text({"---", "draft: 'false'", "---"})},
        {text({"---", "draft: \"true\"", "---"}), text({"---", "draft: \"false\"", "---"})},
        {text({"---", "draft: Yes", "---"}), text({"---", "draft: false", "---"})},
        {text({"---", "draft:true", "---"}), text({"---", "draft: false", "---"})},
        {text({"---", "title: x", "---"}), refused(u"Already published.")},
        {text({"---", "draft: no", "---"}), refused(u"Already published.")},
        {text({"# No front matter"}), refused(u"It has no front-matter.")},
        {text({"---", "draft: true"}), refused(u"It has no front-matter.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(FME::publish(c.file)), c.published) << c.file.toStdString();

    EXPECT_EQ(outcome(FME::unpublish(text({"---", "draft: true", "---"}))),
              refused(u"Already true."));
    EXPECT_EQ(outcome(FME::unpublish(text({"---", "draft: false", "---"}))),
              text({"---", "draft: true", "---"}));
    // A missing draft key means published, so unpublishing has to add the key, while publishing
    // the same file is refused above.
    EXPECT_EQ(outcome(FME::unpublish(text({"---", "title: x", "---"}))),
              text({"---", "title: x", "draft: true", "---"}));
}

TEST(FrontMatterEditor, Setting)
{
    // The new value replaces the rest of the line, so # note goes too, but the spaces after the
    // colon stay. Setting the same text again is refused, except for [a]: the file holds a list
    // there and the value is text, so it is written in quotes. A new TOML key gets a bare 12 but
    // quotes around words and empty text.
    const struct {
        QString file;
        QString key;
        QString value;
        QString result;
    } cases[] = {
        {text({"---", "title:   Old # note", "---"}), "title", "New",
         text({"---", "title:   New", "---"})},
        {text({"+++", "title = 'Old'", "+++"}), "title", "New",
         text({"+++", "title = 'New'", "+++"})},
        {text({"+++", "a = 1", "+++"}), "title", "My post",
         text({"+++", "a = 1", "title = \"My post\"", "+++"})},
        {text({"+++", "a = 1", "+++"}), "weight", "12",
         text({"+++", "a = 1", "weight = 12", "+++"})},
        {text({"+++", "a = 1", "+++"}), "title", "", text({"+++", "a = 1", "title = \"\"", "+++"})},
        {text({"---", "a: 1", "---", "Body"}), "key", "value",
         text({"---", "a: 1", "key: value", "---", "Body"})},
        {text({"---", "tags:", "  - a", "  - b", "- c", "title: t", "---"}), "tags", "x",
         text({"---", "tags: x", "- c", "title: t", "---"})},
        {text({"---", "title: Same", "---"}), "title", "Same", refused(u"Already Same.")},
        {text({"---", "tags: [a]", "---"}), "tags", "[a]", text({"---", "tags: \"[a]\"", "---"})},
        {text({"---", "---"}), "title", "T", text({"---", "title: T", "---"})},
        // A TOML array or multi-line string over several lines goes with its closing line.
        {text({"+++", "tags = [", "  \"a]\",", "  'b',", "]", "x = 1", "+++"}), "tags", "c",
         text({"+++", "tags = \"c\"", "x = 1", "+++"})},
        {text({"+++", "tags = [ # note [", "\"a\" ]", "x = 1", "+++"}), "tags", "c",
         text({"+++", "tags = \"c\"", "x = 1", "+++"})},
        {text({"+++", "about = \"\"\"", "first", "last\"\"\"", "x = 1", "+++"}), "about", "c",
         text({"+++", "about = \"c\"", "x = 1", "+++"})},
        {text({"+++", "tags = [\"a\"]", "x = 1", "+++"}), "tags", "c",
         text({"+++", "tags = \"c\"", "x = 1", "+++"})},
        {text({"Body"}), "title", "T", refused(u"It has no front-matter.")},
    };
    // A value over several lines has to go up to its real end. The ] inside the string "a]"
    // doesn't close the array, and the [ in the comment doesn't open another. A wrong end would
    // leave pieces of the old value behind or swallow x = 1.
    for (const auto& c : cases)
        EXPECT_EQ(outcome(FME::set(c.key, c.value, c.file)), c.result) << c.file.toStdString();
}

TEST(FrontMatterEditor, MarkReviewed)
{
    // The date goes to updated as long as that is the only one of the two keys. Once reviewed
    // exists it takes the date and updated stays as it was; with neither key, reviewed is added.
    EXPECT_EQ(
        outcome(FME::markReviewed(text({"---", "updated: 2024-01-01", "---"}), u"2024-05-06")),
        text({"---", "updated: 2024-05-06", "---"}));
    EXPECT_EQ(
        outcome(FME::markReviewed(
            text({"---", "updated: 2024-01-01", "reviewed: 2024-02-02", "---"}), u"2024-05-06")),
        text({"---", "updated: 2024-01-01", "reviewed: 2024-05-06", "---"}));
    EXPECT_EQ(outcome(FME::markReviewed(text({"---", "title: t", "---"}), u"2024-05-06")),
              text({"---", "title: t", "reviewed: 2024-05-06", "---"}));
    // In TOML the new date is written as a quoted string, not as a bare TOML date.
    EXPECT_EQ(outcome(FME::markReviewed(text({"+++", "title = 't'", "+++"}), u"2024-05-06")),
              text({"+++", "title = 't'", "reviewed = \"2024-05-06\"", "+++"}));
    EXPECT_EQ(outcome(FME::markReviewed(text({"Body"}), u"2024-05-06")),
              refused(u"It has no front-matter."));
}

TEST(FrontMatterEditor, KeepsBytesOutsideTheChangedLines)
{
    // A byte-order mark, mostly CRLF, one LF line and no final line break.
    const QString file =
        QStringView(u"\uFEFF---\r\ndraft: true\r\ntitle: t\n---\r\nBody").toString();
    // Just the draft value changes: its line keeps CRLF, and the title line below keeps its single
    // LF.
    EXPECT_EQ(outcome(FME::publish(file)),
              QStringView(u"\uFEFF---\r\ndraft: false\r\ntitle: t\n---\r\nBody").toString());
    // The added line ends in CRLF, like three of the four line breaks in the file, and not in LF
    // like the title line just above it.
    EXPECT_EQ(
        outcome(FME::set(u"key", u"v", file)),
        QStringView(u"\uFEFF---\r\ndraft: true\r\ntitle: t\nkey: v\r\n---\r\nBody").toString());
    // A file that is only front matter, without a final line break, stays without one.
    EXPECT_EQ(outcome(FME::set(u"key", u"v", QString("---\r\na: 1\r\n---"))),
              QString("---\r\na: 1\r\nkey: v\r\n---"));
}

TEST(FrontMatterEditor, QuotesValuesThatWouldNotReadBack)
{
    // YAML text stays bare where it reads back unchanged, as It's, C:\dir and -5 do. Quotes are
    // needed for a colon before a space or at the end, a # at the start or after a space or tab, a
    // leading dash with a space, and outer spaces, which a parser would otherwise trim.
    const struct {
        const char* format;  // "---" or "+++"
        QString oldLine;     // empty: the key is missing
        // For a missing TOML key, -12 is written as a number, but 007 is quoted because TOML
        // allows no leading zeros, and the long row of nines because it is beyond the 64-bit
        // range.
        QString value;
        QString line;  // the line written, or empty when refused
    } cases[] = {
        {"---", "", "Part 2: the sequel", "title: \"Part 2: the sequel\""},
        {"---", "title: Old", "Part 2: the sequel", "title: \"Part 2: the sequel\""},
        {"---", "title: Old", "a # b", "title: \"a # b\""},
        {"---", "title: Old", "a\t#b", "title: \"a\t#b\""},
        {"---", "title: Old", "It's", "title: It's"},
        {"---", "title: Old", "\"quoted\"", "title: '\"quoted\"'"},
        {"---", "title: Old", "C:\\dir", "title: C:\\dir"},
        {"---", "title: Old", "back\\slash: x", "title: 'back\\slash: x'"},
        {"---", "title: Old", "- item", "title: \"- item\""},
        {"---", "title: Old", " padded ", "title: \" padded \""},
        {"---", "title: Old", "ends with:", "title: \"ends with:\""},
        {"---", "title: Old", "#hash", "title: \"#hash\""},
        {"---", "title: Old", "-5", "title: -5"},
        {"---", "title: 'Old'", "It's", "title: \"It's\""},
        {"---", "title: \"Old\"", "Say \"hi\"", "title: 'Say \"hi\"'"},
        {"---", "title: Old", "It's: \"x\"", "title: \"It's: \\\"x\\\"\""},
        {"+++", "title = \"Old\"", "Say \"hi\"", "title = 'Say \"hi\"'"},
        {"+++", "title = \"Old\"", "C:\\dir", "title = 'C:\\dir'"},
        {"+++", "title = 'Old'", "It's", "title = \"It's\""},
        {"+++", "title = Old", "It's \"x\"", "title = \"It's \\\"x\\\"\""},
        {"+++", "", "007", "title = \"007\""},
        {"+++", "", "-12", "title = -12"},
        {"+++", "", "99999999999999999999", "title = \"99999999999999999999\""},
        {"+++", "", "a # b", "title = \"a # b\""},
    };
    // Where quotes are needed, double ones are the first choice. A value with a double quote or a
    // backslash gets single ones, which need no escapes, and a value with both kinds of quote gets
    // double ones with the inner ones escaped: It's "x" becomes "It's \"x\"". Quotes already in
    // the file give way when the value doesn't fit them, as 'Old' does for It's.
    for (const auto& c : cases) {
        const QString delimiter = QString::fromUtf8(c.format);
        // Without an old line the file is just two delimiters and set has to add the key;
        // otherwise it replaces the line. The expected text has the same shape either way.
        const QString file =
            delimiter + "\n" + (c.oldLine.isEmpty() ? "" : c.oldLine + "\n") + delimiter + "\n";
        const auto result = FME::set(u"title", c.value, file);
        if (c.line.isEmpty()) {
            ASSERT_FALSE(result) << c.value.toStdString();
            EXPECT_EQ(result.error().sentence(), FME::kUnquotableValue.toString());
            continue;
        }
        ASSERT_TRUE(result) << c.value.toStdString();
        EXPECT_EQ(*result, delimiter + "\n" + c.line + "\n" + delimiter + "\n")
            << c.value.toStdString();
        // Matching text alone doesn't prove that the quoting works, so the result is parsed again
        // and the field has to give back the value unchanged.
        const auto frontMatter = FrontMatter::make(MarkdownDocument(*result));
        ASSERT_TRUE(frontMatter);
        ASSERT_TRUE(frontMatter->field(u"title")) << c.value.toStdString();
        EXPECT_EQ(frontMatter->field(u"title")->value, c.value);
        // Text such as "- item" must come back as text; without its quotes it could be taken for a
        // list.
        EXPECT_FALSE(frontMatter->field(u"title")->list);
    }
}

TEST(FrontMatterEditor, RefusesLineBreaksAndKeepsTopLevelKeysOutOfTables)
{
    const QString file = text({"---", "title: t", "---"});
    // A line break would end the value early and let the rest pass for another key or a closing
    // delimiter. A lone carriage return and the line separator U+2028 are refused as well as the
    // usual breaks.
    for (const QString& value :
         {QString("a\nb"), QString("a\r\nb"), QString("a\rb"), QString("a\u2028b")})
        EXPECT_EQ(outcome(FME::set(u"title", value, file)), refused(FME::kLineBreakInValue));
    EXPECT_EQ(outcome(FME::set(u"ti\ntle", u"x", file)), refused(FME::kLineBreakInKey));
    // The checks above compare against the constants and would go along with a changed wording, so
    // the sentences themselves are pinned here.
    EXPECT_EQ(FME::kLineBreakInValue, u"A front-matter value can't hold a line break.");
    EXPECT_EQ(FME::kLineBreakInKey, u"A front-matter key can't hold a line break.");
    EXPECT_EQ(FME::kUnquotableValue,
              u"The value holds both kinds of quote, so the front-matter can't keep it as it is.");
    EXPECT_EQ(FME::kNoFrontMatter, u"It has no front-matter.");
    EXPECT_EQ(FME::kAlreadyPublished, u"Already published.");
    EXPECT_EQ(FME::unreadableSentence(u"title"), QString("Couldn't read title."));

    // In TOML a key below [params] belongs to that table. Added just before the closing +++, draft
    // would become params.draft and the file would still count as published, so the new key goes
    // above the first table header.
    EXPECT_EQ(outcome(FME::unpublish(
                  text({"+++", "title = \"t\"", "[params]", "author = \"a\"", "+++"}))),
              text({"+++", "title = \"t\"", "draft = true", "[params]", "author = \"a\"", "+++"}));
}
