/*
 * Checks how a file's path selects the format that reads its tasks. TaskFormat::resolve tries the
 * caller's custom formats first, then the built-in rows that are not switched off, and ends with a
 * fallback that reads tagged lines. Changelog names are recognised separately, and a custom format
 * that matches such a file takes it out of that group.
 */
#include "Parsers/TaskFormat.h"

#include <QString>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

TaskFormat custom(const char* glob, TaskShape shape, ItemKind kind = ItemKind::todo)
{
    return TaskFormat(Glob(QString::fromLatin1(glob)), shape, kind);
}

}  // namespace

// The order is part of the check, because the resolve table below picks its expected rows by
// index.
TEST(TaskFormat, BuiltInRowsInOrder)
{
    struct Row {
        QString glob;
        TaskShape shape;
        ItemKind kind;
        bool detects;
    };
    const std::vector<Row> rows = {
        {"PLAN.md", TaskShape::plan, ItemKind::todo, false},
        {"BUGS.md", TaskShape::checkboxList, ItemKind::bug, true},
        {"ISSUES.md", TaskShape::checkboxList, ItemKind::bug, true},
        {"TODO.md", TaskShape::checkboxList, ItemKind::todo, true},
        {"TODOS.md", TaskShape::checkboxList, ItemKind::todo, true},
        {"IDEAS.md", TaskShape::checkboxList, ItemKind::idea, true},
        {"TESTING.md", TaskShape::checkboxList, ItemKind::todo, true},
        {"TESTS.md", TaskShape::checkboxList, ItemKind::todo, true},
        {"TEST.md", TaskShape::checkboxList, ItemKind::todo, true},
    };
    const auto& builtIn = TaskFormat::builtIn();
    // Guards the indexing in the loop, which runs over the expected rows.
    ASSERT_EQ(builtIn.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(builtIn[i].glob.pattern, rows[i].glob);
        EXPECT_EQ(builtIn[i].reader, TaskFormat::Reader(rows[i].shape));
        EXPECT_EQ(builtIn[i].kind, rows[i].kind);
        EXPECT_EQ(builtIn[i].detectsHeaderReport, rows[i].detects);
    }
    EXPECT_EQ(TaskFormat::changelogNames(),
              (QStringList{"CHANGELOG.md", "CHANGES.md", "HISTORY.md"}));
    const TaskFormat fallback = TaskFormat::fallback();
    EXPECT_EQ(fallback.glob.pattern, "**");
    EXPECT_EQ(fallback.reader, TaskFormat::Reader(TaskShape::taggedLines));
    EXPECT_EQ(fallback.kind, ItemKind::todo);
    EXPECT_FALSE(fallback.detectsHeaderReport);
    // The checkbox shape does not turn on header report detection by itself. The built-in checkbox
    // rows have it, a custom format of the same shape does not.
    EXPECT_FALSE(custom("x", TaskShape::checkboxList).detectsHeaderReport);
}

TEST(TaskFormat, ResolveTable)
{
    const auto& builtIn = TaskFormat::builtIn();
    const TaskFormat fallback = TaskFormat::fallback();
    const TaskFormat customTodo = custom("TODO.md", TaskShape::taggedLines, ItemKind::idea);
    const TaskFormat firstTxt = custom("*.txt", TaskShape::checkboxList, ItemKind::bug);
    const TaskFormat secondTxt = custom("notes/*.txt", TaskShape::plan);
    struct Case {
        QString path;
        std::vector<TaskFormat> custom;
        QSet<WellKnownFile> off;
        TaskFormat expected;
    };
    const std::vector<Case> cases = {
        {"TODO.md", {}, {}, builtIn[3]},
        {"docs/todo.md", {}, {}, builtIn[3]},
        {"Todo.md", {}, {}, builtIn[3]},
        {"TODO.MD", {}, {}, builtIn[3]},
        {"ISSUES.md", {}, {}, builtIn[2]},
        {"PLAN.md", {}, {}, builtIn[0]},
        {"a/TESTS.md", {}, {}, builtIn[7]},
        {"notes.md", {}, {}, fallback},
        {"TODO.md.bak", {}, {}, fallback},
        {"TODOS.md", {}, {WellKnownFile::todo}, fallback},
        {"BUGS.md", {}, {WellKnownFile::todo}, builtIn[1]},
        {"TODO.md", {customTodo}, {WellKnownFile::todo}, customTodo},
        {"notes/a.txt", {firstTxt, secondTxt}, {}, firstTxt},
        {"notes/a.txt", {secondTxt, firstTxt}, {}, secondTxt},
        {"TODO.md/", {}, {}, builtIn[3]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(TaskFormat::resolve(c.path, c.custom, c.off), c.expected);
    }
}

TEST(TaskFormat, ResolveKeepsCustomPatterns)
{
    const auto pattern = LinePattern::make("(?<text>.+)");
    // The pattern is dereferenced below, so a failed compile has to end the test here.
    ASSERT_TRUE(pattern.has_value());
    const TaskFormat format(Glob("*.log"), *pattern, ItemKind::bug);
    const std::vector<TaskFormat> formats = {format};
    const TaskFormat resolved = TaskFormat::resolve(u"logs/x.log", formats, {});
    // Checked as fatal because std::get throws when the variant holds another type.
    ASSERT_TRUE(std::holds_alternative<LinePattern>(resolved.reader));
    EXPECT_EQ(std::get<LinePattern>(resolved.reader).source(), "(?<text>.+)");
}

TEST(TaskFormat, Changelogs)
{
    EXPECT_TRUE(TaskFormat::isChangelog(u"CHANGES.md", {}));
    EXPECT_TRUE(TaskFormat::isChangelog(u"changelog.md", {}));
    EXPECT_TRUE(TaskFormat::isChangelog(u"docs/History.MD", {}));
    EXPECT_FALSE(TaskFormat::isChangelog(u"CHANGELOG.txt", {}));
    // A custom format for CHANGES.md claims that one name; HISTORY.md is still treated as a
    // changelog.
    const std::vector<TaskFormat> formats = {custom("CHANGES.md", TaskShape::checkboxList)};
    EXPECT_FALSE(TaskFormat::isChangelog(u"CHANGES.md", formats));
    EXPECT_TRUE(TaskFormat::isChangelog(u"HISTORY.md", formats));
}
