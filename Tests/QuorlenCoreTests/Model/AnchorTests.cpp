/*
 * Checks how an anchor is stored as JSON, compared, and tied to the lines around its item. The
 * JSON tests send anchors through the written and read helpers, covering exact bytes, the full
 * 64-bit hash range and refused input. The neighbour tests build a small Markdown document, hash
 * the surroundings of one line and compare the result with a hash made from the expected
 * normalised text. An absent heading and an empty one are kept apart throughout.
 */
#include "Model/Anchor.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quorlen;

namespace {

// Text that is not JSON fails the calling test, even one that expects a refusal, so the bad inputs
// below are all well-formed and must be turned down by fromJson. EXPECT_TRUE does not stop the
// function, hence the separate return before the value is used.
std::expected<Anchor, QString> read(const char* json)
{
    const auto value = JsonValue::parse(QByteArrayView(json));
    EXPECT_TRUE(value.has_value()) << json;
    if (!value) return std::unexpected(value.error());
    return Anchor::fromJson(*value);
}

// A failed write makes value() throw, which ends the test rather than comparing empty bytes.
QByteArray written(const Anchor& anchor)
{
    return anchor.toJson().write().value();
}

}  // namespace

TEST(AnchorJson, WritesSortedKeysAndLeavesOutAnAbsentHeading)
{
    EXPECT_EQ(
        written(Anchor{"notes/TODO.md", "Ship it", "Release", 42}),
        QByteArray(
            R"({"heading":"Release","neighbours":42,"path":"notes/TODO.md","text":"Ship it"})"));
    EXPECT_EQ(written(Anchor{"a/b.md", "x", std::nullopt, 0}),
              QByteArray(R"({"neighbours":0,"path":"a/b.md","text":"x"})"));
}

// Written straight, an anchor's text is the tree's to the byte, with and without slashes escaped.
TEST(AnchorJson, WrittenStraightAsTheTreeIsWritten)
{
    // The values aim at places where two writers could differ: quotes, backslashes, control
    // characters, text beyond ASCII, slashes, a high surrogate without its partner, and hashes
    // above the signed 64-bit range. An empty heading is still present and must be written by
    // both.
    const std::vector<Anchor> anchors = {
        {"notes/TODO.md", "Ship it", "Release", 42},
        {"a/b.md", "x", std::nullopt, 0},
        {"", "", QString(), 0xffffffffffffffffULL},
        {"dir/\"q\"\\.md", "tab\there\nline \x01 \x1f", "Grüße 🚀 / </a>", 1ULL << 63},
        {"ünï/cødé.md", QString(QChar(0xD83D)), "\b\f\r", 7},
    };
    for (const Anchor& anchor : anchors)
        for (const bool slashes : {false, true}) {
            const JsonValue::WriteOptions options{.escapeSlashes = slashes};
            EXPECT_EQ(anchor.writeJson(options), anchor.toJson().write(options).value())
                << anchor.path.toStdString() << " " << slashes;
        }
}

TEST(AnchorJson, NeighboursKeepTheFullUnsigned64BitRange)
{
    // A double holds whole numbers exactly only up to 2^53, so 2^53 + 1 would come back as 2^53 if
    // it passed through one. Values from 2^63 upwards do not fit a signed 64-bit integer.
    const std::vector<quint64> values = {0ULL,
                                         1ULL,
                                         (1ULL << 53) + 1,
                                         (1ULL << 63) - 1,
                                         1ULL << 63,
                                         (1ULL << 63) + 12345,
                                         0xcbf29ce484222325ULL,
                                         0xffffffffffffffffULL};
    for (const quint64 neighbours : values) {
        const Anchor anchor{"p/TODO.md", "text", std::nullopt, neighbours};
        const QByteArray json = written(anchor);
        // The decimal digits must appear in the text itself. A round trip alone would also pass if
        // writer and reader shared some other form, such as a negative number for 2^63.
        EXPECT_TRUE(json.contains(QByteArray::number(neighbours))) << json.toStdString();
        const auto back = Anchor::fromJson(JsonValue::parse(json).value());
        ASSERT_TRUE(back.has_value()) << back.error().toStdString();
        EXPECT_EQ(*back, anchor) << json.toStdString();
    }
    // This number is 2^64 - 1, the largest that fits; the refusal test below uses the next one up.
    const auto big = read(R"({"path":"p","text":"t","neighbours":18446744073709551615})");
    ASSERT_TRUE(big.has_value());
    EXPECT_EQ(big->neighbours, 0xffffffffffffffffULL);
}

