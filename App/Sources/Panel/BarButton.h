#pragma once

#include <QAbstractButton>

#include <functional>

namespace quorlen {

// The icon button of the filter bar: a symbol, with its title beside it when `named`, a raised
// background while on, and the text colour while hovered.
class BarButton final : public QAbstractButton {
    Q_OBJECT

public:
    struct Spec {
        QString symbol;
        QString title;
        bool named = false;
        bool on = false;
        bool enabled = true;
        double scale = 1;
    };

    BarButton(Spec spec, std::function<void()> action, QWidget* parent = nullptr);

    const Spec& spec() const { return m_spec; }
    bool hovering() const { return m_hovering; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont titleFont() const;

    Spec m_spec;
    bool m_hovering = false;
};

}  // namespace quorlen
