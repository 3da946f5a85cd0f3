#include "TaskRows/ListSpring.h"

#include "TimerSource.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

using namespace std::chrono_literals;

namespace quorlen::ListSpring {

namespace {

struct Armed {
    std::optional<QSet<TaskLines::ID>> drawn;
    QPointer<const QObject> owner;
    std::unique_ptr<TimerSource::Pending> expiry;
};

Armed& armed()
{
    static Armed kept;
    return kept;
}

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

void arm(QSet<TaskLines::ID> drawn, const QObject* owner, TimerSource& timers)
{
    armed().drawn = std::move(drawn);
    armed().owner = owner;
    armed().expiry = timers.after(500ms, [] {
        armed().drawn.reset();
        armed().expiry.reset();
    });
}

std::optional<QSet<TaskLines::ID>> take(const TaskLines& lines, const QObject* owner)
{
    Armed& kept = armed();
    if (!kept.drawn) return std::nullopt;
    if (!kept.owner) {
        kept.drawn.reset();
        kept.expiry.reset();
        return std::nullopt;
    }
    if (kept.owner.data() != owner) return std::nullopt;
    const bool sameView = std::ranges::any_of(
        lines.lines(), [&](const TaskLines::Line& line) { return kept.drawn->contains(line.id); });
    if (!sameView) return std::nullopt;
    std::optional<QSet<TaskLines::ID>> taken = std::move(kept.drawn);
    kept.drawn.reset();
    kept.expiry.reset();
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
    const bool mine = found->owner && found->owner.data() == owner;
    if (mine) openings().erase(found);
    return mine;
}

}  // namespace quorlen::ListSpring
