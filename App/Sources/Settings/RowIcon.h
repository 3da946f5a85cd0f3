#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

namespace quorlen {

// A row's borderless icon button: the symbol in a 24-point box, in the primary colour on a
// rounded overlay while the pointer is over it, else in the secondary colour.
class RowIcon final : public QAbstractButton {
    Q_OBJECT
public:
    RowIcon(const QString& symbol, const QString& label, const QString& help,
            std::optional<QString> tooltip, std::function<void()> action,
            QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The tooltip: the given one, else the label, ": " and the help.
    static QString tip(const QString& label, const QString& help,
                       const std::optional<QString>& tooltip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_symbol;
    bool m_hovering = false;
};

}  // namespace quorlen
