/*
 * Turns plan phases into JSON objects and back, one at a time or as an array whose order is kept,
 * and reports malformed input as a decoding error.
 */
#include "Store/PlanPhaseRecord.h"

namespace quorlen {

JsonValue PlanPhaseRecord::toJson() const
{
    // These keys must stay the same as the ones fromJson looks up, or stored phases no longer read
    // back.
    return JsonValue(JsonValue::Object{{QStringLiteral("name"), name},
                                       {QStringLiteral("line"), line},
                                       {QStringLiteral("done"), done},
                                       {QStringLiteral("total"), total}});
}

std::expected<PlanPhaseRecord, DatabaseError> PlanPhaseRecord::fromJson(const JsonValue& json)
{
    auto name = json[QStringLiteral("name")].toString();
    auto line = json[QStringLiteral("line")].toInt64();
    auto done = json[QStringLiteral("done")].toInt64();
    auto total = json[QStringLiteral("total")].toInt64();
    // Tests presence, not value: a phase with done 0 and total 0 still reads.
    if (!name || !line || !done || !total)
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("plan phase: a member is missing")));
    // Filled by position, so the order must follow the struct's fields; swapping two of the
    // integers would still compile.
    return PlanPhaseRecord{*name, *line, *done, *total};
}

JsonValue PlanPhaseRecord::toJson(const std::vector<PlanPhaseRecord>& phases)
{
    JsonValue::Array array;
    array.reserve(phases.size());
    for (const PlanPhaseRecord& phase : phases) array.push_back(phase.toJson());
    return JsonValue(std::move(array));
}

std::expected<std::vector<PlanPhaseRecord>, DatabaseError> PlanPhaseRecord::listFromJson(
    const JsonValue& json)
{
    const JsonValue::Array* array = json.array();
    if (!array)
        return std::unexpected(DatabaseError::decoding(QStringLiteral("plan: not an array")));
    std::vector<PlanPhaseRecord> phases;
    phases.reserve(array->size());
    for (const JsonValue& element : *array) {
        auto phase = fromJson(element);
        // One bad element fails the whole list, and the phases already read are dropped.
        if (!phase) return std::unexpected(phase.error());
        phases.push_back(std::move(*phase));
    }
    return phases;
}

}  // namespace quorlen
