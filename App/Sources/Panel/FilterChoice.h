#pragma once

#include <QString>

#include <functional>

namespace quorlen {

// One choice of the filter bar: what it is called and drawn with, whether it describes the view
// now shown, whether it can be picked, and what picking it does.
struct FilterChoice {
    QString title;
    QString symbol;
    bool on = false;
    bool enabled = true;
    double scale = 1;
    std::function<void()> pick;
};

}  // namespace quorlen
