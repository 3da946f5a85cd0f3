#pragma once

#include "Panel/Clickable.h"

#include <functional>
#include <optional>

namespace quorlen {

// The small plus button that opens the add-task row of a group or a plan phase: a 12-point
// plus in a 24-point square that takes clicks over its whole area, on a rounded overlay while
// it is hovered or its row is open.
class AddTaskButton final : public Clickable {
    Q_OBJECT

public:
    AddTaskButton(QString group, bool open, std::optional<QString> help,
                  std::function<void()> action, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    // The given help, else "New Task in " and the group's name; also the accessible name.
    QString help() const;
    // The plus's two strokes over a square: top middle to bottom middle, left to right middle.
    static QPainterPath plus(const QRectF& rect);

    QSize sizeHint() const override { return {24, 24}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_group;
    bool m_open;
    std::optional<QString> m_help;
};

}  // namespace quorlen
