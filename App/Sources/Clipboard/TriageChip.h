#pragma once

#include "Model/TriageChoice.h"
#include "Panel/Clickable.h"
#include "Panel/Palette.h"

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// One of a triage item's three choice chips, Plan, Later or Drop, each its own child of the
// chip flow that wraps them with the item's note control. The picked chip is filled; while
// nothing is picked the recommended one is outlined in the accent. A click on any chip, the
// picked one included, hands its choice on; the owner decides what that means.
class TriageChip final : public Clickable {
    Q_OBJECT

public:
    struct State {
        bool on = false;           // the picked choice
        bool recommended = false;  // nothing is picked and this is the recommended choice
        bool operator==(const State&) const = default;
    };
    struct Colours {
        Palette::Name text = Palette::Name::dim;
        std::optional<Palette::Name> fill;
        double fillOpacity = 1;
        std::optional<Palette::Name> border;
        bool operator==(const Colours&) const = default;
    };
    using Pick = std::function<void(TriageChoice)>;

    static State state(TriageChoice choice, std::optional<TriageChoice> picked,
                       std::optional<TriageChoice> recommended);
    // The name, ": picked. Click to take it back" when on, ", recommended" when recommended.
    static QString help(TriageChoice choice, State state);
    static Colours colours(TriageChoice choice, State state, bool hovering);
    // The three chips in Plan, Later, Drop order.
    static std::vector<TriageChip*> chips(std::optional<TriageChoice> picked,
                                          std::optional<TriageChoice> recommended, Pick pick,
                                          QWidget* parent);

    TriageChip(TriageChoice choice, State state, std::function<void()> action,
               QWidget* parent = nullptr);

    TriageChoice choice() const { return m_choice; }
    State state() const { return m_state; }
    // The colours it is drawn in now.
    Colours colours() const { return colours(m_choice, m_state, hovering()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    TriageChoice m_choice;
    State m_state;
};

}  // namespace quorlen
