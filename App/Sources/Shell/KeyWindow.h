#pragma once

#include <QWidget>

namespace quorlen {

// A window that takes the keyboard and, once told to, closes on Escape and Ctrl+W.
class KeyWindow final : public QWidget {
    Q_OBJECT

public:
    explicit KeyWindow(QWidget* content);

    bool closesOnEscape = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quorlen
