#pragma once

#include "Store/DatabaseError.h"
#include "Text/JsonValue.h"

#include <QString>

#include <expected>
#include <vector>

namespace quorlen {

// One phase of a plan file as the file row keeps it: its name, line, and counts of done and
// all items. Only ever stored nested, as an element of the file row's plan array.
struct PlanPhaseRecord {
    QString name;
    qint64 line = 0;
    qint64 done = 0;
    qint64 total = 0;

    JsonValue toJson() const;
    // All four members are required.
    static std::expected<PlanPhaseRecord, DatabaseError> fromJson(const JsonValue& json);
    static JsonValue toJson(const std::vector<PlanPhaseRecord>& phases);
    static std::expected<std::vector<PlanPhaseRecord>, DatabaseError> listFromJson(
        const JsonValue& json);

    bool operator==(const PlanPhaseRecord&) const = default;
};

}  // namespace quorlen
