#pragma once

#include "Paths/RootPath.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// A hidden health check of a project: the project and the check's text.
struct HiddenHealthKey {
    RootPath project;
    QString check;

    bool operator==(const HiddenHealthKey&) const = default;
};

inline size_t qHash(const HiddenHealthKey& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.project.root, key.project.path, key.check);
}

}  // namespace quorlen
