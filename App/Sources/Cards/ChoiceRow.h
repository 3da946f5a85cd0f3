#pragma once

#include "Cards/Choice.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace quorlen {

// The answers of a card at its trailing edge: in a row when they fit, else in a right-aligned
// column. The last answer is the primary one when the row has one. A click between the
// answers is taken here, so it never reaches the card behind.
class ChoiceRow final : public QWidget {
    Q_OBJECT

public:
    ChoiceRow(std::vector<Choice> choices, bool hasPrimary, QWidget* parent = nullptr);

    // Whether the answers stand in a column now.
    bool isColumn() const { return m_column; }
    const std::vector<QAbstractButton*>& buttons() const { return m_buttons; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int rowWidth() const;
    void arrange();

    std::vector<QAbstractButton*> m_buttons;
    bool m_column = false;
};

}  // namespace quorlen
