#pragma once

#include "TaskRows/TaskLines.h"

#include <QSet>
#include <QString>

class QObject;
class QWidget;

#include <optional>
#include <vector>

namespace quorlen {

class TimerSource;

// The list spring of the group lines: a fold of projects or a group's "more" line toggled
// under it opens out the lines it brings and closes the lines it takes away. The lines drawn at
// the toggle, with where they stood and how what was on screen looked, are kept here until the
// lines are drawn again (the page that draws them may be built anew on the change); every line
// not among them then opens out, and every one of them no longer there closes (`ClosingLines`).
// Kept for a moment only: a toggle that brings no new drawing leaves nothing behind.
namespace ListSpring {

// A line drawn now and its view.
struct Drawn {
    TaskLines::ID id;
    const QWidget* view = nullptr;
};

// The lines drawn now in `view`, in order, from `owner`'s lists, as a toggle under the spring
// is about to change them.
void arm(QWidget& view, const std::vector<Drawn>& drawn, const QObject* owner, TimerSource& timers);
// For lines drawn from the same owner's same view (some line of `lines` was drawn before): the
// lines drawn before, once, and what of them `lines` no longer holds starts closing; none
// otherwise.
std::optional<QSet<TaskLines::ID>> take(const TaskLines& lines, const QObject* owner);

// A plan's phase (or its fold of finished phases) opened under the spring, under `key`: its
// rows open out the next time they are drawn from `owner`'s lists, within a moment.
void open(const QString& key, const QObject* owner, TimerSource& timers);
// Whether the rows under `key` were just opened; answers true once.
bool opened(const QString& key, const QObject* owner);

// Ends the motions of the lists that outlive their views at once (the app quits, the panel is
// reset): lines and rows closing go, cards fading in are whole and cards leaving are gone, and
// nothing armed or just opened is left.
void finishAll();

}  // namespace ListSpring

}  // namespace quorlen
