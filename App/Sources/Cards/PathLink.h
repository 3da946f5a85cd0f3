#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// A path or name that does something when clicked (reveals a file, say): plain text that
// wraps rather than being cut, underlined in the faint colour under the pointer.
class PathLink final : public Clickable {
    Q_OBJECT

public:
    PathLink(const QString& title, const QString& help, bool mono, std::function<void()> action,
             QWidget* parent = nullptr);

    // The title, ". " and the help's first line.
    static QString spoken(const QString& title, const QString& help);
    bool underlined() const { return hovering(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    QRectF textBox(int width) const;

    std::function<void()> m_action;
};

}  // namespace quorlen
