#pragma once

#include <QLayout>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace quorlen {

// Flows its children (chips and, optionally, one trailing field) into lines, left to right and
// top to bottom, each child at its preferred size. A child never wraps when it would be first on
// its line, and one wider than the flow is narrowed to it. With `fieldLast` the last child takes
// the rest of its line, and moves to a line of its own when less than `fieldMinimum` is left.
// Children of a line share its top edge; `spacing` lies between neighbours and between lines.
class ChipFlow final : public QLayout {
public:
    struct Rule {
        qreal spacing = 0;
        bool fieldLast = false;
        qreal fieldMinimum = 0;
    };
    // Where one child goes, relative to the flow's top-left corner, and its line (from 0).
    struct Place {
        QRectF frame;
        int line = 0;
        bool operator==(const Place&) const = default;
    };

    // The flow pass over the children's preferred sizes, in child order; without a width
    // everything lies on one line and the field keeps its preferred width.
    static std::vector<Place> places(const Rule& rule, const std::vector<QSizeF>& preferred,
                                     std::optional<qreal> width);
    // The size the places take: the lowest bottom and the farthest right edge, the width capped
    // at `width` when there is one; 0 by 0 without children.
    static QSizeF size(const std::vector<Place>& places, std::optional<qreal> width);

    ChipFlow(qreal spacing, bool fieldLast, qreal fieldMinimum, QWidget* parent = nullptr);
    ~ChipFlow() override;

    const Rule& rule() const { return m_rule; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // The shown children and their preferred sizes; hidden ones take no place.
    std::vector<QLayoutItem*> shown() const;
    std::vector<QSizeF> preferred(const std::vector<QLayoutItem*>& items) const;
    QSize measured(std::optional<qreal> width) const;

    Rule m_rule;
    QList<QLayoutItem*> m_items;
};

}  // namespace quorlen
