#pragma once

#include "Panel/Clickable.h"
#include "Panel/Palette.h"

#include <functional>
#include <optional>

namespace quorlen {

class TaggedText;

// The name of a group in its card's header, after the group's health dot. A tag group's name
// ("#…") is drawn as tagged text and is never a link; any other name with `onOpen` is a link
// underlined while the pointer is over it.
class GroupName : public Clickable {
public:
    GroupName(QString name, std::optional<Palette::Name> health, std::function<void()> onOpen,
              QWidget* parent = nullptr);

    bool isTagGroup() const { return m_name.startsWith(u'#'); }
    bool isLink() const { return m_onOpen && !isTagGroup(); }
    // The name is underlined now.
    bool underlined() const { return isLink() && hovering(); }
    QRect dotRect() const;
    QRect nameRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hoverable() const override { return isLink(); }
    // Only a link takes presses; any other press goes on to the header.
    bool hitButton(const QPoint& pos) const override { return isLink() && rect().contains(pos); }

private:
    QFont nameFont() const;

    QString m_name;
    std::optional<Palette::Name> m_health;
    std::function<void()> m_onOpen;
    TaggedText* m_tagged = nullptr;
};

}  // namespace quorlen
