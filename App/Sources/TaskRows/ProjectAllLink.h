#pragma once

#include "Rows/QuietButton.h"

#include <functional>

namespace quorlen {

// A quiet text link with a trailing arrow that leads somewhere else, such as all of a project's
// tasks. Dim at rest, in the text colour while the pointer is over it; its whole rectangle takes
// clicks.
class ProjectAllLink final : public QuietButton {
    Q_OBJECT

public:
    ProjectAllLink(const QString& title, const QString& help, std::function<void()> action,
                   QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_action;
};

}  // namespace quorlen
