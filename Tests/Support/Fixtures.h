#pragma once

#include <QString>
#include <QStringView>

namespace quorlen::support {

// The path of a file or folder under Tests/Fixtures, `relativePath` written with "/".
QString fixturePath(QStringView relativePath);

// A fixture file's contents as UTF-8 text; a missing file fails the test and reads as empty.
QString readFixture(QStringView relativePath);

}  // namespace quorlen::support
