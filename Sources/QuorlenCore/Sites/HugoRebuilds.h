#pragma once

#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// Follows a running `hugo server` through its rebuild rounds (a "Change detected" line to a
// "Total in" or "Rebuilt in" line) and tells when a round broke the site or mended it. Its
// owner reads every output line into it and settles each round that ended.
struct HugoRebuilds {
    std::optional<QStringList> broken;  // the errors of the last settled round that broke
    QStringList round;                  // the errors read so far in this round
    bool ended = false;                 // the round has closed and waits to be settled

    HugoRebuilds() = default;

    // Reads one output line; true when it closes a round.
    bool read(QStringView line);
    // Settles a closed round; true when that changed `broken`.
    bool settle();

    bool operator==(const HugoRebuilds&) const = default;
};

}  // namespace quorlen
