#pragma once

#include <QAbstractButton>

#include <functional>

namespace quorlen {

// The line that folds a plan's finished phases: "✓ 3 phases done", the whole width taking
// clicks, brighter while hovered.
class PlanFoldLine final : public QAbstractButton {
    Q_OBJECT

public:
    PlanFoldLine(qsizetype count, bool open, std::function<void()> toggle,
                 QWidget* parent = nullptr);

    static QString title(qsizetype count);
    bool isOpen() const { return m_open; }
    bool hovering() const { return m_hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_open;
    bool m_hovering = false;
};

}  // namespace quorlen
