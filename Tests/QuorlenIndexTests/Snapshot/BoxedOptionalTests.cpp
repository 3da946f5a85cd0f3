#include "Model/BoxedOptional.h"
#include "Snapshot/FileFocusFacts.h"

#include <gtest/gtest.h>

using namespace quorlen;

// It reads, writes, copies and compares as a std::optional does, at the size of a pointer.
TEST(BoxedOptional, BehavesAsAnOptionalAtThePriceOfAPointer)
{
    static_assert(sizeof(BoxedOptional<FileFocusFacts>) == sizeof(void*));
    BoxedOptional<FileFocusFacts> facts;
    EXPECT_FALSE(facts);
    EXPECT_TRUE(facts == std::nullopt);
    EXPECT_EQ(std::optional<FileFocusFacts>(facts), std::nullopt);

    facts = FileFocusFacts(QStringLiteral("app"), QStringLiteral("Web"), 2, std::nullopt, 3);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->title, QStringLiteral("app"));
    EXPECT_EQ(facts.value().nextLine, 3);

    // Copies are deep: changing one leaves the other.
    BoxedOptional<FileFocusFacts> copy = facts;
    EXPECT_TRUE(copy == facts);
    copy->open = 5;
    EXPECT_EQ(facts->open, 2);
    EXPECT_FALSE(copy == facts);
    EXPECT_TRUE(facts == std::optional<FileFocusFacts>(*facts));

    copy = std::optional<FileFocusFacts>();
    EXPECT_FALSE(copy);
    copy.emplace(QStringLiteral("b"), QString(), 1, std::nullopt, std::nullopt);
    EXPECT_EQ(copy->title, QStringLiteral("b"));
    copy.reset();
    EXPECT_TRUE(copy == BoxedOptional<FileFocusFacts>());
}
