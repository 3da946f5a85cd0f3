/*
 * Keeps a short memory of how a list looked just before a toggle, so that the next drawing can
 * animate the difference. `arm` fills one process-wide record with the lines, their rectangles and
 * a picture. `take` matches a new drawing against that record by owner and by a shared line, hands
 * the vanished lines to `ClosingLines` and empties the record. `open` and `opened` do the same
 * handshake for rows known by a key, in a separate table. A 500 ms timer drops whatever no drawing
 * claims.
 */
#include "TaskRows/ListSpring.h"

#include "TaskRows/CardFade.h"
#include "TaskRows/ClosingLines.h"
#include "TaskRows/ClosingRows.h"
#include "TimerSource.h"

#include <QHash>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>

using namespace std::chrono_literals;

namespace quorlen::ListSpring {

namespace {

// An empty `drawn` means nothing is armed, whatever the other fields hold. `order` and `places`
// run in parallel, one entry per line.
struct Armed {
    std::optional<QSet<TaskLines::ID>> drawn;
    QPointer<const QObject> owner;
    std::unique_ptr<TimerSource::Pending> expiry;
    // The lines in drawing order, where each stood in the view, the view's width, and what of
    // the view was on screen.
    std::vector<TaskLines::ID> order;
    std::vector<QRect> places;
    int width = 0;
    QPixmap shown;
    QRect shownRect;
    TimerSource* timers = nullptr;

    // `owner`, `width` and `shownRect` keep their old values: `take` looks at `drawn` first, and
    // `arm` writes all three again.
    void reset()
    {
        drawn.reset();
        expiry.reset();
        order.clear();
        places.clear();
        shown = {};
        timers = nullptr;
    }
};

Armed& armed()
{
    static Armed kept;
    return kept;
}

// `expiry` is shared, not unique, because QHash copies its values when it detaches.
struct Opened {
    QPointer<const QObject> owner;
    std::shared_ptr<TimerSource::Pending> expiry;
};

QHash<QString, Opened>& openings()
{
    static QHash<QString, Opened> all;
    return all;
}

}  // namespace

void arm(QWidget& view, const std::vector<Drawn>& drawn, const QObject* owner, TimerSource& timers)
{
    Armed& kept = armed();
    kept.reset();
    kept.drawn.emplace();
    kept.owner = owner;
    kept.timers = &timers;
    kept.width = view.width();
    for (const Drawn& line : drawn) {
        kept.drawn->insert(line.id);
        kept.order.push_back(line.id);
        // A line without a view still gets an entry, a null rectangle, so that the indexes of
        // `places` and `order` stay aligned.
        kept.places.push_back(
            line.view ? QRect(line.view->mapTo(&view, QPoint(0, 0)), line.view->size()) : QRect());
    }
    // One picture of what is on screen: lines the toggle takes away close as they looked.
    kept.shownRect = view.visibleRegion().boundingRect();
    if (!kept.shownRect.isEmpty()) kept.shown = view.grab(kept.shownRect);
    kept.expiry = timers.after(500ms, [] { armed().reset(); });
}

namespace {

// The lines drawn at the toggle that `now` no longer holds, in runs of lines that stood
// together, each hung from the line above it that stays.
std::vector<ClosingLines::Run> gone(const Armed& kept, const QSet<TaskLines::ID>& now)
{
    std::vector<ClosingLines::Run> runs;
    std::optional<TaskLines::ID> staying;
    int stayingHeight = 0;
    QRect area;
    bool inRun = false;
    // Ends the current run. `next` is the staying line below it, used only when no line above
    // stays. A run with neither has nothing to hang from and is dropped.
    auto close = [&](std::optional<TaskLines::ID> next) {
        if (!inRun) return;
        inRun = false;
        ClosingLines::Run& run = runs.back();
        if (!run.after) run.before = std::move(next);
        if (!run.after && !run.before) {
            runs.pop_back();
            return;
        }
        const QRect place(0, area.top(), kept.width, area.height());
        run.height = place.height();
        const QRect seen = place.intersected(kept.shownRect);
        if (seen.isEmpty() || kept.shown.isNull()) return;
        // The picture has the run's full size and stays transparent where the run was off screen.
        // The source rectangle is in device pixels: with a run at y 100, a grab starting at y 80
        // and a ratio of 2, copying starts at pixel row 40.
        const qreal ratio = kept.shown.devicePixelRatio();
        QPixmap picture(place.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.drawPixmap(QPointF(seen.topLeft() - place.topLeft()), kept.shown,
                           QRectF(QPointF(seen.topLeft() - kept.shownRect.topLeft()) * ratio,
                                  QSizeF(seen.size()) * ratio));
        painter.end();
        run.picture = std::move(picture);
    };
    for (size_t i = 0; i < kept.order.size(); ++i) {
        const TaskLines::ID& id = kept.order[i];
        if (now.contains(id)) {
            close(id);
            staying = id;
            stayingHeight = kept.places[i].height();
            continue;
        }
        const QRect place = kept.places[i];
        if (!inRun) {
            inRun = true;
            area = {};
            runs.push_back(ClosingLines::Run{staying, std::nullopt, {}, {}, 0, stayingHeight});
        }
        runs.back().lines.insert(id);
        if (place.isValid()) area = area.isValid() ? area.united(place) : place;
    }
    close(std::nullopt);
    // A run made only of lines without views has height 0 and nothing to close.
    std::erase_if(runs, [](const ClosingLines::Run& run) { return run.height <= 0; });
    return runs;
}

}  // namespace

std::optional<QSet<TaskLines::ID>> take(const TaskLines& lines, const QObject* owner)
{
    Armed& kept = armed();
    if (!kept.drawn) return std::nullopt;
    if (!kept.owner) {
        kept.reset();
        return std::nullopt;
    }
    // Another owner's drawing, or one sharing no line, leaves the record armed for the right one
    // until it expires.
    if (kept.owner.data() != owner) return std::nullopt;
    const bool sameView = std::ranges::any_of(
        lines.lines(), [&](const TaskLines::Line& line) { return kept.drawn->contains(line.id); });
    if (!sameView) return std::nullopt;
    QSet<TaskLines::ID> now;
    now.reserve(qsizetype(lines.lines().size()));
    for (const TaskLines::Line& line : lines.lines()) now.insert(line.id);
    // Lines drawn again stop closing; the ones this toggle takes away start.
    ClosingLines::keepAway(lines, owner);
    if (std::vector<ClosingLines::Run> runs = gone(kept, now); !runs.empty() && kept.timers)
        ClosingLines::start(owner, std::move(runs), *kept.timers);
    // `gone` reads the record, so it is emptied only now. A moved-from optional still counts as
    // filled; the reset is what makes a second `take` answer none.
    std::optional<QSet<TaskLines::ID>> taken = std::move(kept.drawn);
    kept.reset();
    return taken;
}

void open(const QString& key, const QObject* owner, TimerSource& timers)
{
    Opened& made = openings()[key];
    made.owner = owner;
    made.expiry = timers.after(500ms, [key] { openings().remove(key); });
}

bool opened(const QString& key, const QObject* owner)
{
    const auto found = openings().find(key);
    if (found == openings().end()) return false;
    // The first test keeps a destroyed owner from matching a null `owner`. A mismatch leaves the
    // entry for its real owner.
    const bool mine = found->owner && found->owner.data() == owner;
    if (mine) openings().erase(found);
    return mine;
}

void finishAll()
{
    armed().reset();
    openings().clear();
    ClosingLines::finishAll();
    ClosingRows::finishAll();
    CardFade::finishAll();
}

}  // namespace quorlen::ListSpring
