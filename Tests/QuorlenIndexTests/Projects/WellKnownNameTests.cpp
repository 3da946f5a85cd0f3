#include "Model/WellKnownFile.h"
#include "Parsers/TaskFormat.h"
#include "Projects/ProjectDetector.h"
#include "TaskList/ShowFile.h"

#include <gtest/gtest.h>

using namespace quorlen;

// Every place that knows a plan file by its name uses the one rule: the file name (after the
// last "/") equals "PLAN.md" with ASCII letters compared without case, every other unit exactly.
TEST(WellKnownNames, PlanFileEverywhere)
{
    const struct {
        QString path;
        bool plan;
    } cases[] = {
        {QStringLiteral("PLAN.md"), true},
        {QStringLiteral("docs/plan.md"), true},
        {QStringLiteral("a/b/Plan.MD"), true},
        {QStringLiteral("PLAN.md.bak"), false},
        {QStringLiteral("PLANS.md"), false},
        {QStringLiteral("PLAN.md/notes.md"), false},
        // Only ASCII letters fold: a full-width P is another letter.
        {QString::fromUtf16(u"\uFF30LAN.md"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(isNamed(c.path, names(WellKnownFile::plan)), c.plan);
        EXPECT_EQ(matches(ShowFile::plan, c.path), c.plan);
        const TaskFormat format = TaskFormat::resolve(c.path, {}, {});
        EXPECT_EQ(format.reader == TaskFormat::Reader(TaskShape::plan), c.plan);

        const qsizetype slash = c.path.lastIndexOf(u'/');
        FolderRecord folder;
        folder.rootID = QStringLiteral("R");
        folder.path = slash < 0 ? QString() : c.path.first(slash);
        folder.markers = {c.path.sliced(slash + 1)};
        const auto suggested =
            ProjectDetector::suggestions(QStringLiteral("R"), {folder}, {}, {}, {});
        EXPECT_EQ(!suggested.empty(), c.plan);
    }
    // The tests and bugs filters follow the same rule.
    EXPECT_TRUE(matches(ShowFile::tests, u"x/testing.MD"));
    EXPECT_TRUE(matches(ShowFile::bugs, u"Issues.md"));
    EXPECT_FALSE(matches(ShowFile::bugs, QString::fromUtf16(u"\u0130SSUES.md")));
}
