#pragma once

#include "Sites/HugoReport.h"

#include <QString>

#include <optional>

namespace quorlen {

// Why a new post was not made, as the new-post forms show it: one line, and the report of a
// hugo run that failed or could not start, which the form then shows instead of the line.
struct HugoError {
    QString line;
    std::optional<HugoReport> report = std::nullopt;

    bool operator==(const HugoError&) const = default;
};

}  // namespace quorlen
