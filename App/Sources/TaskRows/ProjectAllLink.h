#pragma once

#include "Panel/Palette.h"

#include <QAbstractButton>

#include <functional>

namespace quorlen {

// A quiet text link with a trailing arrow that leads somewhere else, such as all of a project's
// tasks. Dim at rest, in the text colour while the pointer is over it; its whole rectangle takes
// clicks.
class ProjectAllLink final : public QAbstractButton {
    Q_OBJECT

public:
    ProjectAllLink(const QString& title, const QString& help, std::function<void()> action,
                   QWidget* parent = nullptr);

    bool hovering() const { return m_hovering; }
    Palette::Name shownColour() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> m_action;
    bool m_hovering = false;
};

}  // namespace quorlen
