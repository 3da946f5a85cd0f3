#include "Open/PercentEncoding.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The text as written: `QString::fromUtf16` would take a leading U+FEFF for a byte-order mark.
QString text(const char16_t* units)
{
    return QStringView(units).toString();
}

TEST(PercentEncoding, DecodedKeepsEveryCharacterItStandsFor)
{
    const struct {
        const char16_t* given;
        std::optional<QString> decoded;
    } cases[] = {
        {u"a%20b+c", text(u"a b+c")},
        // A leading U+FEFF is a character of the value, escaped or written as it is.
        {u"%EF%BB%BFplan.md", text(u"\uFEFFplan.md")},
        {u"\uFEFFplan.md", text(u"\uFEFFplan.md")},
        {u"a%EF%BB%BF", text(u"a\uFEFF")},
        {u"%E2%9C%93", text(u"\u2713")},
        {u"%E2%9C", std::nullopt},  // the last sequence cut off
        {u"%FF", std::nullopt},
        {u"%G1", std::nullopt},
        {u"a%2", std::nullopt},
        {u"", QString()},
    };
    for (const auto& c : cases) {
        const QString encoded = text(c.given);
        EXPECT_EQ(PercentEncoding::decoded(encoded), c.decoded) << encoded.toStdString();
    }
    EXPECT_EQ(PercentEncoding::decoded(PercentEncoding::encoded(u"\uFEFFx y", {})),
              text(u"\uFEFFx y"));
}

}  // namespace
