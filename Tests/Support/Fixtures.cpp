/*
 * Finds fixtures under a folder fixed at compile time by QUORLEN_FIXTURES_DIR.
 */
#include "Support/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace quorlen::support {

QString fixturePath(QStringView relativePath)
{
    return QStringLiteral(QUORLEN_FIXTURES_DIR "/") + relativePath.toString();
}

QString readFixture(QStringView relativePath)
{
    // Opened without the Text flag, so CRLF line ends reach the test unchanged.
    QFile file(fixturePath(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << relativePath.toString().toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace quorlen::support
