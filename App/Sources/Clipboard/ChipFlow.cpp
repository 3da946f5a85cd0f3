/*
 * Wraps a row of children into lines, as a layout whose height depends on its width. One static
 * pass, `places`, decides every position; `measured` runs it to answer size questions and
 * `setGeometry` runs it again to move the items. Both feed it the same shown items and preferred
 * sizes, which keeps the reported height in step with the actual arrangement.
 */
#include "Clipboard/ChipFlow.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace quorlen {

std::vector<ChipFlow::Place> ChipFlow::places(const Rule& rule,
                                              const std::vector<QSizeF>& preferred,
                                              std::optional<qreal> width)
{
    std::vector<Place> made;
    made.reserve(preferred.size());
    qreal x = 0;
    qreal y = 0;
    qreal lineHeight = 0;
    int line = 0;
    const auto breakLine = [&] {
        ++line;
        y += lineHeight + rule.spacing;
        x = 0;
        lineHeight = 0;
    };
    for (std::size_t i = 0; i < preferred.size(); ++i) {
        const QSizeF ideal = preferred[i];
        qreal childWidth = 0;
        if (rule.fieldLast && i + 1 == preferred.size() && width) {
            // With 54 left and a minimum of 60 the field moves down and gets the full width. After
            // a full line x can lie past the width; the negative rest also forces a break when the
            // minimum is 0 or more.
            if (x > 0 && *width - x < rule.fieldMinimum) breakLine();
            childWidth = *width - x;
        } else {
            childWidth = width ? std::min(ideal.width(), *width) : ideal.width();
            // x already holds the spacing after the previous child.
            if (x > 0 && width && x + childWidth > *width) breakLine();
        }
        made.push_back({QRectF(x, y, childWidth, ideal.height()), line});
        x += childWidth + rule.spacing;
        lineHeight = std::max(lineHeight, ideal.height());
    }
    return made;
}

QSizeF ChipFlow::size(const std::vector<Place>& places, std::optional<qreal> width)
{
    qreal right = 0;
    qreal bottom = 0;
    for (const Place& place : places) {
        right = std::max(right, place.frame.right());
        bottom = std::max(bottom, place.frame.bottom());
    }
    if (width) right = std::min(right, *width);
    return {right, bottom};
}

ChipFlow::ChipFlow(qreal spacing, bool fieldLast, qreal fieldMinimum, QWidget* parent)
    : QLayout(parent), m_rule{spacing, fieldLast, fieldMinimum}
{
    // Without this, a layout set on a widget would take the style's default margins.
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, not the widgets they wrap. `takeAt` returns null once the list is
// empty, which ends the loop.
ChipFlow::~ChipFlow()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void ChipFlow::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* ChipFlow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// The caller owns the item returned. An index out of range gives null, as Qt expects of a layout.
QLayoutItem* ChipFlow::takeAt(int index)
{
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* taken = m_items.takeAt(index);
    invalidate();
    return taken;
}

// An item for a hidden widget reports itself empty. Positions in this list can therefore differ
// from the indices `itemAt` uses.
std::vector<QLayoutItem*> ChipFlow::shown() const
{
    std::vector<QLayoutItem*> made;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) made.push_back(item);
    return made;
}

std::vector<QSizeF> ChipFlow::preferred(const std::vector<QLayoutItem*>& items) const
{
    std::vector<QSizeF> made;
    made.reserve(items.size());
    for (QLayoutItem* item : items) made.emplace_back(item->sizeHint());
    return made;
}

QSize ChipFlow::measured(std::optional<qreal> width) const
{
    const QMargins margins = contentsMargins();
    // The flow works inside the margins, so they come off the width here and are added back to the
    // result; narrow widths stop at 0.
    if (width) *width = std::max<qreal>(0, *width - margins.left() - margins.right());
    const QSizeF inner = size(places(m_rule, preferred(shown()), width), width);
    return QSize(int(std::ceil(inner.width())), int(std::ceil(inner.height()))).grownBy(margins);
}

int ChipFlow::heightForWidth(int width) const
{
    return measured(qreal(width)).height();
}

QSize ChipFlow::sizeHint() const
{
    return measured(std::nullopt);
}

QSize ChipFlow::minimumSize() const
{
    // A child wider than the flow is narrowed to it, so the flow can be as narrow as asked;
    // its height then follows from `heightForWidth`.
    const QMargins margins = contentsMargins();
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void ChipFlow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<QLayoutItem*> items = shown();
    // `places` returns one entry for each item in the same order, so one index serves both lists
    // below.
    const std::vector<Place> placed = places(m_rule, preferred(items), qreal(inner.width()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QRectF frame = placed[i].frame.translated(inner.topLeft());
        items[i]->setGeometry(
            QRect(QPoint(int(std::lround(frame.left())), int(std::lround(frame.top()))),
                  QSize(int(std::lround(frame.width())), int(std::lround(frame.height())))));
    }
}

}  // namespace quorlen
