#include "StableHash.h"

#include "Text/Utf8Bytes.h"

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
    // Encoded here without a buffer; a text with surrogates starts again from its first unit,
    // through Qt's encoder.
    if (!Utf8Bytes::forEach(text, [&](unsigned char byte) { feed(hash, byte); }))
        return encodedHash(text, basis);
    return hash;
}

}  // namespace quorlen::StableHash
