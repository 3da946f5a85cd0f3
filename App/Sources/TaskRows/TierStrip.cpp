/*
 * Builds the buttons from the given priority and turns clicks into calls of `set`: with p2
 * current, clicking p2 passes none and clicking p0 passes p0.
 */
#include "TaskRows/TierStrip.h"

#include "Panel/Metrics.h"
#include "TaskRows/TierButton.h"

#include <QHBoxLayout>

namespace quorlen {

TierStrip::TierStrip(std::optional<Priority> current, Set set, QWidget* parent)
    : QWidget(parent), m_current(current)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Metrics::scaled(3));
    for (const Priority priority : Priority::allCases()) {
        const bool on = current == priority;
        auto* button = new TierButton(
            priority, on,
            [set, priority, on] {
                if (set) set(on ? std::nullopt : std::optional<Priority>(priority));
            },
            this);
        // Stored by raw value, as `button()` looks it up, so raw values must stay within 0 to 4.
        m_buttons[size_t(priority.toRaw())] = button;
        layout->addWidget(button, 0, Qt::AlignVCenter);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace quorlen
