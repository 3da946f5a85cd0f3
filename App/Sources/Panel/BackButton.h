#pragma once

#include <QAbstractButton>

#include <functional>

namespace quorlen {

// The left-pointing chevron before the scope title that goes back to `to`.
class BackButton final : public QAbstractButton {
    Q_OBJECT

public:
    BackButton(const QString& to, std::function<void()> action, QWidget* parent = nullptr);

    QString to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_to;
    bool m_hovering = false;
};

}  // namespace quorlen
