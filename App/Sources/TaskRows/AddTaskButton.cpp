/*
 * Draws a plus button and passes its clicks to the given action. Whether its row is open is fixed
 * at construction, while hovering is read at each paint; either one lights the button.
 */
#include "TaskRows/AddTaskButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlen {

AddTaskButton::AddTaskButton(QString group, bool open, std::optional<QString> help,
                             std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_group(std::move(group)), m_open(open), m_help(std::move(help))
{
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The parameter `help` hides the method of that name and has already been moved from, hence
    // this->help().
    setToolTip(this->help());
    setAccessibleName(this->help());
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

QString AddTaskButton::help() const
{
    return m_help.value_or(QStringLiteral("New Task in ") + m_group);
}

QPainterPath AddTaskButton::plus(const QRectF& rect)
{
    QPainterPath path;
    path.moveTo(rect.center().x(), rect.top());
    path.lineTo(rect.center().x(), rect.bottom());
    // A second moveTo starts a separate stroke, so no line joins the two.
    path.moveTo(rect.left(), rect.center().y());
    path.lineTo(rect.right(), rect.center().y());
    return path;
}

void AddTaskButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = m_open || hovering();
    // The half-point inset makes a 24-point square run from 0.5 to 23.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (lit) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, Palette::Name::overlay));
        painter.drawRoundedRect(frame, Metrics::buttonRadius(), Metrics::buttonRadius());
    }
    QPen pen(chromeColor(*this, lit ? Palette::Name::text : Palette::Name::dim), 1.6);
    pen.setCapStyle(Qt::RoundCap);
    // In a 24-point square the integer centre is (11, 11), so the plus spans 5.5 to 17.5 on both
    // axes.
    painter.strokePath(plus(QRectF(QPointF(rect().center()) - QPointF(5.5, 5.5), QSizeF(12, 12))),
                       pen);
}

}  // namespace quorlen
