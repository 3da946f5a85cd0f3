#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorlen {

// The SHA-256 digest (32 bytes) of some bytes, through OpenSSL's libcrypto: every file a
// scan reads is hashed, and libcrypto is several times faster than QCryptographicHash here.
QByteArray sha256(QByteArrayView bytes);

}  // namespace quorlen
