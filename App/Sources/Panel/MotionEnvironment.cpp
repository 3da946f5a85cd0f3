/*
 * Keeps one table from widgets to their animation settings for the whole process. `set` writes an
 * entry and ties its removal to the widget's destruction; `of` climbs the parents until it finds
 * one.
 */
#include "Panel/MotionEnvironment.h"

#include "TimerSource.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quorlen::MotionEnvironment {

namespace {

struct Entry {
    TimerSource* timers = nullptr;
    std::function<bool()> reduceMotion;
};

// Keyed by widget; an entry goes with its widget.
QHash<const QWidget*, Entry>& entries()
{
    static QHash<const QWidget*, Entry> all;
    return all;
}

TimerSource& loopTimers()
{
    static EventLoopTimers timers;
    return timers;
}

}  // namespace

void set(QWidget* widget, TimerSource& timers, std::function<bool()> reduceMotion)
{
    if (!widget) return;
    // Setting a widget again replaces its entry, and the removal is connected only the first time.
    const bool fresh = !entries().contains(widget);
    entries().insert(widget, Entry{&timers, std::move(reduceMotion)});
    if (fresh)
        QObject::connect(widget, &QObject::destroyed, [widget] { entries().remove(widget); });
}

Motion of(const QWidget* widget)
{
    // The widget itself is tried first, and an empty `reduceMotion` counts as full motion.
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (const auto found = entries().constFind(at); found != entries().cend())
            return {*found->timers, found->reduceMotion && found->reduceMotion()};
    return {loopTimers(), false};
}

}  // namespace quorlen::MotionEnvironment
