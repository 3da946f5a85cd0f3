#pragma once

#include <QSet>
#include <QString>

#include <optional>

namespace quorlen {

// What a walk or a change batch did to the store.
struct ScanReport {
    // A full walk a change batch asks for instead of going on.
    struct WalkRequest {
        bool reparse = false;  // every file must be read again
        QString reason;        // for diagnosis only
        bool operator==(const WalkRequest&) const = default;
    };

    qint64 changedFiles = 0;   // files whose stored record changed, forgotten ones included
    QSet<QString> gitChanged;  // folders whose git metadata changed (batches only)
    std::optional<WalkRequest> walkRequest;
    // The walk ended early on a stop request: what it met is saved, nothing unmet is forgotten.
    bool stopped = false;

    bool operator==(const ScanReport&) const = default;
};

}  // namespace quorlen
