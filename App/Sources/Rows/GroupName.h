#pragma once

#include "Panel/Palette.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quorlen {

class TaggedText;

// The name of a group in its card's header, after the group's health dot. A tag group's name
// ("#…") is drawn as tagged text and is never a link; any other name with `onOpen` is a link
// underlined while the pointer is over it.
class GroupName : public QWidget {
public:
    GroupName(QString name, std::optional<Palette::Name> health, std::function<void()> onOpen,
              QWidget* parent = nullptr);

    bool isTagGroup() const { return m_name.startsWith(u'#'); }
    bool isLink() const { return m_onOpen && !isTagGroup(); }
    bool hovering() const { return m_hovering; }
    // The name is underlined now.
    bool underlined() const { return isLink() && m_hovering; }
    QRect dotRect() const;
    QRect nameRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont nameFont() const;

    QString m_name;
    std::optional<Palette::Name> m_health;
    std::function<void()> m_onOpen;
    TaggedText* m_tagged = nullptr;
    bool m_hovering = false;
    bool m_pressed = false;
};

}  // namespace quorlen
