#pragma once

#include "Clipboard/ClipboardController.h"
#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// The row of a copy that is on the clipboard but not read yet, because the system would ask
// first: a click reads it.
class WaitingRow final : public Clickable {
    Q_OBJECT

public:
    WaitingRow(const ClipboardController::Waiting& waiting, std::function<void()> read,
               QWidget* parent = nullptr);

    void setWaiting(const ClipboardController::Waiting& waiting);
    QString title() const { return m_title; }
    static QString hint() { return QStringLiteral("Click to read it. macOS asks first."); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    QString m_title;
    std::function<void()> m_read;
};

}  // namespace quorlen
