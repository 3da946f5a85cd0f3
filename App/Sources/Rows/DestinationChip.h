#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// Where an edit card's result will go, after its title; with a chooser it carries a chevron,
// lights up under the pointer and calls the chooser with itself when clicked.
class DestinationChip : public Clickable {
public:
    DestinationChip(const QString& text, std::function<void(QWidget*)> choose, const QString& help,
                    QWidget* parent = nullptr);

    bool chooses() const { return bool(m_choose); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hoverable() const override { return chooses(); }
    bool hitButton(const QPoint& pos) const override { return chooses() && rect().contains(pos); }

private:
    QFont chipFont() const;

    QString m_text;
    std::function<void(QWidget*)> m_choose;
};

}  // namespace quorlen
