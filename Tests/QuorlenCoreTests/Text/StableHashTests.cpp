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

// Pieces fed one after the other hash as the whole text, and every text hashes as its UTF-8
// bytes from Qt's encoder (lone surrogates included).
TEST(StableHash, Fnv1aContinuesOverPieces)
{
    const std::vector<std::u16string_view> pieces = {
        u"",       u"plain",   u"caf\u00E9 \u65E5\u672C", u"\U0001F600 x",
        u"\xD800", u"a\xDC00", u"\u07FF\u0800",
    };
    const auto view = [](std::u16string_view p) {
        return QStringView(p.data(), qsizetype(p.size()));
    };
    const auto bytesHash = [](QStringView text) {
        quint64 hash = StableHash::fnv1aBasis;
        for (const char byte : text.toUtf8()) {
            hash ^= static_cast<unsigned char>(byte);
            hash *= 0x100000001b3ULL;
        }
        return hash;
    };
    for (const auto a : pieces) {
        for (const auto b : pieces) {
            const QString whole = view(a).toString() + u'\n' + view(b).toString();
            const quint64 fed =
                StableHash::fnv1a(view(b), StableHash::fnv1a(u"\n", StableHash::fnv1a(view(a))));
            EXPECT_EQ(fed, StableHash::fnv1a(whole)) << whole.toStdString();
            EXPECT_EQ(StableHash::fnv1a(whole), bytesHash(whole)) << whole.toStdString();
        }
    }
}
