#pragma once

#include <QWidget>

namespace quorlen {

// The chevron of a fold: pointing down while open and right while folded, stroked in the text
// colour while its owner is hovered and dim otherwise. It takes no clicks; its owner does.
class FoldChevron final : public QWidget {
public:
    FoldChevron(qreal side, qreal stroke, QWidget* parent);

    void setOpen(bool open);
    void setLit(bool lit);
    bool isOpen() const { return m_open; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_stroke;
    bool m_open = false;
    bool m_lit = false;
};

}  // namespace quorlen
