#pragma once

#include <QMenu>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorlen {

// The three dots at the end of the tab bar. A press pops a new menu with its right edge at the
// button's right edge and its top 4 points below the button.
class MoreButton final : public QWidget {
    Q_OBJECT

public:
    explicit MoreButton(std::function<std::unique_ptr<QMenu>()> menu, QWidget* parent = nullptr);

    // Where the menu of that size opens, in the button's coordinates.
    QPoint menuPosition(QSize menuSize) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<std::unique_ptr<QMenu>()> m_menu;
};

}  // namespace quorlen
