#pragma once

#include "Clipboard/CopyMarker.h"
#include "Model/TriageChoice.h"
#include "Model/TriageListItem.h"

#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <vector>

namespace quorlen {

// A batch of findings a coding-agent session hands over to be sorted into the plan, later or
// dropped: a copy whose marker line has the kind "Triage", with numbered items that may carry a
// parenthesised tail of reasons and the agent's recommended choice.
struct TriageList {
    using Item = TriageListItem;
    // Decisions by an item's position in `items`, counted from 0.
    using Decisions = std::map<qsizetype, TriageChoice>;

    CopyMarker marker;
    QString caption;  // the marker line, trimmed
    std::optional<QString> title;
    std::vector<Item> items;  // never empty

    static inline const QString kind = QStringLiteral("Triage");

    static std::optional<TriageList> parse(QStringView text);
    // "<number>. <Plan|Later|Drop>" for each decided item, in item order, one per line.
    QString summary(const Decisions& decisions) const;

    bool operator==(const TriageList&) const = default;
};

}  // namespace quorlen
