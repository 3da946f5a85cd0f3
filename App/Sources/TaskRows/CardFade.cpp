#include "TaskRows/CardFade.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "TaskRows/CardLeave.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace quorlen {

namespace {

// How many views of each card key exist now.
QHash<QString, int>& live()
{
    static QHash<QString, int> counts;
    return counts;
}

// The views of each card key that exist now, for a leave to start from.
QMultiHash<QString, CardFade*>& views()
{
    static QMultiHash<QString, CardFade*> all;
    return all;
}

}  // namespace

CardFade::CardFade(const QString& key, QWidget* content, QWidget* parent)
    : QWidget(parent),
      m_key(key),
      m_content(content),
      m_fresh(live().value(key) == 0 && !CardLeave::find(key))
{
    // Back while it was leaving: drawn whole again, without a second fade.
    CardLeave::drop(m_key);
    ++live()[m_key];
    views().insert(m_key, this);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_content) box->addWidget(m_content);
}

CardFade::~CardFade()
{
    views().remove(m_key, this);
    m_tween.reset();
    // The key stays on screen until the event loop turns, so a view made in its place while
    // the lists are built again finds it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [key = m_key] {
            if (--live()[key] <= 0) live().remove(key);
        },
        Qt::QueuedConnection);
}

QWidget* CardFade::leaving(const QString& key)
{
    // The view going is the one on screen the longest: the first made.
    const QList<CardFade*> drawn = views().values(key);
    return CardLeave::view(key, drawn.isEmpty() ? nullptr : drawn.last());
}

void CardFade::finishAll()
{
    CardLeave::finishAll();
    const QList<CardFade*> all = views().values();
    for (CardFade* fade : all)
        if (fade->m_tween) fade->m_tween->finish();
}

double CardFade::opacity() const
{
    return m_effect && m_effect->isEnabled() ? m_effect->opacity() : 1.0;
}

bool CardFade::fading() const
{
    return m_tween && m_tween->running();
}

void CardFade::setOpacity(double opacity)
{
    if (!m_effect) return;
    m_effect->setOpacity(std::clamp(opacity, 0.0, 1.0));
    // Whole again: drawn without the effect.
    m_effect->setEnabled(opacity < 1);
}

void CardFade::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started || !m_fresh) return;
    m_started = true;
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    m_effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_effect);
    const bool reduced = motion.reduced;
    m_tween = std::make_unique<Tween>(motion.timers, reduced ? 200ms : Tween::springDuration,
                                      reduced ? Tween::easeOut(200ms) : Tween::spring(),
                                      [this](double value) { setOpacity(value); });
}

}  // namespace quorlen
