/*
 * Checks how text is escaped for a quoted string that must stay on one line: one table is run both
 * ways, through escaped and back through unescaped, and a second covers escapes that are checked
 * for reading only.
 */
#include "Text/QuotedText.h"

#include <gtest/gtest.h>

using namespace quorlen;

TEST(QuotedText, EscapesKeepTheValueOnOneLine)
{
    const struct {
        QString text;
        QString escaped;
    } cases[] = {
        {"plain caf\u00e9", "plain caf\u00e9"},
        {"C:\\temp", "C:\\\\temp"},
        {"Say \"hi\"", "Say \\\"hi\\\""},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {QString::fromUtf16(u"x\u0001\u007f\u0085\u2028\u2029y"),
         "x\\u0001\\u007F\\u0085\\u2028\\u2029y"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedText::escaped(c.text), c.escaped) << c.text.toStdString();
        EXPECT_EQ(QuotedText::unescaped(c.escaped), c.text) << c.escaped.toStdString();
    }
}

TEST(QuotedText, ReadsYamlAndTomlEscapes)
{
    // The last row holds what can't be read: \x4 has one hex digit instead of two, D800 is half a
    // surrogate pair, 110000 lies past the last code point 10FFFF, and the final backslash has
    // nothing after it.
    const struct {
        QString inside;
        QString read;
    } cases[] = {
        {"\\/ \\0 \\e \\N \\_ \\ ",
         QString("/ ") + QChar(0) + QString::fromUtf16(u" \u001b \u0085 \u00a0  ")},
        {"\\x41\\u00e9\\U0001F600", QString::fromUtf16(u"A\u00e9\U0001F600")},
        // Escapes that name nothing stay as written.
        {"\\q \\x4 \\uD800 \\U00110000 end\\", "\\q \\x4 \\uD800 \\U00110000 end\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedText::unescaped(c.inside), c.read) << c.inside.toStdString();
}
