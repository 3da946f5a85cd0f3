#include "Scan/Sha256.h"

#include <openssl/evp.h>

namespace quorlen {

namespace {

// The digest's implementation, looked up once: naming it on each call (EVP_sha256()) looks it
// up again each time, which costs about as much as hashing a small file.
const EVP_MD* sha256Digest()
{
    static const EVP_MD* const digest = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
        return fetched != nullptr ? fetched : EVP_sha256();
    }();
    return digest;
}

}  // namespace

QByteArray sha256(QByteArrayView bytes)
{
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), std::size_t(bytes.size()),
                   reinterpret_cast<unsigned char*>(digest.data()), &size, sha256Digest(),
                   nullptr) != 1 ||
        size != 32)
        qFatal("SHA-256 digest failed");
    return digest;
}

}  // namespace quorlen
