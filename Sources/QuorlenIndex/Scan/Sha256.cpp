#include "Scan/Sha256.h"

// The plain digest functions are marked deprecated in favour of the EVP interface, which is
// kept away from here on purpose: see below.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace quorlen {

// The plain digest keeps no state beyond its context. The EVP interface gives every thread
// that uses it an error queue, freed only when that thread ends: a pool thread that ends after
// the library has been cleaned up at exit leaves its queue behind. It also allocates two
// contexts per call, which the plain digest, as fast on these sizes, does not.
QByteArray sha256(QByteArrayView bytes)
{
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    SHA256_CTX context;
    if (SHA256_Init(&context) != 1 ||
        SHA256_Update(&context, bytes.data(), std::size_t(bytes.size())) != 1 ||
        SHA256_Final(reinterpret_cast<unsigned char*>(digest.data()), &context) != 1)
        qFatal("SHA-256 digest failed");
    return digest;
}

}  // namespace quorlen
