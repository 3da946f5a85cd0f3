#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// The left-pointing chevron before the scope title that goes back to `to`.
class BackButton final : public Clickable {
    Q_OBJECT

public:
    BackButton(const QString& to, std::function<void()> action, QWidget* parent = nullptr);

    QString to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_to;
};

}  // namespace quorlen
