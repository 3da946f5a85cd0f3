#pragma once

#include "Tags/Priority.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace quorlen {

class TierButton;

// The five priority buttons p0 to p4 of a row's action bar. Clicking the current tier clears
// the priority; clicking any other gives the item that one. The strip keeps nothing: the
// change shows once the file is written and the list rebuilt.
class TierStrip final : public QWidget {
public:
    using Set = std::function<void(std::optional<Priority>)>;

    TierStrip(std::optional<Priority> current, Set set, QWidget* parent = nullptr);

    std::optional<Priority> current() const { return m_current; }
    TierButton* button(Priority priority) const { return m_buttons[size_t(priority.toRaw())]; }

private:
    std::optional<Priority> m_current;
    std::array<TierButton*, 5> m_buttons{};
};

}  // namespace quorlen
