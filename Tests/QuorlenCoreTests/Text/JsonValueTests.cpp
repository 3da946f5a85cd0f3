/*
 * Checks a JSON value type in both directions: writing to compact bytes with sorted keys, and
 * parsing bytes back. Both steps return a result that may hold an error, so refusals are tested
 * along with successes. Further tests cover string escapes, integers too large for a signed type,
 * numbers JSON cannot express, and conversion from and to Qt's own JSON classes.
 */
#include "Text/JsonValue.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace quorlen;

TEST(JsonValue, WritesCanonicalCompactSortedText)
{
    const JsonValue value(JsonValue::Object{
        {QStringLiteral("zeta"), 1},
        {QStringLiteral("alpha"), JsonValue::Array{true, false, nullptr, "x"}},
        {QStringLiteral("path"), QStringLiteral("a/b \"q\" \\ \n\t\x01 caf\u00e9")},
        {QStringLiteral("half"), 0.5},
    });
    EXPECT_EQ(value.write().value(),
              QByteArray("{\"alpha\":[true,false,null,\"x\"],\"half\":0.5,"
                         "\"path\":\"a/b \\\"q\\\" \\\\ \\n\\t\\u0001 caf\xc3\xa9\",\"zeta\":1}"));
    EXPECT_EQ(JsonValue("a/b").write({.escapeSlashes = true}).value(), QByteArray("\"a\\/b\""));
}

// Escapes at either end of a string, side by side, or making up all of it, with plain runs
// between them.
TEST(JsonValue, EscapesAtAnyPlaceOfAString)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QString(), "\"\""},
        {QStringLiteral("\"a"), "\"\\\"a\""},
        {QStringLiteral("a\\"), "\"a\\\\\""},
        {QStringLiteral("\n\r\b\f"), "\"\\n\\r\\b\\f\""},
        {QStringLiteral("x\x1fy\x7f/z"), "\"x\\u001fy\x7f\\/z\""},
        {QStringLiteral("//"), "\"\\/\\/\""},
        {QStringLiteral("caf\u00e9\t"), "\"caf\xc3\xa9\\t\""},
    };
    for (const auto& [text, written] : cases)
        EXPECT_EQ(JsonValue(text).write({.escapeSlashes = true}).value(), written)
            << text.toStdString();
    EXPECT_EQ(JsonValue(QStringLiteral("//a/")).write().value(), QByteArray("\"//a/\""));
}

TEST(JsonValue, KeepsUnsigned64BitIntegersExact)
{
    // This is 18446744073709551609. A double has 53 bits of precision and would round it, so the
    // exact digits prove that it is held as an integer.
    const quint64 big = std::numeric_limits<quint64>::max() - 6;  // above 2^63
    const JsonValue value(JsonValue::Object{{QStringLiteral("neighbours"), big}});
    const QByteArray text = value.write().value();
    EXPECT_EQ(text, QByteArray("{\"neighbours\":18446744073709551609}"));
    const JsonValue back = JsonValue::parse(text).value();
    EXPECT_EQ(back[QStringLiteral("neighbours")].toUInt64(), big);
    // A value too large for the signed type gives nothing instead of wrapping round to a negative
    // number.
    EXPECT_EQ(back[QStringLiteral("neighbours")].toInt64(), std::nullopt);
    EXPECT_EQ(back.write().value(), text);
}

TEST(JsonValue, RefusesNonFiniteNumbers)
{
    // JSON has no notation for infinity or NaN. One such number inside an array makes the whole
    // write fail, even though the 1 before it is fine.
    for (double d :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        const JsonValue value(JsonValue::Array{1, d});
        EXPECT_FALSE(value.write().has_value());
    }
}

TEST(JsonValue, ParsesAndRejects)
{
    const auto parsed =
        JsonValue::parse(R"( {"a": [1, -2.5e3, "\u00e9\ud83d\ude00\/"], "b": {}} )");
    ASSERT_TRUE(parsed.has_value()) << parsed.error().toStdString();
    ASSERT_TRUE((*parsed)[QStringLiteral("a")].array());
    // The exponent is applied, so -2.5e3 reads as -2500. In the string next to it, the two
    // surrogate escapes join into a single emoji and \/ becomes a plain slash.
    EXPECT_EQ((*parsed)[QStringLiteral("a")].array()->at(1).toDouble(), -2500.0);
    EXPECT_EQ((*parsed)[QStringLiteral("a")].array()->at(2).toString(),
              QStringView(u"\u00e9\U0001F600/").toString());
    // Looking up an absent key gives a null value, not an error.
    EXPECT_TRUE((*parsed)[QStringLiteral("missing")].isNull());
    // Among these are a trailing comma, a leading zero, a second value after the first, an unknown
    // escape and a minus sign without digits.
    for (const char* bad :
         {"", "{", "[1,]", "{\"a\" 1}", "01", "\"unterminated", "tru", "1 2", "\"\\x\"", "-"}) {
        EXPECT_FALSE(JsonValue::parse(bad).has_value()) << bad;
    }
}

// Strings read whole when they hold no escape, and byte by byte from their first escape on;
// either way they give the same text.
TEST(JsonValue, ReadsStringsWithAndWithoutEscapes)
{
    struct Case {
        const char* json;
        QString text;
    };
    const Case cases[] = {
        {R"("plain text")", QStringLiteral("plain text")},
        {R"("grüße 🚀")", QString::fromUtf8("grüße 🚀")},
        {R"("\nstart")", QStringLiteral("\nstart")},
        {R"("mid\"dle")", QStringLiteral("mid\"dle")},
        {R"("end\\")", QStringLiteral("end\\")},
        {R"("a\/b\tc\u00e9d")", QString::fromUtf8("a/b\tcéd")},
    };
    for (const Case& c : cases) {
        const auto parsed = JsonValue::parse(c.json);
        ASSERT_TRUE(parsed.has_value()) << c.json;
        EXPECT_EQ(parsed->toString(), c.text) << c.json;
    }
    // An empty string is still a string: toString must return a value that is empty, not the
    // missing value it would give for another type.
    const auto empty = JsonValue::parse(R"("")");
    ASSERT_TRUE(empty.has_value() && empty->toString());
    EXPECT_TRUE(empty->toString()->isEmpty());
    // A raw control byte and a missing end quote are each tried without an escape and after one,
    // so both ways of reading have to refuse them.
    for (const char* bad : {"\"plain", "\"ctrl\x01\"", "\"after\\n\x02\"", "\"after\\n"})
        EXPECT_FALSE(JsonValue::parse(bad).has_value()) << bad;
}

TEST(JsonValue, ConvertsFromAndToQt)
{
    const QJsonObject object =
        QJsonDocument::fromJson(R"({"n":3,"f":1.25,"s":"x","l":[null]})").object();
    // The whole number must come through as 3 and the nested null must survive, and converting
    // back has to give an object equal to the first.
    const JsonValue value = JsonValue::fromQt(object);
    EXPECT_EQ(value.write().value(), QByteArray(R"({"f":1.25,"l":[null],"n":3,"s":"x"})"));
    EXPECT_EQ(value.toQt().toObject(), object);
}
