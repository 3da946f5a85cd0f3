/*
 * Paints the group outlines on a transparent child widget that covers the form. When GroupRows
 * announces a changed frame a repaint is scheduled, and paintEvent() asks outlines() for fresh
 * rectangles, so no geometry is cached here. An event filter on the form keeps the overlay at the
 * form's size and above its siblings.
 */
#include "Settings/GroupOutlinesOverlay.h"

#include "Panel/ChromeLook.h"
#include "Settings/GroupOutlines.h"
#include "Settings/GroupRows.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorlen {

GroupOutlinesOverlay::GroupOutlinesOverlay(QWidget& form, GroupRows& rows)
    : QWidget(&form), m_form(form), m_rows(rows)
{
    setObjectName(u"groupOutlines"_s);
    // The overlay lies over the rows, so without this it would swallow the clicks meant for them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(form.rect());
    form.installEventFilter(this);
    connect(&m_rows, &GroupRows::framesChanged, this, qOverload<>(&QWidget::update));
    raise();
}

GroupOutlinesOverlay* GroupOutlinesOverlay::apply(QWidget& form)
{
    // Looking at direct children alone keeps the overlay of a form nested inside this one from
    // being taken for this form's own.
    if (auto* existing =
            form.findChild<GroupOutlinesOverlay*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new GroupOutlinesOverlay(form, *GroupRows::install(form));
}

std::vector<QRectF> GroupOutlinesOverlay::outlines() const
{
    std::vector<QRectF> drawn;
    for (const QRectF& group : m_rows.groups())
        drawn.push_back(GroupOutlines::outline(group, m_form.width()));
    return drawn;
}

bool GroupOutlinesOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_form) {
        if (event->type() == QEvent::Resize) {
            setGeometry(m_form.rect());
        } else if (event->type() == QEvent::ChildAdded) {
            // The outlines stay above rows added later, once the new child is in place.
            QTimer::singleShot(0, this, &QWidget::raise);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void GroupOutlinesOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& outline : outlines()) {
        // A form no wider than twice the outline's left edge yields width 0, which the half-pixel
        // inset below would turn negative.
        if (outline.width() <= 0) continue;
        // The line lies inside the outline's edge.
        painter.drawRoundedRect(outline.adjusted(0.5, 0.5, -0.5, -0.5), GroupOutlines::radius,
                                GroupOutlines::radius);
    }
}

}  // namespace quorlen
