#include "StableHash.h"

#include <QByteArray>

namespace quorlen::StableHash {

quint64 fnv1a(QStringView text)
{
    constexpr quint64 offsetBasis = 0xcbf29ce484222325ULL;
    constexpr quint64 prime = 0x100000001b3ULL;
    quint64 hash = offsetBasis;
    const QByteArray bytes = text.toUtf8();
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= prime;  // unsigned arithmetic keeps the low 64 bits
    }
    return hash;
}

}  // namespace quorlen::StableHash
