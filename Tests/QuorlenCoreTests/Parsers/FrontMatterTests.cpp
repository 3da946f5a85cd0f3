/*
 * Pins how the block between `---` (YAML) or `+++` (TOML) fences at the top of a note is read into
 * flat fields, each with a key, a value and its document line. Making a FrontMatter gives nullopt
 * when there is no closed block. The typed lookups then work on those fields by key, each giving
 * nullopt when the value does not have the wanted form.
 */
#include "Parsers/FrontMatter.h"

#include "Markdown/MarkdownDocument.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

std::optional<FrontMatter> read(const QString& text)
{
    return FrontMatter::make(MarkdownDocument(text));
}

// The front matter of a YAML block holding the given lines.
FrontMatter yaml(const QStringList& lines)
{
    const auto fm = read("---\n" + lines.join(u'\n') + "\n---\nbody\n");
    EXPECT_TRUE(fm.has_value());
    return fm.value_or(FrontMatter{});
}

}  // namespace

TEST(FrontMatter, ReadsFormatRangeAndFieldsWithTheirLines)
{
    const auto fm = read("---\ntitle: Hello\n\ndraft: true\n---\n# Body\n");
    ASSERT_TRUE(fm);
    EXPECT_EQ(fm->format, FrontMatter::Format::yaml);
    EXPECT_EQ(fm->range, (LineRange{0, 5}));
    ASSERT_EQ(fm->fields.size(), 2u);
    EXPECT_EQ(fm->fields[0], (FrontMatter::Field{"title", "Hello", std::nullopt, 1}));
    EXPECT_EQ(fm->fields[1], (FrontMatter::Field{"draft", "true", std::nullopt, 3}));

    // A table header yields no field and adds no prefix, so `author` under `[params]` keeps its
    // bare key, but the header still counts as a line.
    const auto toml = read("+++\ntitle = \"x\"\n[params]\nauthor = \"y\"\n+++\n");
    ASSERT_TRUE(toml);
    EXPECT_EQ(toml->format, FrontMatter::Format::toml);
    ASSERT_EQ(toml->fields.size(), 2u);
    EXPECT_EQ(toml->fields[1], (FrontMatter::Field{"author", "y", std::nullopt, 3}));

    EXPECT_FALSE(read("# No front matter\n"));
    EXPECT_FALSE(read("---\ntitle: unclosed\n"));
    // An empty block is still front matter and differs from no block: it has a value, just no
    // fields.
    const auto empty = read("---\n---\n");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->fields.empty());
}

TEST(FrontMatter, ValuesAreTrimmedUnquotedAndCutAtComments)
{
    const struct {
        QString line;
        QString value;
    } cases[] = {
        {"title: 'Hello: world'", "Hello: world"},
        {"title: \"Hello: world\"", "Hello: world"},
        {"title: Hello # draft", "Hello"},
        {"title: Hello#draft", "Hello#draft"},
        {"title: 'Hello' # x", "'Hello'"},
        {"title: 'It''s'", "It''s"},
        // Double quotes read their escapes, as YAML and TOML do; single quotes keep theirs.
        {"title: \"a\\nb\"", "a\nb"},
        {"title: \"Say \\\"hi\\\"\"", "Say \"hi\""},
        {"title: \"C:\\\\temp\"", "C:\\temp"},
        {"title: \"caf\\u00E9 \\q \\uD800 \\\"", "caf\u00e9 \\q \\uD800 \\"},
        {"title: 'C:\\temp'", "C:\\temp"},
        {"title:    spaced   ", "spaced"},
        {"title: '", "'"},
        {"title: ''", ""},
        {"title: 'mixed\"", "'mixed\""},
        {"'title': x", "x"},
    };
    for (const auto& c : cases) {
        const FrontMatter fm = yaml({c.line});
        ASSERT_EQ(fm.fields.size(), 1u) << c.line.toStdString();
        EXPECT_EQ(fm.fields[0].key, QString("title"));
        EXPECT_EQ(fm.fields[0].value, c.value) << c.line.toStdString();
    }
}

