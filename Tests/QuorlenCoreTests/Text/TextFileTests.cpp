/*
 * Checks that a file is either read without loss or refused. TextFile::decode picks the encoding
 * from the byte order mark, falls back to UTF-8, and gives nothing for bytes that are not valid
 * text; encoded writes a text in the encoding of its file. The tests fix which bytes are accepted,
 * then send accepted ones back, directly and through TextLines, and expect the same bytes.
 */
#include "Text/TextFile.h"
#include "Text/TextLines.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using Encoding = TextFile::Encoding;

namespace {
// Takes numbers rather than a string literal, so zero bytes can stand anywhere in the input.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray out;
    for (unsigned char c : list) out.append(static_cast<char>(c));
    return out;
}
}  // namespace

TEST(TextFile, Decodes)
{
    struct Case {
        const char* name;
        QByteArray input;
        std::optional<TextFile> expected;
    };
    // A UTF-8 mark stays in the text as U+FEFF, whereas a UTF-16 mark is dropped from it and
    // remembered only by the encoding. Zero bytes are refused in UTF-8 but are ordinary content
    // after a UTF-16 mark.
    const std::vector<Case> cases = {
        {"empty", QByteArray(), TextFile{QString(), Encoding::utf8}},
        {"plain", QByteArray("a\r\nb"), TextFile{QStringLiteral("a\r\nb"), Encoding::utf8}},
        {"utf-8 mark kept", bytes({0xEF, 0xBB, 0xBF, 'x'}),
         TextFile{s(u"\uFEFFx"), Encoding::utf8}},
        {"utf-16le mark alone", bytes({0xFF, 0xFE}),
         TextFile{QString(), Encoding::utf16LittleEndian}},
        {"utf-16le", bytes({0xFF, 0xFE, 'h', 0, 0xE9, 0}),
         TextFile{s(u"h\u00E9"), Encoding::utf16LittleEndian}},
        {"utf-16be", bytes({0xFE, 0xFF, 0, 'h', 0xD8, 0x3D, 0xDE, 0x00}),
         TextFile{s(u"h\U0001F600"), Encoding::utf16BigEndian}},
        {"utf-32le mark reads as utf-16le", bytes({0xFF, 0xFE, 0, 0, 'a', 0}),
         TextFile{QString(QChar(0)) + QLatin1Char('a'), Encoding::utf16LittleEndian}},
        {"single FF", bytes({0xFF}), std::nullopt},
        {"nul byte", bytes({'a', 0, 'b'}), std::nullopt},
        {"utf-16 without mark", bytes({'a', 0, 'b', 0}), std::nullopt},
        {"invalid utf-8", bytes({'a', 0xC0, 0xAF}), std::nullopt},
        {"utf-8 surrogate", bytes({0xED, 0xA0, 0x80}), std::nullopt},
        {"odd utf-16", bytes({0xFF, 0xFE, 'a', 0, 'b'}), std::nullopt},
        {"lone surrogate utf-16", bytes({0xFF, 0xFE, 0x00, 0xD8, 'a', 0}), std::nullopt},
        // A sequence cut off by the end of the file is not text either; it must not be
        // dropped silently as if the file ended before it.
        {"latin-1 e acute at the end", bytes({'c', 'a', 'f', 0xE9}), std::nullopt},
        {"three of four bytes at the end", bytes({'a', 0xF0, 0x9F, 0x98}), std::nullopt},
        {"two of three bytes alone", bytes({0xE2, 0x82}), std::nullopt},
        {"lead byte after a mark", bytes({0xEF, 0xBB, 0xBF, 0xC3}), std::nullopt},
        {"complete sequence at the end", bytes({'a', 0xF0, 0x9F, 0x98, 0x80}),
         TextFile{s(u"a\U0001F600"), Encoding::utf8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFile::decode(c.input), c.expected) << c.name;
    }
}

TEST(TextFile, RoundTripsBytesThroughTextLines)
{
    const std::vector<QByteArray> files = {
        bytes({0xEF, 0xBB, 0xBF, '#', ' ', 'T', '\r', '\n', '-', ' ', 'x', '\r', '\n'}),
        QByteArray("no mark\nlast line"),
        bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0x3D, 0xD8, 0x00, 0xDE}),
        bytes({0xFE, 0xFF, 0, 'a', 0, '\n'}),
    };
    for (const QByteArray& file : files) {
        const auto decoded = TextFile::decode(file);
        // Stops the test here if a file is refused, since the lines below read the decoded value.
        ASSERT_TRUE(decoded.has_value());
        const TextLines lines(decoded->text);
        EXPECT_EQ(decoded->encoded(lines.text()), file);
    }
}

TEST(TextFile, EncodingRefusesLoss)
{
    // Only the encoding of the file matters here: encoded writes the text it is given, not the one
    // the file holds.
    const TextFile utf16{QString(), Encoding::utf16LittleEndian};
    QString lone;
    lone.append(QChar(0xD800));
    // Half a surrogate pair has no valid encoding, so the result is nothing rather than a
    // replacement character.
    EXPECT_EQ(utf16.encoded(lone), std::nullopt);
    EXPECT_EQ(utf16.encoded(QStringLiteral("A")), bytes({0xFF, 0xFE, 'A', 0}));
    // In UTF-8 the mark is written because the text starts with it; in UTF-16 above it is added
    // although the text has none.
    EXPECT_EQ((TextFile{QString(), Encoding::utf8}.encoded(s(u"\uFEFFa"))),
              bytes({0xEF, 0xBB, 0xBF, 'a'}));
}

// Whatever decodes must encode back to exactly the same bytes: every prefix of a few
// multi-byte texts (so every way a sequence can be cut), each byte value on its own, and
// pairs of a lead byte with each continuation.
TEST(TextFile, DecodingThenEncodingNeverChangesAByte)
{
    std::vector<QByteArray> inputs;
    const std::vector<QByteArray> texts = {
        QByteArray("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 z"),
        bytes({0xEF, 0xBB, 0xBF, 0xE2, 0x82, 0xAC, '\n', 0xF4, 0x8F, 0xBF, 0xBF}),
        bytes({0xFF, 0xFE, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE}),
        bytes({0xFE, 0xFF, 0, 'a', 0xD8, 0x3D, 0xDE, 0x00}),
    };
    for (const QByteArray& text : texts) {
        // The cut at 0 gives an empty file, and a cut after one byte of a UTF-16 mark leaves a
        // single FF or FE.
        for (qsizetype n = 0; n <= text.size(); ++n) inputs.push_back(text.first(n));
    }
    for (int b = 1; b < 256; ++b) {
        inputs.push_back(QByteArray(1, static_cast<char>(b)));
        inputs.push_back(QByteArray("x") + static_cast<char>(b));
        // 80 and BF are the lowest and highest continuation bytes; 9F and A0 lie on either side of
        // the limit that UTF-8 sets for the byte after ED or E0.
        for (int c : {0x80, 0x9F, 0xA0, 0xBF}) {
            inputs.push_back(bytes({static_cast<unsigned char>(b), static_cast<unsigned char>(c)}));
        }
    }
    for (const QByteArray& input : inputs) {
        const auto decoded = TextFile::decode(input);
        // Refusal is a valid answer here; the rule binds only what was accepted. FF alone is
        // skipped, while FF FE decodes to an empty text and must still come back as FF FE.
        if (!decoded) continue;
        EXPECT_EQ(decoded->encoded(decoded->text), input) << input.toHex(' ').toStdString();
    }
}
