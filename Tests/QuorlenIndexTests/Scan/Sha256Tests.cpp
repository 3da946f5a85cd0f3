#include "Scan/Sha256.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace quorlen;

// Files are told apart by their digest, so it must be the standard one for every size,
// including the empty file and sizes that end part-way through a block.
TEST(Sha256, IsTheStandardDigestForEverySize)
{
    EXPECT_EQ(sha256(QByteArrayView()).toHex(),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256("abc").toHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    for (const qsizetype size : {55, 56, 63, 64, 65, 4097, 1 << 20}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * 131 % 251);
        EXPECT_EQ(sha256(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256))
            << size;
    }
}
