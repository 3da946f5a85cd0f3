#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// A symbol button with a rounded hover background: a 13-point symbol in a 24-point square.
// Its help is also its spoken name. A row that must not grow by the whole square lays it with
// `overhang()` less room above and below (a widget cannot paint outside itself here).
class IconButton final : public Clickable {
    Q_OBJECT

public:
    IconButton(const QString& symbol, const QString& help, std::function<void()> action,
               QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    // The square the symbol and its hover background take, and the room it lends its row.
    static int side();
    static int overhang();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    QString m_symbol;
    std::function<void()> m_action;
};

}  // namespace quorlen
