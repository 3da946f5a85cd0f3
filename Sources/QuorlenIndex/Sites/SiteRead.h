#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace quorlen {

// The bytes of a file given by its path inside the watched folder; none when unreadable.
using ReadBytes = std::function<std::optional<QByteArray>(const QString& path)>;

}  // namespace quorlen
