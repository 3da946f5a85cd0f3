#pragma once

#include "Model/TriageChoice.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace quorlen {

// The three choice chips of a triage item, Plan, Later and Drop: the picked one filled, the
// recommended one outlined in the accent while nothing is picked. A click on any chip, the
// picked one included, hands its choice to `pick`; the owner decides what that means.
class TriageChips final : public QWidget {
public:
    using Pick = std::function<void(TriageChoice)>;

    TriageChips(std::optional<TriageChoice> picked, std::optional<TriageChoice> recommended,
                Pick pick, QWidget* parent = nullptr);

    // The chip of a choice; it is checked exactly when it is the picked one.
    QAbstractButton* chip(TriageChoice choice) const;

private:
    std::array<QAbstractButton*, 3> m_chips{};
};

}  // namespace quorlen
