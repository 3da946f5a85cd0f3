#pragma once

#include "Panel/Clickable.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMenu;

namespace quorlen {

// A writing shelf's heading: the project's name. In the list a click shows the project alone
// (the name is then a button, underlined under the pointer, with the help "Show every one");
// on the project's own page it is plain text. Either way its menu is the project's menu.
class ShelfName final : public Clickable {
    Q_OBJECT

public:
    using MenuOf = std::function<std::unique_ptr<QMenu>()>;

    // `inScope`: the project is the picked scope already. `pick` shows the project alone.
    ShelfName(const QString& name, bool inScope, std::function<void()> pick, MenuOf menu,
              QWidget* parent = nullptr);

    bool inScope() const { return m_inScope; }
    bool underlined() const { return hovering(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool hoverable() const override { return !m_inScope; }
    void hoverChanged() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showMenu(const QPoint& at);

    bool m_inScope;
    MenuOf m_menu;
    QPointer<QMenu> m_shown;
};

}  // namespace quorlen
