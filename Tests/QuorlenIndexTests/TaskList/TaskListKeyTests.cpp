#include "TaskList/TaskListKey.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quorlen;

TEST(TaskListKey, HashesAgreeWithEquality)
{
    // Keys that differ in one part only, among them where a text starts and no heading against
    // an empty one.
    const std::vector<TaskListKey> keys{
        {{"R", "a.md"}, "call Ann", std::nullopt},   {{"R", "a.md"}, "call Ann", QString()},
        {{"R", "a.md"}, "call Ann", QString("Now")}, {{"R", "a.md"}, "call Bob", std::nullopt},
        {{"Ra", ".md"}, "call Ann", std::nullopt},   {{"R", "b.md"}, "call Ann", std::nullopt},
    };
    for (const size_t seed : {size_t(0), size_t(1), size_t(0x9e3779b9)}) {
        for (const TaskListKey& key : keys) {
            TaskListKey copy = key;
            copy.text = QString(key.text.data(), key.text.size());  // other storage
            EXPECT_EQ(qHash(copy, seed), qHash(key, seed));
        }
    }
    QSet<TaskListKey> set(keys.begin(), keys.end());
    EXPECT_EQ(set.size(), qsizetype(keys.size()));
    for (const TaskListKey& key : keys) EXPECT_TRUE(set.contains(key));
    set.insert(keys.front());
    EXPECT_EQ(set.size(), qsizetype(keys.size()));
}
