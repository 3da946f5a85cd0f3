#pragma once

#include "Mutations/Candidate.h"
#include "Paths/RootPath.h"
#include "Writer/WriteRefusal.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The plain sentence the interface shows for a write the writer refused, with what the user
// can do next: open the file, pick one of several matching lines, or open the settings. A
// value; compared by all five fields.
struct RefusalText {
    QString message;
    std::optional<QString> detail;  // only for a failed write: the failure's own description
    std::optional<RootPath> open;   // the file the refusal is about
    bool openSettings = false;      // the folder is unavailable and the settings can help
    std::vector<Candidate> candidates;

    // The name under which the user knows a watched folder, by its id.
    using RootName = std::function<std::optional<QString>(const QString& root)>;
    // A watched folder's location on disk, by its id.
    using RootURL = std::function<std::optional<QUrl>(const QString& root)>;

    // What the text needs of the system: where unrecognised refusals are logged, and whether a
    // volume's mount folder holds a mounted volume. Left empty, the system log and the real
    // mount table are used.
    struct System {
        std::function<void(const QString& line)> log = {};
        std::function<bool(const QString& mountRoot)> mounted = {};
    };

    // The text of a refusal, or none for the refusals that need no text (nothing to undo, and
    // a change the file already has). An unrecognised mutation sentence is logged.
    static std::optional<RefusalText> make(const WriteRefusal& refusal, const RootName& rootName,
                                           const RootURL& rootURL, const System& system);
    static std::optional<RefusalText> make(const WriteRefusal& refusal, const RootName& rootName,
                                           const RootURL& rootURL = {});

    // The sentence of a change refused because an earlier write left the file half done; it
    // sends the user to the file's card.
    static QString halfWrittenSentence(const QString& name);

    // The sentences that mean the row acted on was out of date; shown as they are.
    static const QSet<QString>& staleReasons();

    // The file a refusal names, or none (an unavailable folder, an interrupted write, a
    // read-only library, nothing to undo).
    static std::optional<RootPath> file(const WriteRefusal& refusal);

    // Whether the settings can help with an unavailable folder at `location`: not when the
    // folder lives on a removable volume whose mount folder holds no mounted volume.
    static bool settingsHelp(const QUrl& location,
                             const std::function<bool(const QString&)>& mounted);

    bool operator==(const RefusalText&) const = default;
};

}  // namespace quorlen