TEST(AnchorJson, ReadsAbsentOrNullHeadingAndIgnoresUnknownKeys)
{
    const Anchor expected{"p", "t", std::nullopt, 7};
    EXPECT_EQ(read(R"({"path":"p","text":"t","neighbours":7})"), expected);
    EXPECT_EQ(read(R"({"path":"p","text":"t","neighbours":7,"heading":null})"), expected);
    EXPECT_EQ(read(R"({"path":"p","text":"t","neighbours":7,"extra":[1,2],"heading":"H"})"),
              (Anchor{"p", "t", QStringLiteral("H"), 7}));
    // An empty heading is a heading, not an absent one.
    const auto emptyHeading = read(R"({"path":"p","text":"t","neighbours":7,"heading":""})");
    // Comparing the optional with QString() fails if the heading is absent, yet accepts a null or
    // an empty string, since Qt treats those two as equal.
    ASSERT_TRUE(emptyHeading.has_value());
    EXPECT_EQ(emptyHeading->heading, QString());
}

TEST(AnchorJson, RefusesMissingOrMistypedFields)
{
    // Path, text and neighbours are required and are not converted from other types, so "1" is no
    // number here. Neighbours must also be whole and lie between 0 and 2^64 - 1. A heading may be
    // left out or null, but 3 is refused.
    const char* bad[] = {
        R"({"path":"p","text":"t"})",
        R"({"path":"p","neighbours":1})",
        R"({"text":"t","neighbours":1})",
        R"({"path":1,"text":"t","neighbours":1})",
        R"({"path":"p","text":null,"neighbours":1})",
        R"({"path":"p","text":"t","neighbours":"1"})",
        R"({"path":"p","text":"t","neighbours":null})",
        R"({"path":"p","text":"t","neighbours":-1})",
        R"({"path":"p","text":"t","neighbours":1.5})",
        R"({"path":"p","text":"t","neighbours":18446744073709551616})",
        R"({"path":"p","text":"t","neighbours":1,"heading":3})",
        R"(["p","t",1])",
    };
    for (const char* json : bad) {
        const auto anchor = read(json);
        EXPECT_FALSE(anchor.has_value()) << json;
        // EXPECT_FALSE lets the loop go on after a failure, and error() may only be called on a
        // result that holds no value.
        if (!anchor) {
            EXPECT_FALSE(anchor.error().isEmpty());
        }
    }
}

TEST(Anchor, EqualityAndHashCoverEveryField)
{
    // Each of the others changes one field of the base. The heading is changed three ways: to
    // another text, to absent and to empty.
    const Anchor base{"p", "t", QStringLiteral("H"), 7};
    const std::vector<Anchor> others = {
        {"q", "t", QStringLiteral("H"), 7}, {"p", "u", QStringLiteral("H"), 7},
        {"p", "t", QStringLiteral("I"), 7}, {"p", "t", std::nullopt, 7},
        {"p", "t", QString(), 7},           {"p", "t", QStringLiteral("H"), 8},
    };
    QSet<Anchor> set = {base, base};
    for (const Anchor& other : others) {
        EXPECT_NE(other, base);
        set.insert(other);
    }
    // The base goes in twice but counts once, so six differing anchors give a set of 7. The absent
    // and the empty heading must stay separate members for that.
    EXPECT_EQ(set.size(), qsizetype(others.size() + 1));
}

