#pragma once

#include <QChar>
#include <QStringView>

namespace quorlen::Utf8Bytes {

// Calls `put` with each byte of the UTF-8 of `text`, one unit at a time and with no buffer,
// and returns true. Returns false at the first surrogate, having emitted the bytes before it:
// the caller then goes through Qt's encoder, which decides what a lone one becomes.
template <class Put>
bool forEach(QStringView text, Put&& put)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            put(static_cast<unsigned char>(u));
        } else if (u < 0x800) {
            put(static_cast<unsigned char>(0xC0 | (u >> 6)));
            put(static_cast<unsigned char>(0x80 | (u & 0x3F)));
        } else if (!c.isSurrogate()) {
            put(static_cast<unsigned char>(0xE0 | (u >> 12)));
            put(static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F)));
            put(static_cast<unsigned char>(0x80 | (u & 0x3F)));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace quorlen::Utf8Bytes
