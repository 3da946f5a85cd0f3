#pragma once

#include "Snapshot/FolderLink.h"

#include <QFuture>
#include <QUrl>

#include <optional>

class QWidget;

namespace quorlen {

// The panel that asks which folder a symbolic link points to, so the link can be followed. It
// chooses one folder and no files, starts at the link's target and is shown window-modal over
// `parent` without waiting: the answer comes as the future, none when the panel is cancelled or
// closed.
namespace LinkTargetPanel {

QFuture<std::optional<QUrl>> choose(QWidget* parent, const FolderLink& link);

}  // namespace LinkTargetPanel

}  // namespace quorlen
