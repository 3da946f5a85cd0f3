#pragma once

#include "Panel/Clickable.h"

namespace quorlen {

// The fold of the board's quiet projects: "Quiet (n)" with a chevron that turns down while the
// fold is open. A click asks for the fold to be toggled; the board decides and sets `open`.
class QuietFold final : public Clickable {
    Q_OBJECT

public:
    QuietFold(int count, bool open, QWidget* parent = nullptr);

    int count() const { return m_count; }
    bool open() const { return m_open; }
    void setOpen(bool open);

    // "Quiet (3)".
    static QString title(int count);
    // "1 quiet project", "3 quiet projects".
    static QString spoken(int count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    void describe();

    int m_count = 0;
    bool m_open = false;
};

}  // namespace quorlen
