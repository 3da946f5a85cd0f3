#pragma once

#include "TaskRows/TaskLines.h"

#include <QSet>
#include <QString>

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

// A plan's phase (or its fold of finished phases) opened under the spring, under `key`: its
// rows open out the next time they are drawn from `owner`'s lists, within a moment.
void open(const QString& key, const QObject* owner, TimerSource& timers);
// Whether the rows under `key` were just opened; answers true once.
bool opened(const QString& key, const QObject* owner);

}  // namespace ListSpring

}  // namespace quorlen
