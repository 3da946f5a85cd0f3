#pragma once

#include "Paths/RootPath.h"

#include <QDateTime>
#include <QString>

namespace quorlen {

// A journal row left interrupted: the file holds neither version. Offered to the user, who
// restores the earlier bytes or keeps the file as it is.
struct InterruptedWrite {
    qint64 id = 0;
    RootPath file;
    QString label;
    QDateTime at;

    bool operator==(const InterruptedWrite&) const = default;
};

}  // namespace quorlen
