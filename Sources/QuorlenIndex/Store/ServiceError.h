#pragma once

#include "Store/DatabaseError.h"

#include <QString>

#include <expected>
#include <utility>

namespace quorlen {

// Why an operation of the index service failed: the failure's own text, as it is shown for a
// folder that could not be opened.
struct ServiceError {
    QString description;

    static ServiceError from(const DatabaseError& error) { return {error.description()}; }

    bool operator==(const ServiceError&) const = default;
};

// A store read's result with its failure as the service's error.
template <class T>
std::expected<T, ServiceError> serviceResult(std::expected<T, DatabaseError> value)
{
    if (!value) return std::unexpected(ServiceError::from(value.error()));
    return std::move(*value);
}

}  // namespace quorlen
