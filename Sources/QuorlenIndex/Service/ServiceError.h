#pragma once

#include "Store/DatabaseError.h"

#include <QString>

namespace quorlen {

// Why an operation of the index service failed: the failure's own text, as it is shown for a
// folder that could not be opened.
struct ServiceError {
    QString description;

    static ServiceError from(const DatabaseError& error) { return {error.description()}; }

    bool operator==(const ServiceError&) const = default;
};

}  // namespace quorlen
