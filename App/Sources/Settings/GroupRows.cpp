/*
 * Stores row frames by id and emits framesChanged() when the stored set differs, so repeated
 * reports of one rectangle cause no repaint. The object hangs on its form as a child and as a
 * dynamic property, and of() climbs the parents until it meets that property.
 */
#include "Settings/GroupRows.h"

#include "Settings/GroupOutlines.h"

#include <QVariant>
#include <QWidget>

namespace quorlen {

namespace {

constexpr char rowsProperty[] = "groupRows";

}  // namespace

void GroupRows::setFrames(Frames frames)
{
    if (frames == m_frames) return;
    m_frames = std::move(frames);
    emit framesChanged();
}

void GroupRows::setFrame(const QUuid& id, const QRectF& frame)
{
    const auto found = m_frames.constFind(id);
    if (found != m_frames.constEnd() && *found == frame) return;
    m_frames.insert(id, frame);
    emit framesChanged();
}

void GroupRows::removeFrame(const QUuid& id)
{
    if (m_frames.remove(id) > 0) emit framesChanged();
}

std::vector<QRectF> GroupRows::groups() const
{
    // A hash has no useful order; GroupOutlines::groups() sorts the frames by their top edge.
    return GroupOutlines::groups(std::vector<QRectF>(m_frames.cbegin(), m_frames.cend()));
}

GroupRows* GroupRows::install(QWidget& form)
{
    if (GroupRows* existing =
            qobject_cast<GroupRows*>(form.property(rowsProperty).value<QObject*>()))
        return existing;
    auto* rows = new GroupRows(&form);
    form.setProperty(rowsProperty, QVariant::fromValue<QObject*>(rows));
    return rows;
}

GroupRows* GroupRows::of(const QWidget& widget, QWidget** form)
{
    // The search starts at the parent, so a form does not count as lying inside itself.
    for (QWidget* each = widget.parentWidget(); each; each = each->parentWidget()) {
        if (auto* rows = qobject_cast<GroupRows*>(each->property(rowsProperty).value<QObject*>())) {
            if (form) *form = each;
            return rows;
        }
    }
    return nullptr;
}

}  // namespace quorlen
