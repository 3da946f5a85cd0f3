#pragma once

#include "Clipboard/ClipTransform.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// The Clipboard pane's texts and the reading of its fields, apart from the widgets.
namespace ClipboardPaneFields {

// The names of "Tracking in links": split at commas, each trimmed, empty ones dropped, the
// rest kept in order (duplicates too).
QStringList linkParameters(const QString& draft);
QString linkDraft(const QStringList& parameters);
// "Restore Defaults" works while the list differs from the defaults (order counts).
bool canRestoreDefaults(const QStringList& parameters);

// The transforms whose rows fold out options.
bool hasOptions(ClipTransform transform);
// What a transform does, as its row's tooltip.
QString description(ClipTransform transform);

// The note under "Keep copies while the panel is closed": where the desktop lets the app read
// every copy, without the access sentences; otherwise the second text while it is on.
QString keepCopiesNote(bool on, bool alwaysAllowed);

// The folder "All copies save to" shows among `roots` (their ids in order): the stored one
// while it is still watched, else none ("Ask").
std::optional<QString> shownFolder(const std::vector<QString>& roots,
                                   const std::optional<QString>& stored);
// A folder's reference file as shown: its path with the file name, the home folder as "~".
QString referencePath(const QUrl& folder, const QString& name);

}  // namespace ClipboardPaneFields
}  // namespace quorlen
