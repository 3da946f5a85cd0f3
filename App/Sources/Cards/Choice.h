#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

// One answer of a card: its title (also its identity within a row), what choosing it does,
// whether it can be chosen, its tooltip, and, for a drop-down answer, the menu it opens.
struct Choice {
    QString title;
    std::function<void()> action;
    bool enabled = true;
    std::optional<QString> help;
    std::function<std::unique_ptr<QMenu>()> menu;
};

}  // namespace quorlen
