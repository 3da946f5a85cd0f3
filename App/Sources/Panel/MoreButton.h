#pragma once

#include "Panel/Clickable.h"

#include <QMenu>

#include <functional>
#include <memory>

namespace quorlen {

// The three dots at the end of the tab bar. A press pops a new menu with its right edge at the
// button's right edge and its top 4 points below the button.
class MoreButton final : public Clickable {
    Q_OBJECT

public:
    explicit MoreButton(std::function<std::unique_ptr<QMenu>()> menu, QWidget* parent = nullptr);

    // Where the menu of that size opens, in the button's coordinates.
    QPoint menuPosition(QSize menuSize) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void popMenu();

    std::function<std::unique_ptr<QMenu>()> m_menu;
};

}  // namespace quorlen
