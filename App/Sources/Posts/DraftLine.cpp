/*
 * Builds the line for the draft that the controller picks for Today, and carries out a click on
 * it. The line is given copies of the draft's file, title and kind, so it doesn't depend on the
 * draft once it is made. A timer owned by the line's child object hides it when the draft's day is
 * over, and a click goes through `open`, which treats posts and notes differently.
 */
#include "Posts/DraftLine.h"

#include "Model/Clock.h"
#include "Panel/PanelState.h"
#include "Posts/PostsController.h"
#include "TimerSource.h"
#include "Today/TodayLine.h"

#include <algorithm>
#include <chrono>

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Holds the line's roll-off timer for as long as the line lives.
struct Keeper final : QObject {
    using QObject::QObject;
    std::unique_ptr<TimerSource::Pending> pending;
};

}  // namespace

QWidget* DraftLine::make(PostsController& posts, PanelState& state, const Clock& clock,
                         TimerSource& timers, QWidget* parent)
{
    const QDateTime now = clock.now();
    const auto draft = posts.todayDraft(std::nullopt, now);
    if (!draft) return nullptr;
    // A click may come after either object is gone; the guarded pointers then make it do nothing.
    QPointer<PostsController> controller(&posts);
    QPointer<PanelState> panel(&state);
    const RootPath file = draft->file();
    const QString title = draft->title();
    const bool isPost = draft->kind == PostsController::Draft::Kind::post;
    auto* line = new TodayLine(
        PanelState::Tab::posts, title, draft->modified().value_or(now), u"Draft in progress"_s,
        [controller, panel, file, title, isPost] {
            if (controller && panel) open(*controller, *panel, file, title, isPost);
        },
        clock, timers, parent);
    line->setObjectName(u"draftLine"_s);
    // What it shows: a page built again keeps a line made before for the same draft.
    line->setProperty(
        "shows", QStringList{draft->key(), title, isPost ? u"post"_s : u"note"_s,
                             QString::number(draft->modified().value_or(now).toMSecsSinceEpoch())});
    // The line's one moment: when the draft's day has passed, the line goes.
    const QDateTime rollOff =
        PostsRules::rollOff(draft->modified().value_or(now), posts.calendar());
    // As a child of the line, the keeper is deleted with it and lets go of the pending timer then.
    auto* keeper = new Keeper(line);
    QPointer<QWidget> shown(line);
    // A roll-off 90 seconds ahead waits 90000 ms; one already past gives a negative span, which is
    // raised to 0.
    keeper->pending =
        timers.after(std::chrono::milliseconds(std::max<qint64>(0, now.msecsTo(rollOff))), [shown] {
            if (shown) shown->hide();
        });
    return line;
}

void DraftLine::open(PostsController& posts, PanelState& state, const RootPath& file,
                     const QString& title, bool isPost)
{
    if (!isPost) {
        posts.openFile(file);
        return;
    }
    state.setTab(PanelState::Tab::posts);
    // The detail takes the tab's scope before the next call replaces it with the title. The other
    // way round, it would hold the title instead.
    posts.setDetail(PostsController::Detail{file, state.scope(PanelState::Tab::posts)});
    state.setScope(title);
}

}  // namespace quorlen
