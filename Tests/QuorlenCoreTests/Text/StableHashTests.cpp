#include "Text/StableHash.h"

#include <QString>

#include <gtest/gtest.h>

using namespace quorlen;

TEST(StableHash, Fnv1aOverUtf8Bytes)
{
    struct Case {
        std::u16string_view text;
        quint64 hash;
    };
    const std::vector<Case> cases = {
        {u"", 0xcbf29ce484222325ULL},  // the offset basis itself
        {u"a", 0xaf63dc4c8601ec8cULL},
        {u"foobar", 0x85944171f73967e8ULL},
        {u"\n", 0xaf63c74c8601c8ddULL},
        {u"Buy milk\nCall Ana", 0x47ddfe139bd95486ULL},
        // No normalisation: composed and decomposed forms hash differently.
        {u"\u00E9", 0x0ac21707b7181e01ULL},
        {u"e\u0301", 0xc0c9d418ee802e1fULL},
        {u"\U0001F600", 0xfeff073875020288ULL},  // a surrogate pair is one four-byte scalar
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StableHash::fnv1a(QStringView(c.text.data(), qsizetype(c.text.size()))), c.hash)
            << QStringView(c.text.data(), qsizetype(c.text.size())).toString().toStdString();
    }
}