#include "Markdown/MarkdownDocument.h"
#include "Text/StableHash.h"

namespace {

// Builds the expected value: the normalised text above, one newline, then the text below. A side
// without a neighbour is empty, but the newline stays.
quint64 hashOf(const char* above, const char* below)
{
    return StableHash::fnv1a(QString::fromUtf8(above) + u'\n' + QString::fromUtf8(below));
}

// The line index counts from 0 and includes blank lines.
quint64 neighbours(const char* text, qsizetype line)
{
    return Anchor::neighbourHash(MarkdownDocument(QString::fromUtf8(text)), line);
}

}  // namespace

TEST(AnchorNeighbours, HashesTheNormalisedNearestNonBlankLines)
{
    struct Case {
        const char* text;
        qsizetype line;
        const char* above;
        const char* below;
    };
    const std::vector<Case> cases = {
        {"- [ ] a\n- [ ] b\n- [ ] c\n", 1, "a", "c"},
        {"- [ ] a\n- [ ] b\n", 0, "", "b"},                      // first line
        {"- [ ] a\n- [ ] b", 1, "a", ""},                        // last line
        {"- [ ] only", 0, "", ""},                               // one line
        {"\n  \n- [ ] x\n\t\n\n", 2, "", ""},                    // blank neighbours only
        {"- [ ] a\n\n \t \n- [ ] b\n\n\n- [ ] c", 3, "a", "c"},  // blanks are skipped
        {".\n- [ ] b\n", 1, ".", ""},                            // one visible character counts
        // Neighbours are normalised: markers, boxes, tags, @-dates and strikes go.
        {"## Release #p1\n- [x] ~~Ship it~~ #todone\n- [ ] Call  Ana @2025-03-07 #todo ^call\n", 1,
         "Release", "Call Ana"},
        // Front matter and code lines count as neighbours, their trimmed text normalised too.
        {"---\ntitle: x\n---\n- [ ] a\n", 3, "---", ""},
        {"```\n  #todo in  code  \n```\n", 0, "", "in code"},
        {"```\n  #todo in  code  \n```\n", 2, "in code", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(neighbours(c.text, c.line), hashOf(c.above, c.below)) << c.text;
    // Spells out the hashed text without hashOf, so the newline between the two empty sides is
    // fixed here on its own.
    EXPECT_EQ(neighbours("only", 0), StableHash::fnv1a(u"\n"));
}

TEST(AnchorNeighbours, SurvivesEditsToTheItemAndToBlankLinesOnly)
{
    const quint64 base = neighbours("- [ ] a\n- [ ] item\n- [ ] c\n", 1);
    // Same after editing the item itself, adding blank lines, tags or strikes to neighbours.
    EXPECT_EQ(neighbours("- [ ] a\n- [x] ~~item changed~~ #todone\n- [ ] c\n", 1), base);
    EXPECT_EQ(neighbours("- [ ] a\n\n\n- [ ] item\n   \n- [ ] c\n", 3), base);
    // Only the list marker, box, tag and strike of the neighbours differ, and normalising removes
    // all of these.
    EXPECT_EQ(neighbours("* [x] a #p1\n- [ ] item\n- [ ] ~~c~~\n", 1), base);
    // Two items whose nearest neighbours read the same share the value.
    EXPECT_EQ(neighbours("x\n- [ ] a\n- [ ] one\n- [ ] c\n- [ ] a\n- [ ] two\n- [ ] c\n", 2),
              neighbours("x\n- [ ] a\n- [ ] one\n- [ ] c\n- [ ] a\n- [ ] two\n- [ ] c\n", 5));
    // Editing the nearest non-blank neighbour changes it.
    EXPECT_NE(neighbours("- [ ] a2\n- [ ] item\n- [ ] c\n", 1), base);
    EXPECT_NE(neighbours("- [ ] a\n- [ ] item\n- [ ] c2\n", 1), base);
}
