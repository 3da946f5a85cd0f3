#pragma once

#include <QString>

#include <optional>

namespace quorlen {

// The queue position in the focus card's head: with arrows while the queue holds two entries
// or more, as a plain "1 of n" while only the count says more are queued, else nothing.
struct FocusQueueText {
    QString text;
    QString spoken;
    bool arrows = false;
    bool back = false;     // the back arrow can step
    bool forward = false;  // the forward arrow can step

    static std::optional<FocusQueueText> make(qsizetype peek, qsizetype count, qsizetype queued);

    bool operator==(const FocusQueueText&) const = default;
};

}  // namespace quorlen
