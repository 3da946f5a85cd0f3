/*
 * Pins how a wildcard pattern is matched against a relative path. A slash in the pattern decides
 * the mode: without one only the last path component is compared, with one the whole path is.
 * Matching goes by user-perceived characters rather than code units, and the cost must stay
 * bounded however many stars a pattern has. A Glob can also be given positions whose wildcards are
 * plain characters.
 */
#include "Parsers/Glob.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(Glob, MatchesTable)
{
    struct Case {
        QString pattern;
        QString path;
        bool matches;
    };
    const std::vector<Case> cases = {
        // No slash in the pattern: the file name only.
        {"*.txt", "a.txt", true},
        {"*.txt", "notes/a.txt", true},
        {"todo.txt", "deep/down/todo.txt", true},
        {"todo.txt", "TODO.txt", false},
        {"*.txt", "notes/", false},
        {"notes", "notes/", true},
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        // A slash anywhere: the whole path.
        {"notes/*.txt", "notes/a.txt", true},
        {"notes/*.txt", "notes/sub/a.txt", false},
        {"notes/*.txt", "other/notes/a.txt", false},
        {"/a.txt", "a.txt", true},
        {"/a.txt", "x/a.txt", false},
        // Double stars.
        {"docs/**/x.md", "docs/x.md", true},
        {"docs/**/x.md", "docs/a/x.md", true},
        {"docs/**/x.md", "docs/a/b/x.md", true},
        {"docs/**/x.md", "docs/ax.md", false},
        {"docs/**", "docs/a/b/c.md", true},
        {"docs/**", "docs/", true},
        {"docs/**", "doc/a.md", false},
        {"**", "a/b/c", true},
        {"**", "", true},
        {"**.md", "a/b.md", true},
        {"a/**b", "a/x/yb", true},
        {"***", "a/b", true},
        // Question marks.
        {"?.md", "a.md", true},
        {"?.md", "ab.md", false},
        {"x/a?b", "x/a/b", false},
        {"x/a?b", "x/acb", true},
        {"?", "", false},
        // No classes or escapes.
        {"[ab].md", "[ab].md", true},
        {"[ab].md", "a.md", false},
        {"a\\*", "a\\bc", true},
        {"a\\*", "a*", false},
        // Stars never cross folders.
        {"a*/b", "ax/b", true},
        {"a*/b", "ax/y/b", false},
        {"*/*", "a/b", true},
        {"*/*", "a/b/c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Glob(c.pattern).matches(c.path), c.matches)
            << c.pattern.toStdString() << " ~ " << c.path.toStdString();
}

TEST(Glob, MarkedWildcardsStandForThemselves)
{
    struct Case {
        QString pattern;
        // Zero-based positions in the pattern whose `*` or `?` loses its special meaning.
        std::vector<qsizetype> literal;
        QString path;
        bool matches;
    };
    // Marking one star of a pair leaves the other a wildcard: `a**` with position 1 needs a real
    // star after the `a` and then takes anything. Positions do not count UTF-8 bytes, so after `é`
    // the star is at 1.
    const std::vector<Case> cases = {
        {"a*b", {1}, "a*b", true},     {"a*b", {1}, "axb", false},  {"a?", {1}, "a?", true},
        {"a?", {1}, "ab", false},      {"a**", {1}, "a*x", true},   {"a**", {1}, "ax", false},
        {"/d/*", {3}, "d/*", true},    {"/d/*", {3}, "d/x", false}, {"é*?", {1, 2}, "é*?", true},
        {"é*?", {1, 2}, "éx?", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Glob(c.pattern, c.literal).matches(c.path), c.matches)
            << c.pattern.toStdString() << " ~ " << c.path.toStdString();
}

TEST(Glob, CharactersAreGraphemesComparedUpToCanonicalEquivalence)
{
    // "é" precomposed in the pattern, decomposed in the path.
    EXPECT_TRUE(Glob(s(u"caf\u00e9.md")).matches(s(u"notes/cafe\u0301.md")));
    // The same holds the other way round, so neither side may be compared by its raw code units.
    EXPECT_TRUE(Glob(s(u"cafe\u0301.md")).matches(s(u"caf\u00e9.md")));
    // One "?" stands for a whole user-perceived character.
    EXPECT_TRUE(Glob(s(u"caf?.md")).matches(s(u"cafe\u0301.md")));
    // The emoji is two UTF-16 units but one character, so one `?` covers it and two are too many.
    EXPECT_TRUE(Glob(s(u"?.md")).matches(s(u"\U0001F600.md")));
    EXPECT_FALSE(Glob(s(u"??.md")).matches(s(u"\U0001F600.md")));
    // Letter case counts beyond ASCII too.
    EXPECT_FALSE(Glob(s(u"\u00c9.md")).matches(s(u"\u00e9.md")));
}

TEST(Glob, LiteralRunsAndStarsTable)
{
    // Plain ASCII patterns and names, where runs may overlap or repeat, and names beyond ASCII
    // where one character spans several code units.
    struct Case {
        QString pattern;
        QString path;
        bool matches;
    };
    // Text before and after a star may not share characters: `a*a` needs two of them, and in `aba`
    // the leading `ab` leaves just `a` for the closing `ab`. The last run must reach the end of
    // the name, so `*.tmp` rejects `x.tmp.md`. An `e` in the pattern is not the start of an `é`.
    const std::vector<Case> cases = {
        {"a*a", "a", false},
        {"a*a", "aa", true},
        {"ab*ab", "abab", true},
        {"ab*ab", "aba", false},
        {"a*b*c", "abc", true},
        {"a*b*c", "acb", false},
        {"a*b*c", "axbybzc", true},
        {"*.tmp", "x.tmp.md", false},
        {"*.tmp", "x.tmp", true},
        {".*", ".", true},
        {".*", "x/.git", true},
        {".*", "x./y", false},
        {"/build", "build", true},
        {"/build", "a/build", false},
        {"/b*", "b/c", false},
        {"node_modules", "a/node_modules", true},
        {"node_modules", "a/node_modules2", false},
        {s(u"e*"), s(u"éx"), false},
        {s(u"*x"), s(u"éx"), true},
        {s(u"caf*"), s(u"café"), true},
        {s(u"*e"), s(u"café"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Glob(c.pattern).matches(c.path), c.matches)
            << c.pattern.toStdString() << " ~ " << c.path.toStdString();
}

TEST(Glob, ManyStarsStayFast)
{
    // Without the memo this pattern backtracks exponentially; with it every position pair is
    // decided once.
    QString pattern;
    // The worst case is a near miss: each of the 20 `a` runs can be placed in very many ways, and
    // all of them fail for want of a final `b`. With 42 pattern and 200 path characters there are
    // only about 8,400 pairs to decide.
    for (int i = 0; i < 20; ++i) pattern += QStringLiteral("*a");
    pattern += QStringLiteral("*b");
    const QString path = QString(200, u'a');
    EXPECT_FALSE(Glob(pattern).matches(path));
    EXPECT_TRUE(Glob(pattern).matches(path + u'b'));

    // The same load for double stars, which can also cross the 100 folders.
    QString deep;
    for (int i = 0; i < 20; ++i) deep += QStringLiteral("**/a");
    deep += QStringLiteral("x");
    QString folders;
    for (int i = 0; i < 100; ++i) folders += QStringLiteral("a/");
    EXPECT_FALSE(Glob(deep).matches(folders + u'y'));
    // Dropping the last slash joins the `x` to the final folder name, giving the `/ax` ending that
    // the pattern needs.
    EXPECT_TRUE(Glob(deep).matches(folders.chopped(1) + u'x'));
}

TEST(Glob, EqualityIsByPattern)
{
    // Patterns are compared with their case, as paths are.
    EXPECT_EQ(Glob("*.md"), Glob("*.md"));
    EXPECT_NE(Glob("*.md"), Glob("*.MD"));
}
