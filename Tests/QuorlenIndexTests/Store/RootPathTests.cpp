/*
 * Checks containment, order and JSON for a root paired with a path inside it, then how index
 * settings pick out reference files and changelogs. The root counts first throughout: different
 * roots never contain one another here, and order looks at paths only when the roots are equal.
 * Changelog projects are such pairs too, and select files by whole folder names just as
 * containment does.
 */
#include "Paths/RootPath.h"
#include "Store/IndexSettings.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(RootPath, Contains)
{
    const RootPath root{"A", ""};
    const RootPath x{"A", "x"};
    struct Case {
        RootPath outer;
        RootPath inner;
        bool contains;
    };
    // The roots must be equal, and the inner path must be the outer one or go on from it after a
    // slash: "x" holds "x/y" and itself but not "xy". An empty path holds its whole root.
    const Case cases[] = {
        {root, root, true},
        {root, {"A", "x/y"}, true},
        {root, {"B", "x"}, false},
        {x, {"A", "xy"}, false},
        {x, {"A", "x/y"}, true},
        {x, x, true},
        {x, {"B", "x/y"}, false},
        {{"A", "notes"}, {"A", "notes-old/c.md"}, false},
        {{"A", "notes"}, {"A", "note"}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outer.contains(c.inner), c.contains)
            << c.outer.path.toStdString() << " / " << c.inner.path.toStdString();
    }
}

TEST(RootPath, OrderAndJson)
{
    // "z" under A comes before "a" under B, since the path is compared only within one root.
    EXPECT_LT((RootPath{"A", "z"}), (RootPath{"B", "a"}));
    EXPECT_LT((RootPath{"A", "a"}), (RootPath{"A", "b"}));
    EXPECT_FALSE((RootPath{"A", "a"}) < (RootPath{"A", "a"}));
    // Code-point order: U+1F600 sorts after U+FFFD although its UTF-16 unit is lower.
    EXPECT_LT((RootPath{"A", QString(QChar(0xFFFD))}), (RootPath{"A", QStringLiteral("😀")}));

    EXPECT_EQ(*RootPath::fromJson(*JsonValue::parse(R"({"path":"p","root":"r"})")),
              (RootPath{"r", "p"}));
    // Key order does not matter and unknown keys are ignored, but a path that is missing or not a
    // text refuses the object.
    EXPECT_EQ(*RootPath::fromJson(*JsonValue::parse(R"({"root":"r","path":"p","x":1})")),
              (RootPath{"r", "p"}));
    EXPECT_FALSE(RootPath::fromJson(*JsonValue::parse(R"({"root":"r"})")).has_value());
    EXPECT_FALSE(RootPath::fromJson(*JsonValue::parse(R"({"root":"r","path":3})")).has_value());
    EXPECT_EQ(*(RootPath{"r", "a/b"}).toJson().write(), QByteArray(R"({"path":"a/b","root":"r"})"));
}

TEST(RootPath, OrderIsCodePointOrderAroundSurrogates)
{
    // The order of the texts' scalars, lone surrogates read as U+FFFD.
    const auto scalars = [](const QString& a, const QString& b) {
        const QList<uint> x = a.toUcs4();
        const QList<uint> y = b.toUcs4();
        // A three-way result lets the test demand equality as well as order, which a plain
        // less-than would not show.
        return std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end());
    };
    // Appends raw UTF-16 units one by one, so that a text can hold half of a surrogate pair.
    const auto units = [](std::initializer_list<char16_t> list) {
        QString text;
        for (const char16_t unit : list) text.append(QChar(unit));
        return text;
    };
    // The lone units 0xD83D, 0xD83E and 0xDE00 all read as U+FFFD, so those different texts must
    // compare as equal to each other and to U+FFFD. Together, 0xD83D 0xDE00 is U+1F600 and sorts
    // after them. Comparing raw units would wrongly put 0xD83D before 0xE000.
    const std::vector<QString> texts{
        {},
        QString("a"),
        QString("ab"),
        QString("b"),
        units({0xE000}),
        units({0xFFFD}),
        units({0xD83D, 0xDE00}),  // U+1F600
        units({0xD83D, 0xDE00, u'a'}),
        units({0xD83D}),  // lone high surrogate
        units({0xD83E}),
        units({0xDE00}),  // lone low surrogate
        units({u'a', 0xD83D}),
        units({u'a', 0xD83D, 0xDE00}),
        units({u'a', 0xD83D, u'b'}),
        units({u'a', 0xE000}),
    };
    // Behind shared beginnings of several lengths, so that the texts part before, within and
    // after a run of units compared at once.
    for (const QString& prefix :
         {QString(), QString("vault"), QString("vault/notes/"), QString("vault/notes/2024/")})
        for (const QString& a : texts)
            for (const QString& b : texts)
                EXPECT_EQ((RootPath{"R", prefix + a} <=> RootPath{"R", prefix + b}),
                          scalars(prefix + a, prefix + b))
                    << prefix.toStdString() << " " << a.toStdString() << " / " << b.toStdString();
}

TEST(IndexSettings, QueriesAndDefaults)
{
    IndexSettings settings({}, true, 30, {}, {}, IndexSettings::defaultReferenceFile, false,
                           IndexSettings::defaultNotSites, {}, {}, {});
    EXPECT_EQ(IndexSettings::defaultNotSites, (QStringList{"exampleSite", "tests/", "test/",
                                                           "testdata/", "fixtures/", "themes/*/"}));
    // The match is on the last path component, ignoring letter case and a trailing slash.
    for (const char* path :
         {"REFERENCE.md", "sub/reference.md", "docs/Reference.MD", "docs/REFERENCE.md/"})
        EXPECT_TRUE(settings.isReferenceFile(QString::fromUtf8(path))) << path;
    // The whole name has to match, so a longer one that merely begins with it is refused.
    EXPECT_FALSE(settings.isReferenceFile(u"REFERENCE.md.bak"));

    // With no changelog projects set, not even a changelog at the top of a root is read.
    EXPECT_FALSE(settings.readsChangelog({"A", "CHANGELOG.md"}));
    // An empty project path covers the root at any depth, but no other root.
    settings.changelogProjects = {{"A", ""}};
    EXPECT_TRUE(settings.readsChangelog({"A", "deep/CHANGELOG.md"}));
    EXPECT_FALSE(settings.readsChangelog({"B", "CHANGELOG.md"}));
    // "app" reaches app/CHANGELOG.md but not apple/CHANGELOG.md, as the folder name must end where
    // the project's does.
    settings.changelogProjects = {{"A", "app"}};
    EXPECT_TRUE(settings.readsChangelog({"A", "app/CHANGELOG.md"}));
    EXPECT_FALSE(settings.readsChangelog({"A", "apple/CHANGELOG.md"}));

    IndexSettings same = settings;
    EXPECT_EQ(same, settings);
    // Equality takes in the set of switched-off files, so one insertion into the copy is enough to
    // tell the two apart.
    same.wellKnownOff.insert(WellKnownFile::plan);
    EXPECT_NE(same, settings);
}
