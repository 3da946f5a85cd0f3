#include "UserDatabase.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(UserDatabase, LoginShellFromTheUsersEntry)
{
    // Every system has an entry for root.
    const auto root = UserDatabase::loginShell(0);
    ASSERT_TRUE(root.has_value());
    EXPECT_TRUE(root->startsWith(u'/'));
    EXPECT_EQ(UserDatabase::loginShell(3'999'999'999u), std::nullopt);
}
