/*
 * Converts link text to and from percent escapes by way of its UTF-8 bytes. Encoding looks at one
 * byte at a time and asks the caller's keep set about the ASCII ones. Decoding gathers plain runs
 * and escaped bytes in one buffer and turns it into text only at the end, because the bytes of one
 * character may be spread over several escapes.
 */
#include "Open/PercentEncoding.h"

#include <QByteArray>
#include <QStringDecoder>

namespace quorlen {

namespace {

bool isAsciiAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

QString PercentEncoding::encoded(QStringView text, QStringView keep)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The range test keeps a byte of a multi-byte character from matching a Latin-1 character
        // in the keep set; "é" always becomes %C3%A9.
        if (byte < 0x80 &&
            (isAsciiAlphanumeric(c) || keep.contains(QLatin1Char(static_cast<char>(byte))))) {
            out.append(QLatin1Char(static_cast<char>(byte)));
        } else {
            out.append(u'%');
            out.append(QLatin1Char(kHex[byte >> 4]));
            out.append(QLatin1Char(kHex[byte & 0xF]));
        }
    }
    return out;
}

std::optional<QString> PercentEncoding::decoded(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plain = 0;  // start of the run of text since the last escape
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        bytes.append(text.sliced(plain, i - plain).toUtf8());
        // Both digits must exist before they are read: in "a%4" the sign is at 1, and 1 + 2
        // reaches the size 3.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
        // The loop's own increment passes the second digit; after the escape in "%41b", i is 2 and
        // the next run starts at 3.
        plain = i + 1;
    }
    bytes.append(text.sliced(plain).toUtf8());
    // A leading U+FEFF is part of the value, not a byte-order mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString out = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return out;
}

}  // namespace quorlen
