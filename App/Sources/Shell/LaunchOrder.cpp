#include "Shell/LaunchOrder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace quorlen {

const std::vector<QString>& LaunchOrder::names()
{
    static const std::vector<QString> names{
        u"appearance"_s,          // the app follows the appearance setting
        u"panel shortcut"_s,      // the global shortcut toggles the panel
        u"settings callbacks"_s,  // index settings, panel level, docking
        u"start library"_s,       // returns at once; the first snapshot comes later
        u"mounts"_s,              // a mounted volume retries the unavailable folders
        u"menu"_s,                // the window actions every menu shares
        u"app keys"_s,            // Ctrl+Q and Ctrl+,
        u"app mode"_s,            // makes the panel (and the opener) on first use
        u"app mode callback"_s,
        u"panel menu"_s,       // the panel's own menu, with its squash item
        u"state callbacks"_s,  // About and the settings window
        u"status item"_s,
        u"status item flags"_s,  // #p0 items, quiet, dot
        u"status item callbacks"_s,
        u"check menu bar icon"_s,  // a hidden icon comes back when nothing else reaches the panel
        u"status item look"_s,
        u"menu bar icon callback"_s,
        u"refresh callback"_s,  // each snapshot: previews and the #p0 dot
        u"answer other copies"_s,
        u"updates"_s,
        u"offer welcome"_s,
        u"adopt shared preview"_s,
        u"restore place"_s,  // and show the panel when it was shown at the last quit
    };
    return names;
}

void LaunchOrder::set(const QString& name, std::function<void()> step)
{
    Q_ASSERT(std::find(names().begin(), names().end(), name) != names().end());
    std::erase_if(m_steps, [&name](const Step& given) { return given.first == name; });
    m_steps.emplace_back(name, std::move(step));
}

void LaunchOrder::waitFor(const QString& name, QFuture<void> ready)
{
    Q_ASSERT(std::find(names().begin(), names().end(), name) != names().end());
    m_waits.emplace_back(name, std::move(ready));
}

void LaunchOrder::run(const std::function<void(const QString&)>& observe) const
{
    for (const QString& name : names())
        for (const Step& step : m_steps)
            if (step.first == name && step.second) {
                for (const auto& [waited, ready] : m_waits)
                    if (waited == name) QFuture<void>(ready).waitForFinished();
                if (observe) observe(name);
                step.second();
            }
}

namespace {

// One turn of the launch, posted ahead of what other threads have posted meanwhile (the first
// snapshot's answer, a finished read): the launch keeps its order against them as when it ran at
// once, while the socket, the timers and the window system still get their turns between two
// steps.
class TurnEvent final : public QEvent {
public:
    explicit TurnEvent(std::function<void()> take) : QEvent(type()), take(std::move(take)) {}
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    std::function<void()> take;
};

// Takes the turns; made under the launch's context, so the turns end with it.
class TurnTaker final : public QObject {
public:
    using QObject::QObject;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != TurnEvent::type()) return QObject::event(event);
        static_cast<TurnEvent*>(event)->take();
        return true;
    }
};

// The launch going on across turns: the steps still to run, in order, with what each waits for.
struct Turns {
    struct Next {
        QString name;
        std::function<void()> step;
        std::vector<QFuture<void>> ready;
    };
    QPointer<TurnTaker> taker;
    std::vector<Next> steps;
    size_t at = 0;
    std::function<void(const QString&)> observe;
    std::function<bool()> going;
    std::function<void()> done;

    static void advance(const std::shared_ptr<Turns>& turns)
    {
        if (!turns->taker || (turns->going && !turns->going())) return;
        if (turns->at == turns->steps.size()) {
            if (turns->done) turns->done();
            turns->taker->deleteLater();
            return;
        }
        Next& next = turns->steps[turns->at];
        for (QFuture<void>& ready : next.ready)
            if (!ready.isFinished()) {
                // Once it is ready the step gets a turn of its own, as every other does.
                ready.then(QCoreApplication::instance(), [turns] { later(turns); });
                return;
            }
        ++turns->at;
        if (turns->observe) turns->observe(next.name);
        next.step();
        later(turns);
    }

    static void later(const std::shared_ptr<Turns>& turns)
    {
        if (!turns->taker) return;
        QCoreApplication::postEvent(turns->taker.data(), new TurnEvent([turns] { advance(turns); }),
                                    Qt::HighEventPriority);
    }
};

}  // namespace

void LaunchOrder::runInTurns(QObject* context, std::function<void(const QString&)> observe,
                             std::function<bool()> going, std::function<void()> done) const
{
    auto turns = std::make_shared<Turns>();
    turns->taker = new TurnTaker(context);
    turns->observe = std::move(observe);
    turns->going = std::move(going);
    turns->done = std::move(done);
    for (const QString& name : names())
        for (const Step& step : m_steps)
            if (step.first == name && step.second) {
                Turns::Next next{name, step.second, {}};
                for (const auto& [waited, ready] : m_waits)
                    if (waited == name) next.ready.push_back(ready);
                turns->steps.push_back(std::move(next));
            }
    // The first step runs now, as `run`'s does; each later one in a turn after it.
    Turns::advance(turns);
}

}  // namespace quorlen
