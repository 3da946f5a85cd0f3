#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorlen {

// A file's bytes decoded to text, remembering the encoding so the file is written back the
// way it was read. This is the one place files become text.
struct TextFile {
    enum class Encoding { utf8, utf16LittleEndian, utf16BigEndian };

    // The decoded content. A UTF-8 byte-order mark stays in it as U+FEFF (so it is written
    // back); a UTF-16 one does not (the encoding writes it).
    QString text;
    Encoding encoding = Encoding::utf8;

    // None when the bytes are not text: a NUL byte without a UTF-16 mark, invalid UTF-8, or
    // UTF-16 the decoder refuses. No other encoding is guessed.
    static std::optional<TextFile> decode(QByteArrayView bytes);
    // The bytes of `newText` in this file's encoding; none when it cannot be encoded without loss.
    std::optional<QByteArray> encoded(const QString& newText) const;

    bool operator==(const TextFile&) const = default;
};

}  // namespace quorlen
