#pragma once

#include "Paths/RootPath.h"

#include <QString>
#include <QWidget>

namespace quorlen {

class Clock;
class PanelState;
class PostsController;
class TimerSource;

// Today's "Draft in progress" line: the draft touched last, while Today shows it. A click on a
// post's line opens the post's page on the Posts tab; on a note's line, the note itself.
struct DraftLine {
    // The line, or none when there is no draft for Today now.
    static QWidget* make(PostsController& posts, PanelState& state, const Clock& clock,
                         TimerSource& timers, QWidget* parent);
    // What a click does.
    static void open(PostsController& posts, PanelState& state, const RootPath& file,
                     const QString& title, bool isPost);
};

}  // namespace quorlen
