#pragma once

#include "Paths/RootPath.h"

#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorlen {

// What squashing the day takes besides its finished tasks: the clipboard history's old copies
// and the post draft in progress, each with the way to give it back.
struct TodaySquash {
    // The clipboard history's side.
    class Copies {
    public:
        virtual ~Copies() = default;
        // Takes the old copies of the scope (all copies without one) out of the history.
        virtual QSet<QUuid> squashOld(const std::optional<RootPath>& scope) = 0;
        virtual void undo(const QSet<QUuid>& copies) = 0;
    };
    // A draft with the posts controller's squash and unsquash of it.
    struct Draft {
        RootPath file;
        std::function<void()> squash;
        std::function<void(const RootPath& file)> unsquash;
    };
};

}  // namespace quorlen