TEST(FrontMatter, InlineListsInBrackets)
{
    // An empty list and nullopt mean different things: `[]` is a list without items, `plain` is no
    // list. A piece with no characters at all is dropped, a blank piece between two items stays as
    // an empty string, and a blank after the last comma adds nothing.
    const struct {
        QString value;
        std::optional<QStringList> list;
    } cases[] = {
        {"[a, 'b c', ]", QStringList{"a", "b c"}},
        {"[]", QStringList{}},
        {"[  ]", QStringList{}},
        {"[a,,b]", QStringList{"a", "b"}},
        {"[a, ,b]", QStringList{"a", "", "b"}},
        {"['x, y']", QStringList{"'x", "y'"}},  // commas inside quotes split too
        {"[a", std::nullopt},
        {"a]", std::nullopt},
        {"plain", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrontMatter::inlineList(c.value), c.list) << c.value.toStdString();

    // The field keeps the bracketed text as written, and list() gives the items.
    const FrontMatter fm = yaml({"tags: [a, 'b c', ]"});
    EXPECT_EQ(fm.fields[0].value, QString("[a, 'b c', ]"));
    EXPECT_EQ(fm.list(u"tags"), (QStringList{"a", "b c"}));
}

TEST(FrontMatter, YamlDashListsUnderAKey)
{
    // Dash items count only under a key without a value, indented or not, which is why the one
    // after `title: x` is dropped. Just the dash and one space are cut, so `-   c` keeps two
    // leading spaces. The indented `nested: 1` is neither an item nor a field.
    const FrontMatter fm = yaml(
        {"tags:", "  - a", "- 'b'", "-   c", "title: x", "  - skipped", "other:", "  nested: 1"});
    ASSERT_EQ(fm.fields.size(), 3u);
    EXPECT_EQ(fm.list(u"tags"), (QStringList{"a", "b", "  c"}));
    EXPECT_EQ(fm.list(u"title"), std::nullopt);
    EXPECT_EQ(fm.string(u"title"), QString("x"));
    EXPECT_EQ(fm.list(u"other"), std::nullopt);
    EXPECT_EQ(fm.fields[2].key, QString("other"));

    // An empty inline list takes dash items too.
    EXPECT_EQ(yaml({"tags: []", "  - a"}).list(u"tags"), (QStringList{"a"}));
}

TEST(FrontMatter, SkipsLinesThatAreNoKeyLines)
{
    const FrontMatter fm =
        yaml({"  leading: blank", "# comment: x", "no separator", "[table]", "key: v"});
    ASSERT_EQ(fm.fields.size(), 1u);
    EXPECT_EQ(fm.fields[0].key, QString("key"));
    EXPECT_EQ(fm.fields[0].line, 5);
    // In TOML an indented line is never a continuation, and ":" is no separator.
    const auto toml = read("+++\ntitle: x\n  - a\nweight = 3\n+++\n");
    ASSERT_TRUE(toml.has_value());
    ASSERT_EQ(toml->fields.size(), 1u);
    EXPECT_EQ(toml->fields[0].key, QString("weight"));
}

TEST(FrontMatter, TypedLookups)
{
    const FrontMatter fm = yaml({"draft: Yes", "a: no", "b: 1", "empty:", "title: first",
                                 "title: second", "date: 2024-05-06T10:00:00Z", "bad: 6 May 2024",
                                 "odd: 2024-13-45", "arabic: ٢٠٢٤-05-06"});
    // Words are read without regard to case, and `1` is not taken as a boolean.
    EXPECT_EQ(fm.boolean(u"draft"), true);
    EXPECT_EQ(fm.boolean(u"a"), false);
    EXPECT_EQ(fm.boolean(u"b"), std::nullopt);
    EXPECT_EQ(fm.boolean(u"missing"), std::nullopt);
    // A key without a value has no string, yet operator[] still finds its field, so callers can
    // tell an empty key from a missing one. Keys are matched with their case.
    EXPECT_EQ(fm.string(u"empty"), std::nullopt);
    EXPECT_NE(fm[u"empty"], nullptr);
    EXPECT_EQ(fm[u"Title"], nullptr);
    // With a repeated key the first field wins.
    EXPECT_EQ(fm.string(u"title"), QString("first"));
    // Only the leading date is read, and the time after it is ignored. Digits must be ASCII, and
    // the numbers are not checked against a calendar, so month 13 and day 45 come back unchanged.
    EXPECT_EQ(fm.day(u"date"), (FrontMatter::DateComponents{2024, 5, 6}));
    EXPECT_EQ(fm.day(u"bad"), std::nullopt);
    EXPECT_EQ(fm.day(u"odd"), (FrontMatter::DateComponents{2024, 13, 45}));
    EXPECT_EQ(fm.day(u"arabic"), std::nullopt);
    EXPECT_EQ(fm.day(u"missing"), std::nullopt);
}
