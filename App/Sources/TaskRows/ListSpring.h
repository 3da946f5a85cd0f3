#pragma once

#include "TaskRows/TaskLines.h"

#include <QSet>

class QObject;

#include <optional>

namespace quorlen {

class TimerSource;

// The list spring of the group lines: a fold of projects or a group's "more" line toggled
// under it opens out the lines it brings. The lines drawn at the toggle are kept here until the
// lines are drawn again (the page that draws them is built anew on the change); every line not
// among them then opens out. Kept for a moment only: a toggle that brings no new drawing leaves
// nothing behind.
namespace ListSpring {

// The lines drawn now from `owner`'s lists, as a toggle under the spring is about to change
// them.
void arm(QSet<TaskLines::ID> drawn, const QObject* owner, TimerSource& timers);
// For lines drawn from the same owner's same view (some line of `lines` was drawn before): the
// lines drawn before, once; none otherwise.
std::optional<QSet<TaskLines::ID>> take(const TaskLines& lines, const QObject* owner);

}  // namespace ListSpring

}  // namespace quorlen
