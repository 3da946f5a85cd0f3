#include "Store/Utf8KeySet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace quorlen;

// Keys added in any order, some more than once, are found by the number of their place among the
// distinct keys sorted, the same number for every copy; keys that were not added, and a key's
// prefix or extension, are not found.
TEST(Utf8KeySet, FindsEachDistinctKeyByOneNumberAndNothingElse)
{
    const std::string added[] = {
        "Release\x1fwrite the notes 12",
        "",
        "Release\x1fwrite the notes 1",
        "\xd0\x97\xd0\xb0\xd0\xbc\xd0\xb5\xd1\x82\xd0\xba\xd0\xb8",  // "Заметки"
        "Release\x1fwrite the notes 12",
        "{\"file\":\"TODO.md\",\"text\":\"send the invoice\"}",
        "",
    };
    Utf8KeySet keys;
    for (const std::string& key : added)
        keys.add(QByteArrayView(key.data(), qsizetype(key.size())));
    keys.seal();

    const std::set<std::string> distinct(std::begin(added), std::end(added));
    ASSERT_EQ(keys.size(), distinct.size());
    std::set<size_t> numbers;
    size_t expected = 0;
    for (const std::string& key : distinct) {
        const QByteArrayView view(key.data(), qsizetype(key.size()));
        const auto at = keys.find(view);
        ASSERT_TRUE(at.has_value()) << key;
        EXPECT_EQ(*at, expected++) << key;
        EXPECT_EQ(keys.at(*at), view);
        numbers.insert(*at);
    }
    EXPECT_EQ(numbers.size(), distinct.size());

    for (const char* absent :
         {"Release", "Release\x1fwrite the notes 123", "Release\x1fwrite", "zzz", "\xd0\x97"}) {
        EXPECT_FALSE(keys.find(QByteArrayView(absent)).has_value()) << absent;
    }
}

// A set with no keys finds nothing.
TEST(Utf8KeySet, AnEmptySetFindsNothing)
{
    Utf8KeySet keys;
    keys.seal();
    EXPECT_EQ(keys.size(), 0u);
    EXPECT_FALSE(keys.find("").has_value());
    EXPECT_FALSE(keys.find("a").has_value());
}
