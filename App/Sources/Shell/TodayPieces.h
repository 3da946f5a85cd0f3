#pragma once

#include "Tasks/TodaySquash.h"
#include "Today/TasksView.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

class Clock;
class FileManagerReveal;
class PanelState;
class PostsController;
class Preferences;
class TasksController;
class TasksItemActions;

// The Today page's blocks, a picked project's page and the focus detail page, made for the
// panel with what they embed from the rest of it: the page's group lines, the block heads,
// empty notes, the focus pieces and the item menus.
class TodayPieces final : public QObject {
    Q_OBJECT

public:
    struct Parts {
        PanelState& state;
        TasksController& tasks;
        Preferences& preferences;
        const Clock& clock;
        TasksItemActions& actions;  // the item menus' actions, shared with the lists
        // The draft in progress Today shows, for its squash; none without one.
        std::function<std::optional<TodaySquash::Draft>()> draft = {};
        // The posts controller once it is made; null before.
        std::function<PostsController*()> posts = {};
    };

    explicit TodayPieces(Parts parts, QObject* parent = nullptr);
    ~TodayPieces() override;

    // Fills the page's slots for the blocks and the project page; their lines are drawn by the
    // slots' own group lines, so this goes after those are set.
    void addTo(TasksView::Slots& pieces);
    QWidget* focusDetail(QWidget* parent);

private:
    void reveal(const QUrl& url);

    Parts m_parts;
    std::unique_ptr<FileManagerReveal> m_reveal;
};

}  // namespace quorlen
