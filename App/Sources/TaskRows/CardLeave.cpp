/*
 * Keeps a picture of a removed card and plays its departure through the views made for its place.
 * A registry finds the running leave by key, so a view made later joins the same progress. The
 * first view to be shown starts the frames; each one lowers the opacity, and the room too where
 * motion is allowed, and emits changed() for the views to resize and repaint. end() unregisters
 * the leave, emits ended() to remove the views and schedules the leave's own deletion.
 */
#include "TaskRows/CardLeave.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"

#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

QHash<QString, QPointer<CardLeave>>& leaves()
{
    static QHash<QString, QPointer<CardLeave>> all;
    return all;
}

}  // namespace

// One drawing of a leave in the card's place; it starts the leave when it first comes on
// screen.
class LeavingCard final : public QWidget {
public:
    explicit LeavingCard(CardLeave& leave) : m_leave(&leave)
    {
        setObjectName(u"leavingCard"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        follow();
        connect(&leave, &CardLeave::changed, this, &LeavingCard::follow);
        connect(&leave, &CardLeave::ended, this, &LeavingCard::leave);
        connect(&leave, &QObject::destroyed, this, &LeavingCard::leave);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_leave && !m_leave->started()) m_leave->start(*this);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!m_leave || m_leave->picture().isNull()) return;
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.setOpacity(std::clamp(m_leave->opacity(), 0.0, 1.0));
        painter.drawPixmap(0, 0, m_leave->picture());
    }

private:
    void follow()
    {
        if (!m_leave) return;
        // At a height of 80 and a room of 0.25 the view is 20 high; the picture is drawn from the
        // top and clipped, so its lower part goes first. Room below 0 is held at 0.
        setFixedHeight(int(std::lround(m_leave->height() * std::max(0.0, m_leave->room()))));
        update();
    }

    void leave()
    {
        setFixedHeight(0);
        hide();
        deleteLater();
    }

    QPointer<CardLeave> m_leave;
};

QWidget* CardLeave::view(const QString& key, QWidget* card)
{
    CardLeave* leave = find(key);
    if (!leave) {
        if (!card || card->size().isEmpty()) return nullptr;
        // The picture and height are taken now, so the leave does not need the card to outlive
        // this call.
        leave =
            new CardLeave(key, card->grab(), card->height(), MotionEnvironment::of(card).timers);
        leaves().insert(key, leave);
    }
    return new LeavingCard(*leave);
}

CardLeave* CardLeave::find(const QString& key)
{
    const auto found = leaves().constFind(key);
    return found != leaves().cend() && *found && !(*found)->m_ended ? found->data() : nullptr;
}

void CardLeave::drop(const QString& key)
{
    if (CardLeave* leave = find(key)) leave->end();
}

void CardLeave::finishAll()
{
    // A copy, since end() removes entries from the registry during the walk.
    const auto all = leaves().values();
    for (const QPointer<CardLeave>& leave : all)
        if (leave) {
            leave->end();
            // Not from one of its own frames: it can go now, before the event loop ends.
            delete leave.data();
        }
    leaves().clear();
}

CardLeave::CardLeave(QString key, QPixmap picture, int height, TimerSource& timers)
    : m_key(std::move(key)), m_picture(std::move(picture)), m_height(height)
{
    m_unseen = timers.after(1s, [this] {
        if (!started()) end();
    });
}

CardLeave::~CardLeave()
{
    // Between end() and the deferred deletion a new leave may take the same key, so only an entry
    // that still points here is removed.
    if (const auto found = leaves().constFind(m_key);
        found != leaves().cend() && found->data() == this)
        leaves().remove(m_key);
}

void CardLeave::start(const QWidget& shown)
{
    // Several views can share a leave; the first one shown starts it, and later calls change
    // nothing.
    if (m_tween || m_ended) return;
    m_unseen.reset();
    const MotionEnvironment::Motion motion = MotionEnvironment::of(&shown);
    if (motion.reduced) {
        // Its room stays while it fades; the list then closes over it at once.
        m_tween = std::make_unique<Tween>(
            motion.timers, 200ms, Tween::easeOut(200ms),
            [this](double value) {
                m_opacity = 1 - value;
                emit changed();
            },
            [this] { end(); });
        return;
    }
    m_tween = std::make_unique<Tween>(
        motion.timers, Tween::springDuration, Tween::spring(),
        [this](double value) {
            m_opacity = m_room = 1 - value;
            emit changed();
        },
        [this] { end(); });
}

void CardLeave::end()
{
    if (m_ended) return;
    // Set first, so a call that comes back here through ended() returns at once and find() no
    // longer offers this leave.
    m_ended = true;
    // Run from the last frame, which lets its owner drop it.
    m_tween.reset();
    m_unseen.reset();
    m_opacity = m_room = 0;
    if (const auto found = leaves().constFind(m_key);
        found != leaves().cend() && found->data() == this)
        leaves().remove(m_key);
    emit ended();
    // Deferred, because end() can be running inside the tween's own last callback.
    deleteLater();
}

}  // namespace quorlen
