#pragma once

#include "Panel/Clickable.h"
#include "Sites/HugoSite.h"

namespace quorlen {

class PanelState;
class PostsController;

// The site's name at the head of its card. In the list of all sites a click shows the site
// alone; when the tab shows it alone a click opens the live site, and without a live address
// the name is plain text. The tooltip says which; the name is underlined under the pointer
// while it is clickable; its context menu is the site menu.
class SiteName final : public Clickable {
    Q_OBJECT

public:
    SiteName(const HugoSite& site, PostsController& posts, PanelState& state, bool inScope,
             QWidget* parent = nullptr);

    bool clickable() const;
    bool underlined() const { return clickable() && hovering(); }
    // The context menu, made afresh; the caller owns it.
    std::unique_ptr<QMenu> menu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void act();
    void showMenu(const QPoint& at);

    HugoSite m_site;
    PostsController& m_posts;
    PanelState& m_state;
    bool m_inScope;
};

}  // namespace quorlen
