#include "TextFile.h"

#include "Unicode.h"

#include <QStringDecoder>

namespace quorlen {

namespace {

// UTF-16 with strict checks: an odd byte count or an unpaired surrogate is refused rather
// than turned into replacement characters.
std::optional<QString> decodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    if (bytes.size() % 2 != 0) return std::nullopt;
    QString out(bytes.size() / 2, Qt::Uninitialized);
    char16_t* units = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 * i]);
        const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = littleEndian ? static_cast<char16_t>(lo | (hi << 8))
                                : static_cast<char16_t>((lo << 8) | hi);
    }
    if (Unicode::hasUnpairedSurrogate(out)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<TextFile> TextFile::decode(QByteArrayView bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        auto text = decodeUtf16(bytes.sliced(2), true);
        if (!text) return std::nullopt;
        return TextFile{std::move(*text), Encoding::utf16LittleEndian};
    }
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
        static_cast<unsigned char>(bytes[1]) == 0xFF) {
        auto text = decodeUtf16(bytes.sliced(2), false);
        if (!text) return std::nullopt;
        return TextFile{std::move(*text), Encoding::utf16BigEndian};
    }
    if (bytes.contains('\0')) return std::nullopt;
    // Keep a leading UTF-8 mark as U+FEFF so writing the text back restores it. Stateless:
    // a sequence cut off by the end of the bytes is an error, not state held back for more
    // input that never comes (which would drop the file's last bytes without a word).
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                     QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return TextFile{std::move(text), Encoding::utf8};
}

std::optional<QByteArray> TextFile::encoded(const QString& newText) const
{
    if (encoding == Encoding::utf8) return newText.toUtf8();
    if (Unicode::hasUnpairedSurrogate(newText)) return std::nullopt;
    const bool little = encoding == Encoding::utf16LittleEndian;
    QByteArray out;
    out.reserve(2 + newText.size() * 2);
    out.append(little ? "\xFF\xFE" : "\xFE\xFF", 2);
    for (QChar c : newText) {
        const char16_t u = c.unicode();
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        out.append(little ? lo : hi);
        out.append(little ? hi : lo);
    }
    return out;
}

}  // namespace quorlen
