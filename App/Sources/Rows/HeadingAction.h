#pragma once

#include <QString>

#include <functional>

namespace quorlen {

// One entry of a section or plan-phase heading's menu. Titles within one menu are distinct.
struct HeadingAction {
    QString title;  // shown as written
    std::function<void()> perform;
    bool divided = false;  // a divider goes before it
};

}  // namespace quorlen
