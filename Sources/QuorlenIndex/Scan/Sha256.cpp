#include "Scan/Sha256.h"

#include <openssl/evp.h>

namespace quorlen {

QByteArray sha256(QByteArrayView bytes)
{
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), std::size_t(bytes.size()),
                   reinterpret_cast<unsigned char*>(digest.data()), &size, EVP_sha256(),
                   nullptr) != 1 ||
        size != 32)
        qFatal("SHA-256 digest failed");
    return digest;
}

}  // namespace quorlen
