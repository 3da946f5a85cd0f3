#include "TaskRows/CardFade.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"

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

}  // namespace

CardFade::CardFade(const QString& key, QWidget* content, QWidget* parent)
    : QWidget(parent), m_key(key), m_content(content), m_fresh(live().value(key) == 0)
{
    ++live()[m_key];
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_content) box->addWidget(m_content);
}

CardFade::~CardFade()
{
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
