/*
 * Checks the order of preference: the first shell unless absent or empty, then the second, finally
 * /bin/sh.
 */
#include "Sites/LoginShell.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(LoginShell, Choice)
{
    EXPECT_EQ(LoginShell::choose(QString("/bin/zsh"), QString("/bin/bash")), "/bin/zsh");
    EXPECT_EQ(LoginShell::choose(QString(""), QString("/bin/bash")), "/bin/bash");
    EXPECT_EQ(LoginShell::choose(std::nullopt, std::nullopt), "/bin/sh");
}
