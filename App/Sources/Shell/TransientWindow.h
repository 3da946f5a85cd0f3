#pragma once

#include <QWidget>

#include <functional>

namespace quorlen {

// A window that goes away when the user turns elsewhere: it closes when it loses the keyboard
// to another window (a click elsewhere, another desktop), on Escape and on Ctrl+W, unless it
// was told to stay.
class TransientWindow final : public QWidget {
    Q_OBJECT

public:
    explicit TransientWindow(QWidget* content);

    // While true, losing the keyboard does not close the window (a link opened from it brings
    // the browser forward). Cleared when the window closes.
    bool staying = false;
    // Run when the window closes while visible.
    std::function<void()> onClose = [] {};

    // Stops closing on losing the keyboard until the window is shown again.
    void stopWatching() { m_watching = false; }
    void closeAsTransient();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_watching = false;
    bool m_closing = false;
};

}  // namespace quorlen
