#pragma once

#include "Paths/RootPath.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace quorlen {

// The newest change that undo would take back.
struct UndoableChange {
    qint64 change = 0;
    QString label;
    std::vector<RootPath> files;  // the file of each written row, in journal order
    QDateTime at;

    bool operator==(const UndoableChange&) const = default;
};

}  // namespace quorlen
