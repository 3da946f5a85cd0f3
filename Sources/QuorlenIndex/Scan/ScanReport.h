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
    // (Batches only.) What deciding projects reads may have changed: a folder row was written
    // or forgotten, or a file beside the markers whose text that reads. When it holds not, the
    // stored projects still stand (unless `gitChanged` names them).
    bool foldersChanged = false;

    bool operator==(const ScanReport&) const = default;
};

}  // namespace quorlen
