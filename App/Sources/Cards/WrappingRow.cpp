/*
 * Breaks a run of items into lines and places them there at their preferred sizes. The breaking
 * itself is one static function; measuring, the height for a width and the placing all go through
 * it, so the same width and sizes give the same lines whether the row is being asked for its
 * height or laid out. Items that report themselves empty, as hidden widgets do, take no room and
 * are not placed.
 */
#include "Cards/WrappingRow.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorlen {

WrappingRow::WrappingRow(qreal spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items. takeAt(0) hands them over from the front and returns null once the
// list is empty, which ends the loop.
WrappingRow::~WrappingRow()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

std::vector<std::vector<QSize>> WrappingRow::lines(int width, const std::vector<QSize>& sizes,
                                                   qreal spacing)
{
    std::vector<std::vector<QSize>> made(1);
    qreal x = 0;
    for (const QSize& size : sizes) {
        // With width 100, spacing 4 and items 48, 48 and 10 wide, the second ends at 48 + 4 + 48 =
        // 100 and stays; the third would end at 114 and starts a new line.
        if (!made.back().empty() && x + spacing + size.width() > width) {
            made.emplace_back();
            x = 0;
        }
        if (!made.back().empty()) x += spacing;
        x += size.width();
        made.back().push_back(size);
    }
    return made;
}

QSize WrappingRow::measure(int width, const std::vector<QSize>& sizes, qreal spacing)
{
    qreal widest = 0;
    int height = 0;
    for (const std::vector<QSize>& line : lines(width, sizes, spacing)) {
        // An empty line has no gaps to count: size() is unsigned, so size() - 1 would wrap to a
        // huge number.
        if (line.empty()) continue;
        qreal lineWidth = spacing * qreal(line.size() - 1);
        int lineHeight = 0;
        for (const QSize& size : line) {
            lineWidth += size.width();
            lineHeight = std::max(lineHeight, size.height());
        }
        widest = std::max(widest, lineWidth);
        height += lineHeight;
    }
    return {int(std::ceil(widest)), height};
}

void WrappingRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* WrappingRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* WrappingRow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

std::vector<QSize> WrappingRow::sizes() const
{
    std::vector<QSize> made;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) made.push_back(item->sizeHint());
    return made;
}

int WrappingRow::heightForWidth(int width) const
{
    return measure(width, sizes(), m_spacing).height();
}

QSize WrappingRow::sizeHint() const
{
    // With no limit on the width nothing wraps, so the preferred size is that of one line.
    return measure(std::numeric_limits<int>::max(), sizes(), m_spacing);
}

QSize WrappingRow::minimumSize() const
{
    QSize least;
    for (const QSize& size : sizes()) least = least.expandedTo(size);
    return least;
}

void WrappingRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    // Filtered by the same test as sizes(), so that `next` pairs each size with the item it came
    // from.
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) shown.push_back(item);
    size_t next = 0;
    qreal y = rect.top();
    for (const std::vector<QSize>& line : lines(rect.width(), sizes(), m_spacing)) {
        qreal x = rect.left();
        int lineHeight = 0;
        for (const QSize& size : line) {
            // Positions are rounded only here; x stays fractional, so a fractional spacing doesn't
            // add up rounding errors along the line.
            shown[next++]->setGeometry(
                QRect(QPoint(int(std::lround(x)), int(std::lround(y))), size));
            x += size.width() + m_spacing;
            lineHeight = std::max(lineHeight, size.height());
        }
        y += lineHeight;
    }
}

}  // namespace quorlen
