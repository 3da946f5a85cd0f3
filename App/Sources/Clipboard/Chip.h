#pragma once

#include "Panel/Clickable.h"
#include "Panel/Palette.h"

#include <QPointer>

#include <functional>
#include <memory>

class QMenu;

namespace quorlen {

// A small rounded toggle on a copy's tile: its title in the accent colour while on, and, when
// it carries a menu, a chevron after the title. A plain chip runs its action on a click; a menu
// chip opens its menu as the button goes down, under its left edge, and runs no action.
class Chip final : public Clickable {
    Q_OBJECT

public:
    using Menu = std::function<std::unique_ptr<QMenu>()>;

    // The space between the chip's bottom edge and the menu it opens.
    static constexpr int menuGap = 4;

    // An empty `menu` makes a plain chip.
    Chip(QString title, bool on, Menu menu, std::function<void()> action,
         QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    bool isOn() const { return m_on; }
    void setOn(bool on);
    bool hasMenu() const { return bool(m_menu); }
    // The palette colour the title and chevron are drawn in now.
    Palette::Name tone() const;
    // The menu opened last and still showing, if any.
    QMenu* shownMenu() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }
    void describeState(QAccessible::State& state) const override;

private:
    void activated();

    QString m_title;
    bool m_on;
    Menu m_menu;
    std::function<void()> m_action;
    QPointer<QMenu> m_shown;
};

}  // namespace quorlen
