/*
 * Stores the height as a dynamic property and finds it by walking up the parents.
 */
#include "TaskRows/PanelHeight.h"

#include <QVariant>
#include <QWidget>

namespace quorlen::PanelHeight {

namespace {

constexpr const char* kProperty = "quorlenPanelHeight";

}  // namespace

qreal of(const QWidget* widget)
{
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const QVariant value = at->property(kProperty);
        // An unset property reads as invalid, so a height of 0 still counts as set.
        if (value.isValid()) return value.toReal();
    }
    return standard;
}

void set(QWidget* widget, qreal height)
{
    if (widget) widget->setProperty(kProperty, height);
}

}  // namespace quorlen::PanelHeight
