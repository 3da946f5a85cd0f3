/*
 * Pins the raw strings of two enums, the order in which allCases lists their values, and how a
 * path is matched to the file names tied to a value. Both enum tests walk a hand-written table
 * beside allCases by index, so the table rows have to stay in the same order as the enum values.
 * The last test gives isNamed explicit name lists and then tries matches, which takes the names
 * from the enum value itself.
 */
#include "Model/TaskShape.h"
#include "Model/WellKnownFile.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(TaskShape, RawValuesRoundTripInOrder)
{
    const std::vector<std::pair<TaskShape, QString>> expected = {
        {TaskShape::checkboxList, QStringLiteral("checkbox-list")},
        {TaskShape::headerReport, QStringLiteral("header-report")},
        {TaskShape::taggedLines, QStringLiteral("tagged-lines")},
        {TaskShape::plan, QStringLiteral("plan")},
        {TaskShape::pattern, QStringLiteral("pattern")},
    };
    const auto all = allCases<TaskShape>();
    // The size check has to end the test, since the loop below uses positions of expected to index
    // all. An enum value added without a table row fails here.
    ASSERT_EQ(all.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(all[i], expected[i].first);
        EXPECT_EQ(toRaw(expected[i].first), expected[i].second);
        EXPECT_EQ(fromRaw<TaskShape>(expected[i].second), expected[i].first);
    }
    // Reading back is exact: a capital, a space for the hyphen, the C++ spelling, empty text and a
    // trailing space each give nullopt, not the nearest value.
    for (const char* bad : {"Plan", "checkbox list", "checkboxList", "", "plan "})
        EXPECT_EQ(fromRaw<TaskShape>(QString::fromUtf8(bad)), std::nullopt) << bad;
}

TEST(WellKnownFile, KindsNamesAndDescriptions)
{
    struct Case {
        WellKnownFile file;
        QString raw;
        QStringList names;
        QString shape;
    };
    const std::vector<Case> cases = {
        {WellKnownFile::plan, "plan", {"PLAN.md"}, "Plan: phases and their items"},
        {WellKnownFile::bugs, "bugs", {"BUGS.md", "ISSUES.md"}, "Bugs"},
        {WellKnownFile::todo, "todo", {"TODO.md", "TODOS.md"}, "Tasks"},
        {WellKnownFile::ideas, "ideas", {"IDEAS.md"}, "Ideas"},
        {WellKnownFile::tests, "tests", {"TESTING.md", "TESTS.md", "TEST.md"}, "Tests"},
    };
    const auto all = allCases<WellKnownFile>();
    ASSERT_EQ(all.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(all[i], c.file);
        EXPECT_EQ(toRaw(c.file), c.raw);
        EXPECT_EQ(fromRaw<WellKnownFile>(c.raw), c.file);
        EXPECT_EQ(names(c.file), c.names);
        EXPECT_EQ(shape(c.file), c.shape);
        // Alternative names count as much as the first one, so for bugs both some/dir/BUGS.md and
        // some/dir/ISSUES.md have to match.
        for (const QString& name : c.names)
            EXPECT_TRUE(matches(c.file, QStringLiteral("some/dir/") + name));
    }
    EXPECT_EQ(fromRaw<WellKnownFile>(u"Plan"), std::nullopt);
    EXPECT_EQ(fromRaw<WellKnownFile>(u"test"), std::nullopt);
}

TEST(WellKnownFile, NamedComparesTheFileNameIgnoringAsciiCaseOnly)
{
    const QStringList& tests = names(WellKnownFile::tests);
    struct Case {
        QString path;
        QStringList names;
        bool named;
    };
    // The part after the last slash is compared as a whole. So a/b/c/Test.MD is named by TEST.md,
    // while notes/TESTING.md/ has nothing after its last slash and TESTING.md.bak is a longer
    // name. An empty name list matches nothing.
    const std::vector<Case> cases = {
        {"notes/testing.md", tests, true},
        {"TESTING.md", tests, true},
        {"a/b/c/Test.MD", tests, true},
        {"notes/TESTING.md.bak", tests, false},
        {"TESTING", tests, false},
        {"notes/TESTING.md/", tests, false},
        {"TESTING.md/notes", tests, false},
        {"", tests, false},
        {"notes/TESTING.md", {}, false},
        // Only ASCII letters fold: a non-ASCII letter's case counts.
        {s(u"dir/\u00DCBER.md"), {s(u"\u00FCber.md")}, false},
        {s(u"dir/\u00FCBER.md"), {s(u"\u00FCber.md")}, true},
        // Names are compared exactly otherwise: composed and decomposed forms differ.
        {s(u"u\u0308ber.md"), {s(u"\u00FCber.md")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isNamed(c.path, c.names), c.named) << c.path.toStdString();
    EXPECT_TRUE(matches(WellKnownFile::bugs, u"x/issues.md"));
    EXPECT_FALSE(matches(WellKnownFile::bugs, u"x/TODO.md"));
}
