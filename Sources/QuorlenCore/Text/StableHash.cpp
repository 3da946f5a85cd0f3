#include "StableHash.h"

#include <QByteArray>

namespace quorlen::StableHash {

namespace {

constexpr quint64 prime = 0x100000001b3ULL;

void feed(quint64& hash, unsigned byte)
{
    hash ^= byte;
    hash *= prime;  // unsigned arithmetic keeps the low 64 bits
}

quint64 encodedHash(QStringView text, quint64 hash)
{
    const QByteArray bytes = text.toUtf8();
    for (const char byte : bytes) feed(hash, static_cast<unsigned char>(byte));
    return hash;
}

}  // namespace

quint64 fnv1a(QStringView text, quint64 hash)
{
    const quint64 basis = hash;
    // Units outside the surrogates are encoded here, without a buffer; a text with surrogates
    // goes through Qt's encoder, which also decides what a lone one becomes.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            feed(hash, u);
        } else if (u < 0x800) {
            feed(hash, 0xC0 | (u >> 6));
            feed(hash, 0x80 | (u & 0x3F));
        } else if (!c.isSurrogate()) {
            feed(hash, 0xE0 | (u >> 12));
            feed(hash, 0x80 | ((u >> 6) & 0x3F));
            feed(hash, 0x80 | (u & 0x3F));
        } else {
            // Start again from the text's first unit, through the encoder.
            return encodedHash(text, basis);
        }
    }
    return hash;
}

}  // namespace quorlen::StableHash
