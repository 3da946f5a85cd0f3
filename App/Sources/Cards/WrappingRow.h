#pragma once

#include <QLayout>
#include <QList>
#include <QSize>

#include <vector>

namespace quorlen {

// Lays its items out in lines at their preferred sizes, starting a new line when the next item
// would pass the width; the first item of a line always stays on it, however wide. Lines
// touch; items of one line are `spacing` apart.
class WrappingRow final : public QLayout {
public:
    explicit WrappingRow(qreal spacing, QWidget* parent = nullptr);
    ~WrappingRow() override;

    // The line breaking: the sizes of each line's items, in order. An item exactly filling the
    // width stays on its line. Without items a single empty line.
    static std::vector<std::vector<QSize>> lines(int width, const std::vector<QSize>& sizes,
                                                 qreal spacing);
    // The widest line by the lines' heights together.
    static QSize measure(int width, const std::vector<QSize>& sizes, qreal spacing);

    qreal rowSpacing() const { return m_spacing; }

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
    std::vector<QSize> sizes() const;

    qreal m_spacing;
    QList<QLayoutItem*> m_items;
};

}  // namespace quorlen
