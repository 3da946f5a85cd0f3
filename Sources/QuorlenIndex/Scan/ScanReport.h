#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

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
    // (Walks only.) The files whose rows the walk may have written: those met with another
    // stat than the stored one, and those found gone. None when there were more than
    // `namedFilesAtMost`, or when folder rows were found gone (their files go with them).
    std::optional<QStringList> files;
    static constexpr qsizetype namedFilesAtMost = 2048;

    bool operator==(const ScanReport&) const = default;
};

}  // namespace quorlen
