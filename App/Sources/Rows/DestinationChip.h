#pragma once

#include <QWidget>

#include <functional>

namespace quorlen {

// Where an edit card's result will go, after its title; with a chooser it carries a chevron,
// lights up under the pointer and calls the chooser with itself when clicked.
class DestinationChip : public QWidget {
public:
    DestinationChip(const QString& text, std::function<void(QWidget*)> choose, const QString& help,
                    QWidget* parent = nullptr);

    bool chooses() const { return bool(m_choose); }
    bool hovering() const { return m_hovering; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QFont chipFont() const;

    QString m_text;
    std::function<void(QWidget*)> m_choose;
    bool m_hovering = false;
};

}  // namespace quorlen
